// Operating system detection through a command's output and two files in ~/brivel/misc.
#include <brivel/sysinfo/os_detection.h>

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "frame/platform/environment.h"
#include "frame/platform/posix_io.h"
#include "sysinfo/os_detection_detail.h"

extern char** environ;

namespace brivel {
namespace {

constexpr char RESULT_FILE[] = "/brivel/misc/osver";
constexpr char SCRATCH_FILE[] = "/brivel/misc/tempver";
constexpr char WINDOWS_95_PHRASE[] = "Windows 95";
constexpr char MS_DOS_PHRASE[] = "MS DOS";

// Every file is opened without following a symbolic link, so that a link planted in the
// folder cannot send a write (or a read) outside it, and without blocking, so that a FIFO
// put there at the last moment fails the open instead of waiting for a reader for ever.
constexpr int CREATE_FLAGS = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK;
constexpr mode_t CREATE_MODE = 0666;  // narrowed by the umask, as a shell redirection is

void waitForChild(pid_t child) {
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// Starts argv[0], looked up as the shell would. A program that runs with more rights than
// its user takes the command from the system's folders only: PATH is the user's, and would
// let them run a program of their choosing with those rights.
int spawnFromPath(pid_t* child, std::vector<char*>& argv, const posix_spawn_file_actions_t& actions) {
  if (!runsWithRaisedRights() || std::strchr(argv[0], '/') != nullptr)
    return posix_spawnp(child, argv[0], &actions, nullptr, argv.data(), environ);
  for (const char* folder : {"/usr/bin/", "/bin/"}) {  // the system's own folders
    std::string path = std::string(folder) + argv[0];
    if (access(path.c_str(), X_OK) == 0) return posix_spawn(child, path.c_str(), &actions, nullptr, argv.data(), environ);
  }
  return ENOENT;
}

// Runs command with its standard output in a new or truncated scratchPath and waits for
// it; no shell sees the command or the path. As with a redirection, the file is created
// before the program starts, so it exists (empty) even when the program is not found.
// Standard input is /dev/null: the command must not read the keys meant for the program.
void runRedirected(const std::vector<std::string>& command, const std::string& scratchPath) {
  if (command.empty()) return;
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return;
  if (posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, scratchPath.c_str(),
                                       CREATE_FLAGS, CREATE_MODE) == 0 &&
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) ==
          0) {
    pid_t child = 0;
    if (spawnFromPath(&child, argv, actions) == 0) {
      waitForChild(child);
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

// The first non-empty line of the file, cut to OS_LINE_LIMIT characters; empty when the
// file holds no such line. The rest of the file is never read: only that line decides.
std::string firstNonEmptyLine(std::FILE* file) {
  std::string line;
  int c = 0;
  while (line.size() < static_cast<std::size_t>(OS_LINE_LIMIT) && (c = std::getc(file)) != EOF) {
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
    } else if (!line.empty()) {
      break;
    }
  }
  return line;
}

// Creates or truncates the result file with the line and a line end. Failures are not
// reported: the detection's answer does not depend on this file.
void writeResultFile(const std::string& path, const std::string& line) {
  int fd = open(path.c_str(), CREATE_FLAGS | O_CLOEXEC, CREATE_MODE);
  if (fd < 0) return;
  writeAllTo(fd, line + '\n');
  close(fd);
}

// A FIFO, a folder, a device or a socket stands at the path: the detection leaves it
// alone. (A symbolic link is not followed by the opens, and is removed like a file.)
bool holdsSomethingElseThanAFile(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return false;
  return !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode);
}

// The scratch file for reading, if it is a regular file.
std::FILE* openScratchFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status {};
  std::FILE* file = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? fdopen(fd, "r") : nullptr;
  if (file == nullptr) close(fd);
  return file;
}

std::int16_t classify(const std::string& line) {
  if (line.find(WINDOWS_95_PHRASE) != std::string::npos) return OS_WINDOWS_95;
  if (line.find(MS_DOS_PHRASE) != std::string::npos) return OS_MS_DOS;
  return OS_UNKNOWN;
}

// The home directory stands for drive C:. $HOME first, as every program on the system
// does; the password database when $HOME is unset or not an absolute path. Empty when
// neither names one.
std::string homeDirectory() {
  const char* home = environmentValue("HOME");
  if (home != nullptr && home[0] == '/') return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return std::string();
  }
  return found->pw_dir;
}

}  // namespace

namespace os_detection_detail {

std::int16_t detectOperatingSystemOn(const std::string& driveRoot,
                                     const std::vector<std::string>& command) {
  const std::string resultPath = driveRoot + RESULT_FILE;
  const std::string scratchPath = driveRoot + SCRATCH_FILE;
  if (holdsSomethingElseThanAFile(resultPath) || holdsSomethingElseThanAFile(scratchPath))
    return OS_UNKNOWN;
  unlink(resultPath.c_str());
  runRedirected(command, scratchPath);
  std::FILE* scratch = openScratchFile(scratchPath);
  if (scratch == nullptr) return OS_UNKNOWN;
  const std::string line = firstNonEmptyLine(scratch);
  std::fclose(scratch);
  if (line.empty()) return OS_UNKNOWN;
  writeResultFile(resultPath, line);
  unlink(scratchPath.c_str());
  return classify(line);
}

}  // namespace os_detection_detail

std::int16_t detectOperatingSystem() {
  const std::string home = homeDirectory();
  if (home.empty()) return OS_UNKNOWN;
  return os_detection_detail::detectOperatingSystemOn(home, {"uname", "-sr"});
}

}  // namespace brivel

// Running whole programs from a benchmark: on pipes or on a pseudo-terminal, reading their
// output until a marker shows, and building a small reference program with the system's
// C++ compiler.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace brivel::bench {

// The path of this executable, or "" when the system does not say.
inline std::string executablePath() {
  char self[4096];
  ssize_t size = readlink("/proc/self/exe", self, sizeof self - 1);
  return size > 0 ? std::string(self, static_cast<std::size_t>(size)) : std::string();
}

// A path next to this executable's folder: "../app/quellor" from build/bench/.
inline std::string besideExecutable(const std::string& relative) {
  const std::string path = executablePath();
  if (path.empty()) return relative;
  return path.substr(0, path.rfind('/') + 1) + relative;
}

inline bool isExecutable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The quellor to measure: BRIVEL_BENCH_QUELLOR when set (to measure another build, say
// the one before a change, with the same benchmark), else the one of this build.
inline std::string quellorToMeasure() {
  const char* chosen = std::getenv("BRIVEL_BENCH_QUELLOR");
  return chosen && *chosen ? chosen : besideExecutable("../app/quellor");
}

// A fresh scratch folder, removed with removeFolder.
inline std::string makeScratchFolder() {
  char pattern[] = "/tmp/brivel-bench-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "";
}

inline void removeFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::string command = "rm -rf '" + folder + "'";
  int status = std::system(command.c_str());
  (void)status;
}

// Compiles source with the system's C++ compiler; the program's path, or "" when it fails.
inline std::string compileProgram(const std::string& folder, const std::string& name,
                                  const std::string& source) {
  const std::string sourcePath = folder + "/" + name + ".cpp";
  const std::string programPath = folder + "/" + name;
  std::ofstream(sourcePath) << source;
  std::string command = "c++ -O2 -o '" + programPath + "' '" + sourcePath + "' 2>/dev/null";
  return std::system(command.c_str()) == 0 ? programPath : "";
}

struct Child {
  pid_t pid = -1;
  int input = -1;   // the program's standard input, or the terminal's master side
  int output = -1;  // the program's output, or the terminal's master side again
  bool terminal = false;
};

// Starts the program (with these arguments) with its standard input from inputFd (or a
// pipe kept in Child::input when inputFd is -1), standard output on a pipe, standard
// error to /dev/null.
inline Child spawnOnPipes(const std::string& path, int inputFd = -1,
                          std::vector<std::string> arguments = {}) {
  arguments.insert(arguments.begin(), path);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int in[2] = {-1, -1}, out[2];
  if ((inputFd < 0 && pipe(in) != 0) || pipe(out) != 0) return {};
  Child child;
  child.pid = fork();
  if (child.pid == 0) {
    dup2(inputFd >= 0 ? inputFd : in[0], 0);
    dup2(out[1], 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    closefrom(3);
    execvp(path.c_str(), argv.data());
    _exit(127);
  }
  if (inputFd < 0) {
    close(in[0]);
    child.input = in[1];
  }
  close(out[1]);
  child.output = out[0];
  return child;
}

// Starts the program on a new 80 x 25 pseudo-terminal as its controlling terminal.
inline Child spawnOnTerminal(const std::string& path) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return {};
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  ioctl(master, TIOCSWINSZ, &size);
  const std::string slaveName = ptsname(master);
  Child child;
  child.pid = fork();
  if (child.pid == 0) {
    setsid();
    int slave = open(slaveName.c_str(), O_RDWR);
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    closefrom(3);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  child.input = child.output = master;
  child.terminal = true;
  return child;
}

// Reads output until it contains marker; on a terminal it answers cursor position
// requests (ESC[6n) as a terminal emulator does. False at end of output or after timeout.
inline bool readUntil(Child& child, const std::string& marker, std::string& seen,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::size_t answered = 0;
  while (seen.find(marker) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd readable{child.output, POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[65536];
    ssize_t got = read(child.output, buffer, sizeof buffer);
    if (got <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t at; child.terminal && (at = seen.find("\x1b[6n", answered)) != std::string::npos;) {
      ssize_t sent = write(child.input, "\x1b[1;1R", 6);
      (void)sent;
      answered = at + 4;
    }
  }
  return true;
}

// Ends the program: closes its input (for a terminal, the terminal itself, which hangs
// it up), drains what is left of its output and reaps it. Its exit status, or -1.
inline int finish(Child& child) {
  if (!child.terminal && child.input >= 0) {
    close(child.input);
    std::string rest;
    readUntil(child, "\x01never\x01", rest, std::chrono::seconds(30));
  }
  close(child.output);
  int status = 0;
  if (waitpid(child.pid, &status, 0) != child.pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace brivel::bench

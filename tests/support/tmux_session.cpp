#include "support/tmux_session.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/child_process.h"

namespace brivel::testing {

namespace {

constexpr std::chrono::milliseconds kPollInterval{20};

std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string trimLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Asks holds() every poll interval until it answers true (then true) or the deadline has
// passed (then false); it is asked at least once.
template <typename Holds>
bool pollUntil(std::chrono::milliseconds wait, Holds holds) {
  const auto deadline = TmuxSession::Clock::now() + wait;
  for (;;) {
    if (holds()) return true;
    if (TmuxSession::Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::string uniqueSocketName() {
  static std::atomic<int> counter{0};
  return "brivel-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

bool TmuxSession::available() {
  int status = 0;
  runCapture({"tmux", "-V"}, &status);
  return status == 0;
}

TmuxSession::TmuxSession(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment, int columns, int rows)
    : socket_(uniqueSocketName()) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brivel-tmux-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return;
  directory_ = buffer.data();

  // No status line (the pane gets all rows), no delay after Esc, and the pane stays when
  // the program ended so its last screen can be read (without tmux's "Pane is dead" line,
  // which would scroll it).
  writeFile(file("tmux.conf"),
            "set -g status off\n"
            "set -g remain-on-exit on\n"
            "set -g remain-on-exit-format ''\n"
            "set -sg escape-time 0\n"
            "set -g history-limit 0\n");
  // The wrapper: settings before, the program, then settings after and the status. The
  // status file appears last (renamed into place), so once it exists all three do. The
  // file "started" tells that the stty before is done, so that the wrapper's child is the
  // program from then on.
  std::string d = shellQuote(directory_);
  writeFile(file("run.sh"),
            "stty -g > " + d + "/before 2>/dev/null\n"
            ": > " + d + "/started\n"
            "\"$@\"\n"
            "s=$?\n"
            "stty -g > " + d + "/after 2>/dev/null\n"
            "echo $s > " + d + "/status.tmp\n"
            "mv " + d + "/status.tmp " + d + "/status\n");

  std::string command = "exec /bin/sh " + shellQuote(file("run.sh"));
  for (const std::string& a : argv) command += " " + shellQuote(a);

  std::vector<std::string> start = {"tmux", "-u", "-L", socket_, "-f", file("tmux.conf"),
                                    "new-session", "-d", "-s", "main",
                                    "-x", std::to_string(columns), "-y", std::to_string(rows)};
  for (const std::string& e : environment) {
    start.push_back("-e");
    start.push_back(e);
  }
  start.push_back(command);
  int status = -1;
  runCapture(start, &status);
  started_ = status == 0;
}

TmuxSession::~TmuxSession() {
  if (started_) tmux({"kill-server"});
  if (!directory_.empty()) {
    for (const char* name : {"tmux.conf", "run.sh", "before", "started", "after", "status", "status.tmp"})
      std::remove(file(name).c_str());
    rmdir(directory_.c_str());
  }
}

std::string TmuxSession::file(const std::string& name) const { return directory_ + "/" + name; }

std::string TmuxSession::tmux(const std::vector<std::string>& arguments, int* status) const {
  std::vector<std::string> argv = {"tmux", "-u", "-L", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return runCapture(argv, status);
}

void TmuxSession::sendText(const std::string& text) {
  if (!text.empty()) tmux({"send-keys", "-t", "main", "-l", text});
}

void TmuxSession::sendKey(const std::string& name) { tmux({"send-keys", "-t", "main", name}); }

void TmuxSession::sendBytes(const std::string& bytes) {
  if (bytes.empty()) return;
  std::vector<std::string> args = {"send-keys", "-t", "main", "-H"};
  for (unsigned char byte : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    args.push_back(hex);
  }
  tmux(args);
}

std::string TmuxSession::capture() const {
  return trimLineEnd(tmux({"capture-pane", "-p", "-t", "main"}));
}

std::string TmuxSession::captureRow(int row) const {
  std::istringstream lines(capture());
  std::string line;
  for (int r = 1; std::getline(lines, line); ++r)
    if (r == row) return line;
  return {};
}

std::string TmuxSession::captureJoined() const {
  // -J keeps trailing blanks; remove them as a plain capture does.
  std::istringstream lines(tmux({"capture-pane", "-p", "-J", "-t", "main"}));
  std::string text, line;
  while (std::getline(lines, line)) {
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return trimLineEnd(text);
}

bool TmuxSession::waitForText(const std::string& text, std::chrono::milliseconds wait) const {
  return waitForScreen([&](const std::string& screen) { return screen.find(text) != std::string::npos; },
                       wait);
}

bool TmuxSession::waitForScreen(const std::function<bool(const std::string&)>& accept,
                                std::chrono::milliseconds wait) const {
  return pollUntil(wait, [&] { return accept(captureJoined()); });
}

std::pair<int, int> TmuxSession::cursor() const {
  std::istringstream in(tmux({"display-message", "-p", "-t", "main", "#{cursor_x} #{cursor_y}"}));
  int x = -1, y = -1;
  in >> x >> y;
  return {x + 1, y + 1};
}

bool TmuxSession::waitForCursor(int column, int row, std::chrono::milliseconds wait) const {
  return pollUntil(wait, [&] { return cursor() == std::make_pair(column, row); });
}

pid_t TmuxSession::programPid(std::chrono::milliseconds wait) const {
  // The pane's process is the wrapper shell; the program is its one child.
  std::istringstream in(tmux({"display-message", "-p", "-t", "main", "#{pane_pid}"}));
  pid_t wrapper = -1;
  in >> wrapper;
  if (wrapper <= 0) return -1;
  std::string children = "/proc/" + std::to_string(wrapper) + "/task/" + std::to_string(wrapper) +
                         "/children";
  pid_t child = -1;
  pollUntil(wait, [&] {
    // Before "started" the child may still be the stty that records the settings.
    if (access(file("started").c_str(), F_OK) != 0) return false;
    std::istringstream list(readWholeFile(children));
    if (list >> child && child > 0) return true;
    child = -1;
    // Once the status file exists the program has ended: no child will come.
    return access(file("status").c_str(), F_OK) == 0;
  });
  return child;
}

bool TmuxSession::signalProgram(int signalNumber) {
  pid_t pid = programPid();
  return pid > 0 && kill(pid, signalNumber) == 0;
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds wait) const {
  int status = -1;
  bool ended = pollUntil(wait, [&] {
    if (access(file("status").c_str(), F_OK) != 0) return false;
    std::istringstream in(readWholeFile(file("status")));
    return static_cast<bool>(in >> status);
  });
  if (!ended) return std::nullopt;
  return status;
}

std::string TmuxSession::ttySettingsBefore() const { return trimLineEnd(readWholeFile(file("before"))); }

std::string TmuxSession::ttySettingsNow() const {
  std::string tty = trimLineEnd(tmux({"display-message", "-p", "-t", "main", "#{pane_tty}"}));
  if (tty.empty()) return {};
  return trimLineEnd(runCapture({"stty", "-g", "-F", tty}, nullptr));
}

bool TmuxSession::waitForTtySettings(const std::string& settings, bool equal,
                                     std::chrono::milliseconds wait) const {
  return pollUntil(wait, [&] { return (ttySettingsNow() == settings) == equal; });
}

std::string TmuxSession::ttySettingsAfter() const { return trimLineEnd(readWholeFile(file("after"))); }

}  // namespace brivel::testing

// Plays a slow link between the terminal it runs in and a program: the program gets a
// pseudo-terminal of its own, its output reaches the terminal at once, and what the
// terminal sends (keys and cursor position reports) reaches the program late.
//
//   slow_link_terminal DELAY ROWS program [arguments...]
//
// DELAY: milliseconds by which everything the terminal sends is held back, or "never":
// keys pass at once and cursor position reports (ESC [ row ; column R) never arrive.
// ROWS: line feeds written before the program starts, so that it starts further down.
// Ends with the program's exit status; the terminal's settings are put back.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Removes complete cursor position reports from the bytes; keeps a report cut in two
// for the next read.
class ReportFilter {
 public:
  std::string pass(const std::string& bytes) {
    held_ += bytes;
    std::string out;
    std::size_t i = 0;
    while (i < held_.size()) {
      if (held_[i] != '\x1b') {
        out += held_[i++];
        continue;
      }
      std::size_t end = i + 1;
      if (end < held_.size() && held_[end] == '[') {
        ++end;
        while (end < held_.size() && (std::isdigit(static_cast<unsigned char>(held_[end])) || held_[end] == ';')) ++end;
        if (end == held_.size()) break;  // incomplete: wait for the rest
        if (held_[end] == 'R') {
          i = end + 1;
          continue;
        }
      }
      out += held_[i++];
    }
    held_.erase(0, i);
    return out;
  }

 private:
  std::string held_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  bool never = std::strcmp(argv[1], "never") == 0;
  auto delay = std::chrono::milliseconds(never ? 0 : std::atoi(argv[1]));
  int rowsDown = std::atoi(argv[2]);
  for (int i = 0; i < rowsDown; ++i) writeAll(1, "\n");

  termios saved{};
  bool haveTerminal = tcgetattr(0, &saved) == 0;
  winsize size{};
  ioctl(0, TIOCGWINSZ, &size);
  int master = -1;
  pid_t child = forkpty(&master, nullptr, haveTerminal ? &saved : nullptr, &size);
  if (child < 0) return 3;
  if (child == 0) {
    execv(argv[3], argv + 3);
    _exit(127);
  }
  if (haveTerminal) {
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(0, TCSANOW, &raw);
  }
  ReportFilter filter;
  std::deque<std::pair<Clock::time_point, std::string>> late;
  for (;;) {
    int wait = -1;
    if (!late.empty())
      wait = static_cast<int>(std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    late.front().first - Clock::now())
                                                    .count()));
    pollfd fds[2] = {{0, POLLIN, 0}, {master, POLLIN, 0}};
    poll(fds, 2, wait);
    char buffer[4096];
    if (fds[0].revents & POLLIN) {
      ssize_t got = ::read(0, buffer, sizeof buffer);
      if (got > 0) {
        std::string bytes(buffer, static_cast<std::size_t>(got));
        if (never)
          writeAll(master, filter.pass(bytes));
        else
          late.emplace_back(Clock::now() + delay, bytes);
      }
    }
    while (!late.empty() && late.front().first <= Clock::now()) {
      writeAll(master, late.front().second);
      late.pop_front();
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got <= 0) break;  // the program ended and closed its side
      writeAll(1, std::string(buffer, static_cast<std::size_t>(got)));
    }
  }
  if (haveTerminal) tcsetattr(0, TCSANOW, &saved);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A private X server for the tests and benchmarks that open windows: Xvfb picks a free
// display number itself (-displayfd) and writes it on a pipe. The server dies with the
// process that started it, and is terminated (not killed) at the end, so that it removes
// its socket and lock file.
#pragma once

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/child_process.h"

namespace brivel::testing {

class XvfbServer {
 public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer() {
    server_.kill(SIGTERM);
    server_.wait();
  }

  // Starts the server and names its display in DISPLAY, for this process and the programs
  // it starts; false when Xvfb could not be run or did not say its display within wait.
  bool start(std::chrono::milliseconds wait = ChildProcess::kDefaultWait) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    ChildOptions options;
    options.input = options.output = options.errors = ChildStream::null();
    options.inherited = {ends[1]};
    options.dieWithParent = true;
    server_ = ChildProcess(
        {"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp"}, options);
    close(ends[1]);
    const std::string number = server_.started() ? firstLine(ends[0], wait) : std::string();
    close(ends[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
  }
  const std::string& display() const { return display_; }
  // Sends the server a signal: SIGSTOP freezes it (it keeps its sockets and answers no
  // one), SIGCONT lets it go on.
  void signal(int number) { server_.kill(number); }

 private:
  // The first line written on the descriptor, without its line end; empty when none came
  // within the wait.
  static std::string firstLine(int descriptor, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::string text;
    while (text.find('\n') == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return {};
      pollfd readable{descriptor, POLLIN, 0};
      if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[64];
      ssize_t got = read(descriptor, chunk, sizeof chunk);
      if (got <= 0) return {};
      text.append(chunk, static_cast<std::size_t>(got));
    }
    return text.substr(0, text.find('\n'));
  }

  ChildProcess server_;
  std::string display_;
};

}  // namespace brivel::testing

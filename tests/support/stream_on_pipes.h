// Two pipes for a stream device under test, the counterpart of terminal_on_pty.h: the
// device reads input[0] and writes output[1]; the test types into input[1] and reads what
// was written from output[0], which never blocks. Closed when it goes.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace brivel::testing {

struct StreamPipes {
  StreamPipes() {
    if (pipe(input) != 0 || pipe(output) != 0) return;
    fcntl(output[0], F_SETFL, O_NONBLOCK);
  }
  StreamPipes(const StreamPipes&) = delete;
  StreamPipes& operator=(const StreamPipes&) = delete;
  ~StreamPipes() {
    for (int* fd : {&input[0], &input[1], &output[0], &output[1]}) endOf(*fd);
  }
  bool open() const { return input[0] >= 0 && output[0] >= 0; }

  // Writes bytes as the device's input; false when not all of them went.
  bool type(const std::string& bytes) const {
    return ::write(input[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // Closes the writing end of the input: the device reads the end of its input.
  void endInput() { endOf(input[1]); }
  // What reached the output pipe so far.
  std::string written() const { return readAvailable(output[0]); }

  // Everything a non-blocking descriptor has now.
  static std::string readAvailable(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    return text;
  }

  int input[2] = {-1, -1};
  int output[2] = {-1, -1};

 private:
  static void endOf(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

}  // namespace brivel::testing

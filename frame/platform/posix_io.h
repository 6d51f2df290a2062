// Low-level output to a file descriptor, shared by the stream and terminal devices.
#pragma once

#include <cstddef>
#include <string>

namespace brivel {

// The exit status of a program whose output could not be written (EX_IOERR of
// sysexits.h), used when the program itself would have ended with status 0.
constexpr int OUTPUT_FAILED_EXIT_STATUS = 74;
// The same for standard input that cannot be read.
constexpr int INPUT_FAILED_EXIT_STATUS = 74;

// Writes all of the bytes to fd: retries after a signal, waits while a non-blocking
// descriptor is full. Returns 0 when everything was written, else the errno of the write
// that failed (EPIPE: the reader is gone).
int writeAllTo(int fd, const char* data, std::size_t size);
int writeAllTo(int fd, const std::string& text);

// A console's output descriptor, which remembers its first failure. A reader that went
// away (EPIPE, when SIGPIPE is ignored) is no failure: the output has nowhere to go, as
// when SIGPIPE ends the process. Any other failure (a full disk, a closed descriptor, an
// I/O error) is said once on stderr, nothing more is written, and the exit status is no
// longer 0.
class OutputChannel {
 public:
  explicit OutputChannel(int fd) : fd_(fd) {}

  int fd() const { return fd_; }
  void send(const char* data, std::size_t size);
  // Notes a failure found without writing (a descriptor closed from the start).
  void noteFailure(int error);
  bool failed() const { return failed_; }
  // How many times send wrote: each is one write(2), or a few when the descriptor takes
  // only part of the bytes at a time.
  std::size_t sends() const { return sends_; }
  // The status to end with: code, or OUTPUT_FAILED_EXIT_STATUS when the output failed
  // and the low 8 bits of code are 0.
  int exitStatus(int code) const;

 private:
  int fd_;
  bool failed_ = false;
  std::size_t sends_ = 0;
};

}  // namespace brivel

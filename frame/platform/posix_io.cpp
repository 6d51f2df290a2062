// Writing whole buffers to a descriptor, through interruptions and short writes.
#include "frame/platform/posix_io.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>

namespace brivel {

int writeAllTo(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      // The result of poll is not needed, because the next write reports what became of the
      // descriptor.
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, -1);
    } else {
      return n < 0 ? errno : EIO;  // a write of nothing would repeat for ever
    }
  }
  return 0;
}

int writeAllTo(int fd, const std::string& text) { return writeAllTo(fd, text.data(), text.size()); }

void OutputChannel::send(const char* data, std::size_t size) {
  if (failed_ || size == 0) return;
  ++sends_;
  int error = writeAllTo(fd_, data, size);
  if (error != 0 && error != EPIPE) noteFailure(error);
}

void OutputChannel::noteFailure(int error) {
  if (failed_) return;
  failed_ = true;
  std::string line = std::string(program_invocation_short_name) + ": cannot write to standard output: " +
                     std::strerror(error) + "\n";
  // Nothing to do when stderr fails too: the exit status still tells.
  writeAllTo(STDERR_FILENO, line);
}

int OutputChannel::exitStatus(int code) const {
  // After a failure 256 becomes 74, since its low 8 bits are 0, while 3 stays 3.
  return failed_ && (code & 0xFF) == 0 ? OUTPUT_FAILED_EXIT_STATUS : code;
}

}  // namespace brivel

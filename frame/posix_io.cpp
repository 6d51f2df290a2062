/*
 * Sends a string through write in a loop that resumes after however many bytes the last call took.
 */
#include "frame/posix_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace brivel {

void writeAllTo(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      // Needs no check: if a signal cuts the wait short, the next write meets EAGAIN again and
      // returns here.
      poll(&out, 1, -1);
    } else {
      return;  // the reader is gone
    }
  }
}

}  // namespace brivel

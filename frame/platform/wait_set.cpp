// The wait set on epoll and an eventfd: one descriptor that is readable when the window's
// descriptor is, or when its owner raised the signal.
#include "frame/platform/wait_set.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <initializer_list>

namespace brivel {

void WaitSet::open(int source) {
  close();
  if (source < 0) return;
  set_ = epoll_create1(EPOLL_CLOEXEC);
  signal_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (set_ < 0 || signal_ < 0) {
    // Without the set, the source's own descriptor still wakes the waits. Whichever of
    // the two was made is closed here: close() takes the set for the source's own then.
    if (set_ >= 0) ::close(set_);
    if (signal_ >= 0) ::close(signal_);
    set_ = signal_ = -1;
    set_ = source;
    return;
  }
  for (int descriptor : {source, signal_}) {
    epoll_event readable{};
    readable.events = EPOLLIN;
    readable.data.fd = descriptor;
    epoll_ctl(set_, EPOLL_CTL_ADD, descriptor, &readable);
  }
}

void WaitSet::close() {
  // The set's descriptor is the source's own (not ours to close) when no eventfd was made.
  if (signal_ >= 0) {
    ::close(signal_);
    if (set_ >= 0) ::close(set_);
  }
  set_ = signal_ = -1;
  raised_ = false;
}

void WaitSet::signal(bool raised) {
  if (signal_ < 0 || raised == raised_) return;
  std::uint64_t count = 1;
  ssize_t done = raised ? ::write(signal_, &count, sizeof count) : ::read(signal_, &count, sizeof count);
  raised_ = raised && done == sizeof count;
}

void waitReadable(int fd) {
  pollfd waitFor{fd, POLLIN, 0};
  poll(&waitFor, 1, -1);
}

}  // namespace brivel

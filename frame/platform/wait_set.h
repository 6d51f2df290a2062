// A descriptor to wait on for two things at once: another descriptor becoming readable (a
// window's events) and a signal its owner raises and lowers itself (events it has already
// taken in but not yet handed out). The platform's waits poll one descriptor per console,
// so a console with two sources of wake-ups gives them this one.
#pragma once

namespace brivel {

class WaitSet {
 public:
  WaitSet() = default;
  WaitSet(const WaitSet&) = delete;
  WaitSet& operator=(const WaitSet&) = delete;
  ~WaitSet() { close(); }

  // Joins source's readability with the set's own signal, lowered. Without the kernel's
  // objects for that (an epoll set and an eventfd), the set's descriptor is source itself,
  // and raising the signal does nothing. A negative source leaves the set closed.
  void open(int source);
  void close();

  // Raises or lowers the signal: while raised, descriptor() is readable.
  void signal(bool raised);

  // The descriptor to wait on, -1 while closed.
  int descriptor() const { return set_; }

 private:
  int set_ = -1;        // an epoll set of the source and signal_, or the source alone
  int signal_ = -1;     // an eventfd, readable while raised_
  bool raised_ = false;
};

// Waits, without a time limit, until fd is readable; a caught signal ends the wait early.
void waitReadable(int fd);

}  // namespace brivel

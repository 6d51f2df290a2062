// A pseudo-terminal of a test's own: the test plays the terminal on the master side,
// reading what the program sends and typing bytes, while the program has the slave side.
// Reads poll until what is expected arrived or a deadline passed; nothing sleeps a fixed
// time.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace brivel::testing {

class Pty {
 public:
  using Clock = std::chrono::steady_clock;

  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    name_ = ptsname(master_);
    setSize(80, 25);
  }
  ~Pty() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  bool openSlave() {
    slave_ = open(name_.c_str(), O_RDWR | O_NOCTTY);
    return slave_ >= 0;
  }
  void setSize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  void type(const std::string& bytes) const {
    ssize_t done = ::write(master_, bytes.data(), bytes.size());
    (void)done;
  }
  // Reads what the device sent until it contains text (or 5 s passed); returns all of it.
  std::string readUntil(const std::string& text) {
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (received_.find(text) == std::string::npos && Clock::now() < deadline) readSome(50);
    std::string all = received_;
    std::size_t end = all.find(text);
    received_ = end == std::string::npos ? "" : all.substr(end + text.size());
    return all.substr(0, end == std::string::npos ? all.size() : end + text.size());
  }
  // Everything that arrives within a short while.
  std::string drain() {
    while (readSome(50)) {
    }
    std::string all = received_;
    received_.clear();
    return all;
  }
  termios slaveSettings() const {
    termios settings{};
    tcgetattr(slave_, &settings);
    return settings;
  }
  int master() const { return master_; }
  int slave() const { return slave_; }
  const std::string& name() const { return name_; }

 private:
  bool readSome(int waitMs) {
    pollfd in{master_, POLLIN, 0};
    if (poll(&in, 1, waitMs) <= 0) return false;
    char buffer[4096];
    ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;
    received_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int master_ = -1;
  int slave_ = -1;
  std::string name_;
  std::string received_;
};

}  // namespace brivel::testing

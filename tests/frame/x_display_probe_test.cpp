// The question put to an X server before SDL connects to it: how DISPLAY is read, and the
// answer for sockets that answer, stay silent or are not there.
#include "frame/platform/x_display_probe.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace brivel {
namespace {

TEST(XDisplayAddress, DisplayValuesAreReadAsXlibReadsThem) {
  struct Case {
    std::string display;
    bool valid;
    std::string protocol, host;
    int number;
    bool local;
  };
  const std::vector<Case> cases = {
      {":0", true, "", "", 0, true},
      {":12.1", true, "", "", 12, true},
      {"unix:3", true, "", "unix", 3, true},
      {"unix/:4", true, "unix", "", 4, true},
      {"localhost:10.0", true, "", "localhost", 10, false},
      {"tcp/:5", true, "tcp", "", 5, false},
      {"example.org:1", true, "", "example.org", 1, false},
      {"", false, "", "", 0, false},
      {":", false, "", "", 0, false},
      {"0", false, "", "", 0, false},
      {":x", false, "", "", 0, false},
      {"host::0", false, "", "", 0, false},  // DECnet
      {"/tmp/launch-x/org.x:0", false, "", "", 0, false},
      {":999999", false, "", "", 0, false},
  };
  for (const Case& c : cases) {
    std::optional<XDisplayAddress> address = parseXDisplay(c.display);
    ASSERT_EQ(address.has_value(), c.valid) << "'" << c.display << "'";
    if (!address) continue;
    EXPECT_EQ(address->protocol, c.protocol) << c.display;
    EXPECT_EQ(address->host, c.host) << c.display;
    EXPECT_EQ(address->number, c.number) << c.display;
    EXPECT_EQ(address->local(), c.local) << c.display;
  }
}

// A listening socket in the abstract namespace where Xlib looks for display n first, for
// a display number nothing else uses; nothing is left in the file system.
class FakeLocalServer {
 public:
  FakeLocalServer() {
    for (int n = 7100; n < 7200 && number_ < 0; ++n) {
      fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path + 1, path.data(), path.size());
      auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
      if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(fd_, 4) == 0) {
        number_ = n;
      } else {
        close(fd_);
        fd_ = -1;
      }
    }
  }
  ~FakeLocalServer() {
    if (answering_.joinable()) answering_.join();
    if (fd_ >= 0) close(fd_);
  }
  // Accepts one connection, reads the request and answers with one byte (a "failed").
  void answerOnce() {
    answering_ = std::thread([this] {
      int client = accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      char request[12];
      if (read(client, request, sizeof request) > 0) {
        const char failed = 0;
        if (write(client, &failed, 1) != 1) {
        }
      }
      close(client);
    });
  }
  std::string display() const { return ":" + std::to_string(number_); }
  bool listening() const { return number_ >= 0; }

 private:
  int fd_ = -1;
  int number_ = -1;
  std::thread answering_;
};

TEST(XServerAnswers, ASocketThatTakesTheConnectionButNeverAnswersIsSilent) {
  FakeLocalServer server;
  ASSERT_TRUE(server.listening());
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(xServerAnswers(server.display(), 200));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST(XServerAnswers, AnyAnswerOrNoServerAtAllIsNoReasonToHoldBack) {
  FakeLocalServer server;
  ASSERT_TRUE(server.listening());
  server.answerOnce();
  EXPECT_TRUE(xServerAnswers(server.display(), 20000));
  // Nothing listens at display 4321: the open fails by itself at once.
  EXPECT_TRUE(xServerAnswers(":4321", 20000));
  EXPECT_TRUE(xServerAnswers("not a display", 20000));
}

// A TCP display (as ssh's X forwarding gives, localhost:10): a listener that never accepts
// still completes the connection, and then says nothing.
TEST(XServerAnswers, ATcpDisplayThatNeverAnswersIsSilent) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int number = -1;
  for (int n = 150; n < 250 && number < 0; ++n) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) number = n;
  }
  ASSERT_GE(number, 0);
  ASSERT_EQ(listen(fd, 4), 0);
  EXPECT_FALSE(xServerAnswers("127.0.0.1:" + std::to_string(number), 200));
  close(fd);
}

}  // namespace
}  // namespace brivel

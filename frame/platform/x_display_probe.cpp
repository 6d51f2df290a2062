// Asking the X server named by DISPLAY for a connection setup answer over its socket,
// within a deadline, before SDL is let connect to it.
#include "frame/platform/x_display_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>

namespace brivel {
namespace {

using Clock = std::chrono::steady_clock;

// What one address gave: an answer (or a refusal: the system answered for the server), no
// answer within the time, or nothing there.
enum class Reach { ANSWERED, SILENT, NOT_THERE };

// Rounded up, so that a wait never ends before the deadline.
int msLeft(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until the socket is ready for events (an error or a hang-up counts as ready).
bool waitReady(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd wanted{fd, events, 0};
    int ready = poll(&wanted, 1, msLeft(deadline));
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return false;
  }
}

// The connection setup request: little-endian byte order, protocol 11.0, no
// authorization. Any answer to it (even "authorization required") shows a server at work.
Reach askForSetup(int fd, bool stillConnecting, Clock::time_point deadline) {
  if (stillConnecting) {
    if (!waitReady(fd, POLLOUT, deadline)) return Reach::SILENT;
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return Reach::NOT_THERE;
  }
  static const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (send(fd, request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request))
    return Reach::NOT_THERE;
  return waitReady(fd, POLLIN, deadline) ? Reach::ANSWERED : Reach::SILENT;
}

Reach tryAddress(int family, const sockaddr* address, socklen_t size, Clock::time_point deadline) {
  int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Reach::NOT_THERE;
  Reach reach = Reach::NOT_THERE;
  if (connect(fd, address, size) == 0)
    reach = askForSetup(fd, false, deadline);
  else if (errno == EINPROGRESS)
    reach = askForSetup(fd, true, deadline);
  else if (errno == EAGAIN)
    reach = Reach::SILENT;  // a local socket whose queue is full: its server accepts no one
  close(fd);
  return reach;
}

// The abstract socket first, then the file, as Xlib tries them on Linux.
Reach tryLocal(int number, Clock::time_point deadline) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  for (bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    Reach reach = tryAddress(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), size, deadline);
    if (reach != Reach::NOT_THERE) return reach;
  }
  return Reach::NOT_THERE;
}

Reach tryTcp(const std::string& host, int number, Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(6000 + number);
  if (getaddrinfo(host.empty() ? "localhost" : host.c_str(), port.c_str(), &hints, &found) != 0) return Reach::NOT_THERE;
  Reach reach = Reach::NOT_THERE;
  for (addrinfo* at = found; at != nullptr && reach == Reach::NOT_THERE; at = at->ai_next)
    reach = tryAddress(at->ai_family, at->ai_addr, at->ai_addrlen, deadline);
  freeaddrinfo(found);
  return reach;
}

bool allDigits(const std::string& text) {
  return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

bool XDisplayAddress::local() const {
  return protocol == "unix" || (protocol.empty() && (host.empty() || host == "unix"));
}

std::optional<XDisplayAddress> parseXDisplay(const std::string& display) {
  std::size_t colon = display.rfind(':');
  if (colon == std::string::npos || (colon > 0 && display[colon - 1] == ':')) return std::nullopt;  // DECnet
  XDisplayAddress address;
  address.host = display.substr(0, colon);
  if (std::size_t slash = address.host.find('/'); slash != std::string::npos) {
    address.protocol = address.host.substr(0, slash);
    address.host.erase(0, slash + 1);
  }
  std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
  if (!allDigits(number) || address.host.find('/') != std::string::npos) return std::nullopt;
  address.number = std::stoi(number);
  return address;
}

bool xServerAnswers(const std::string& display, int timeoutMs) {
  std::optional<XDisplayAddress> address = parseXDisplay(display);
  if (!address) return true;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  Reach reach = Reach::NOT_THERE;
  if (address->local()) reach = tryLocal(address->number, deadline);
  if (reach == Reach::NOT_THERE && (!address->local() || address->protocol.empty()))
    reach = tryTcp(address->local() ? std::string() : address->host, address->number, deadline);
  return reach != Reach::SILENT;
}

}  // namespace brivel

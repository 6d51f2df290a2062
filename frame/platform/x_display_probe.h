// Whether an X server answers, asked before SDL connects to it.
//
// SDL's X11 driver (through Xlib) connects and waits for the server's answer to the
// connection setup with no deadline: a frozen server (stopped, swapped out, a socket whose
// owner never reads it) would hang the program from its first graphics call, before any
// window, in raw mode and with Ctrl-C read as a key. So the window asks first, on a
// connection of its own: it connects to the display's socket as Xlib would (the abstract
// and the file socket of a local display, TCP port 6000 + n of a remote one), sends the
// 12-byte connection setup request and waits for the first byte of any answer (success,
// failure or a request to authenticate: each means a server that reads and writes).
// Nothing of SDL is touched before that, so a server that does not answer leaves no half-
// opened state behind: the program goes on without a window.
#pragma once

#include <optional>
#include <string>

namespace brivel {

// Where a DISPLAY value points: a local display (unix socket, and TCP on localhost when
// no protocol was named, as Xlib falls back to) or a host for TCP.
struct XDisplayAddress {
  std::string protocol;  // as named ("unix", "tcp", ...), or empty
  std::string host;      // empty or "unix" for a local display
  int number = 0;        // the display number n: socket X<n>, or port 6000 + n
  bool local() const;
};

// DISPLAY's parts ([protocol/][host]:number[.screen]); nullopt when it is not of that form
// (then Xlib fails at once too, and nothing needs to be asked).
std::optional<XDisplayAddress> parseXDisplay(const std::string& display);

// The time an X server has to answer the setup request.
constexpr int X_SERVER_ANSWER_TIMEOUT_MS = 3000;

// False when the display's server was reached but gave no answer within timeoutMs (or
// could not be reached without waiting for it); true otherwise, also when nothing listens
// there at all: then the open fails at once by itself, and says so.
bool xServerAnswers(const std::string& display, int timeoutMs = X_SERVER_ANSWER_TIMEOUT_MS);

}  // namespace brivel

// Turns the bytes a terminal sends into the keys of the PC keyboard.
//
// The PC gives a key as one byte, or as 0 followed by a scan code for the extended keys.
// A terminal sends escape sequences instead (CSI "ESC [" and SS3 "ESC O" forms, with the
// xterm modifier parameter), UTF-8 for characters beyond ASCII, and, when asked, cursor
// position reports and mouse reports on the same byte stream. The decoder:
//
// - maps Left, Right, Up, Down, Home, End, Ins, Del, PgUp, PgDn, F1-F12 and Shift-Tab to
//   0 + the PC scan code, including the PC's own codes for Shift, Ctrl and Alt variants
//   (Ctrl-Left 115, Shift-F1 84, Alt-F12 140, ...; Shift alone leaves the cursor keys as
//   they are, as on the PC). Meta counts as Alt. Unknown sequences are dropped whole.
// - maps DEL (0x7f) to Backspace 8 and NUL (Ctrl-Space) to 0 + 3, the PC's Ctrl-2, so
//   that a 0 byte always starts a pair. CR stays 13 (Enter), LF stays 10 (Ctrl-Enter).
// - tells a lone Esc from the start of a sequence by time: an Esc with nothing after it
//   for escapeTimeoutMs becomes 27. A sequence may arrive split over several reads as
//   long as no gap between its bytes reaches that time. An incomplete sequence that times
//   out is dropped, not typed: half a mouse report must never become keys.
// - an Esc followed at once by a letter, a digit, '-', '=', Backspace or Enter is that key
//   with Alt (terminals send Alt plus a key that way) and gives the PC's Alt code: Alt-X is
//   0 + 45, Alt-1 is 0 + 120, Alt-Backspace 0 + 14, Alt-Enter 0 + 28. An Esc followed by
//   any other byte that starts no sequence gives 27 and then that key.
// - a control byte inside a sequence ends the sequence (dropped) and counts as typed, so
//   Ctrl-C is never swallowed by a garbled report.
// - decodes UTF-8 to the CP437 byte of the character; characters that code page 437 does
//   not have, and malformed UTF-8, are dropped.
// - takes SGR mouse reports (ESC [ < b ; x ; y M or m) and the older X10 form
//   (ESC [ M b x y) out of the stream as MouseReports, and cursor position reports
//   (ESC [ row ; column R) as CursorReports. Reports never reach the keys. When a mouse
//   report breaks off (a byte that has no place in it, or a pause as long as the Esc
//   timeout, as over a slow network link), the decoder watches the next bytes for a while:
//   digits and ';' ending in 'M' or 'm' are the rest of that report and are dropped.
//
// The decoder is pure: the caller passes the time with every call, so tests drive it with
// made-up clocks. Times are microseconds, so that a caller with a fine clock can wait for
// a deadline to the moment; the forms in whole milliseconds stand for the start of each
// millisecond.
#pragma once

#include <cstddef>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "frame/platform/utf8_sequence.h"

namespace brivel {

// One mouse report, as the terminal sent it (1-based cell position).
struct MouseReport {
  int code = 0;          // xterm button code: low 2 bits button, +4/8/16 modifiers,
                         // +32 motion, +64 wheel, +128 extra buttons
  int column = 1;
  int row = 1;
  bool released = false;  // SGR final 'm' (or X10 code 3)

  // The button mask (bit 0 left, bit 1 right, bit 2 middle) after this report, given the
  // mask before it. Wheel and extra buttons change nothing; a motion report says which
  // button is held (or none), which also mends a release the terminal never sent.
  int buttonMaskAfter(int previousMask) const;
};

struct CursorReport {
  int row = 1;
  int column = 1;
};

class KeyDecoder {
 public:
  static constexpr std::int64_t kEscapeTimeoutMs = 25;
  static constexpr std::int64_t kShortestEscapeTimeoutMs = 5;
  static constexpr std::int64_t kLongestEscapeTimeoutMs = 1000;

  // The Esc timeout an ESCDELAY value asks for (milliseconds, as curses programs read it):
  // kEscapeTimeoutMs when the value is missing or not a whole number, otherwise the number
  // bounded to kShortestEscapeTimeoutMs..kLongestEscapeTimeoutMs (below that a sequence's
  // bytes read a moment apart would fall apart; above it a lone Esc would feel stuck).
  static std::int64_t escapeTimeoutFrom(const char* escDelay);

  // Room for the keys of one read of kKeysReserved bytes is made at once: however the
  // terminal's bytes are split into reads, keys coming and going then allocate nothing.
  static constexpr std::size_t kKeysReserved = 4096;

  using Microseconds = std::chrono::microseconds;

  explicit KeyDecoder(std::int64_t escapeTimeoutMs = kEscapeTimeoutMs)
      : escapeTimeout_(std::chrono::milliseconds(escapeTimeoutMs)) {
    keys_.reserve(kKeysReserved);
  }

  // Bytes that arrived at now. Settles any pending sequence that had already timed out
  // before them.
  void feed(const char* data, std::size_t size, Microseconds now);
  void feed(const char* data, std::size_t size, std::int64_t nowMs) {
    feed(data, size, std::chrono::milliseconds(nowMs));
  }
  void feed(const std::string& bytes, std::int64_t nowMs) { feed(bytes.data(), bytes.size(), nowMs); }
  // Settles a pending sequence whose time is up (a lone Esc becomes 27).
  void expire(Microseconds now);
  void expire(std::int64_t nowMs) { expire(std::chrono::milliseconds(nowMs)); }
  // The time at which the pending bytes will be settled by expire, or none when none wait.
  std::optional<Microseconds> settleTime() const;
  // settleTime in milliseconds, rounded up so that expire at that time settles; -1 when
  // none wait.
  std::int64_t deadline() const;

  // While a cursor position report is expected, "ESC [ n ; m R" is one; otherwise
  // "ESC [ 1 ; m R" is F3 with modifiers (xterm sends both in that form). Each report
  // taken is one expected less: several requests in flight expect as many answers, which
  // may come in one read.
  void expectCursorReport(bool expected) { expectedReports_ = expected ? 1 : 0; }
  void expectCursorReports(std::size_t count) { expectedReports_ = count; }

  bool keyWaiting() const { return nextKey_ < keys_.size(); }
  // The next key byte (0..255), or -1 when none is waiting.
  int takeKey();
  void clearKeys() {
    keys_.clear();
    nextKey_ = 0;
  }

  std::optional<MouseReport> takeMouseReport();
  std::optional<CursorReport> takeCursorReport();

 private:
  enum class State { Ground, Escape, Csi, Ss3, LinuxFunction, X10Mouse, Utf8, MouseTail };

  void take(unsigned char byte);
  void ground(unsigned char byte);
  void escape(unsigned char byte);
  void csi(unsigned char byte);
  void ss3(unsigned char byte);
  void utf8(unsigned char byte);
  void finishCsi(unsigned char final);
  void abandon(unsigned char byte);
  void mouseTail(unsigned char byte);
  void startMouseTail(Microseconds now);
  // The digits held as the rest of a broken mouse report were typed: they become keys.
  void typeMouseTail();
  void pushKey(int byte);
  void pushExtended(int scanCode);
  void reset() { state_ = State::Ground; pending_.clear(); }

  Microseconds escapeTimeout_;
  State state_ = State::Ground;
  std::string pending_;      // bytes of the sequence being read, after the introducer
  Microseconds lastByte_{0};
  Microseconds tailUntil_{0};  // end of the watch for the rest of a broken mouse report
  Utf8Sequence character_;   // a typed UTF-8 character being assembled
  std::size_t expectedReports_ = 0;
  // The keys decoded and not yet taken: keys_[nextKey_] on. The vector keeps its storage
  // when it has been read to its end, so that keys coming and going allocate nothing.
  std::vector<unsigned char> keys_;
  std::size_t nextKey_ = 0;
  std::deque<MouseReport> mouse_;
  std::deque<CursorReport> cursor_;
};

}  // namespace brivel

#include "frame/platform/terminal/key_decoder.h"

#include <algorithm>
#include <vector>

#include <brivel/text/cp437.h>
#include <brivel/frame/platform/key_codes.h>

namespace brivel {
namespace {

constexpr unsigned char kEsc = 0x1b;
// Longest parameter text kept; longer sequences are read to their end and dropped.
constexpr std::size_t kMaxSequence = 32;
// Larger numbers in a report are garbage, not positions.
constexpr int kMaxParameter = 100000;
// How long after a broken mouse report its remaining bytes are still recognised as such.
constexpr std::chrono::milliseconds kMouseTailWindow{500};

// The keys that arrive as escape sequences, and the PC's scan code for each of them alone
// and with Shift, Ctrl or Alt held.
enum Key { kUp, kDown, kRight, kLeft, kHome, kEnd, kIns, kDel, kPgUp, kPgDn, kF1, kF12 = kF1 + 11, kNone };

struct ScanCodes {
  int normal, shift, ctrl, alt;
};

// Shift with a cursor key gives its plain code, as on the PC.
#define BRIVEL_CURSOR_KEY(name) {SCAN_##name, SCAN_##name, SCAN_CTRL_##name, SCAN_ALT_##name}
#define BRIVEL_FUNCTION_KEY(name) {SCAN_##name, SCAN_SHIFT_##name, SCAN_CTRL_##name, SCAN_ALT_##name}
constexpr ScanCodes kScanCodes[] = {
    BRIVEL_CURSOR_KEY(UP),    BRIVEL_CURSOR_KEY(DOWN),  BRIVEL_CURSOR_KEY(RIGHT),
    BRIVEL_CURSOR_KEY(LEFT),  BRIVEL_CURSOR_KEY(HOME),  BRIVEL_CURSOR_KEY(END),
    BRIVEL_CURSOR_KEY(INS),   BRIVEL_CURSOR_KEY(DEL),   BRIVEL_CURSOR_KEY(PGUP),
    BRIVEL_CURSOR_KEY(PGDN),  BRIVEL_FUNCTION_KEY(F1),  BRIVEL_FUNCTION_KEY(F2),
    BRIVEL_FUNCTION_KEY(F3),  BRIVEL_FUNCTION_KEY(F4),  BRIVEL_FUNCTION_KEY(F5),
    BRIVEL_FUNCTION_KEY(F6),  BRIVEL_FUNCTION_KEY(F7),  BRIVEL_FUNCTION_KEY(F8),
    BRIVEL_FUNCTION_KEY(F9),  BRIVEL_FUNCTION_KEY(F10), BRIVEL_FUNCTION_KEY(F11),
    BRIVEL_FUNCTION_KEY(F12),
};
#undef BRIVEL_CURSOR_KEY
#undef BRIVEL_FUNCTION_KEY
static_assert(sizeof kScanCodes / sizeof kScanCodes[0] == kNone, "one row per key");

// The PC's Alt codes of the letters, digits, '-', '=', Backspace and Enter: terminals send
// Alt plus a key as Esc followed by the key. 0 where the PC has none.
int altScanCode(unsigned char byte) {
  static constexpr unsigned char kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (byte >= 'a' && byte <= 'z') return kLetters[byte - 'a'];
  if (byte >= 'A' && byte <= 'Z') return kLetters[byte - 'A'];
  if (byte >= '1' && byte <= '9') return 120 + (byte - '1');
  switch (byte) {
    case '0': return 129;
    case '-': return 130;
    case '=': return 131;
    case 0x7f: case 0x08: return 14;
    case '\r': return 28;
    default: return 0;
  }
}

// xterm's modifier parameter is 1 + a bit set: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta. The PC
// gives Alt precedence over Ctrl over Shift.
int scanCodeFor(Key key, int modifier) {
  const ScanCodes& codes = kScanCodes[key];
  int bits = modifier > 1 ? modifier - 1 : 0;
  if (bits & (2 | 8)) return codes.alt;
  if (bits & 4) return codes.ctrl;
  if (bits & 1) return codes.shift;
  return codes.normal;
}

Key keyForFinal(unsigned char final) {
  switch (final) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return Key(kF1 + 0);
    case 'Q': return Key(kF1 + 1);
    case 'R': return Key(kF1 + 2);
    case 'S': return Key(kF1 + 3);
    default: return kNone;
  }
}

// The number before '~' in "ESC [ n ~" (VT220 style; 1/7 and 4/8 are rxvt's Home/End).
Key keyForTilde(int number) {
  switch (number) {
    case 1: case 7: return kHome;
    case 2: return kIns;
    case 3: return kDel;
    case 4: case 8: return kEnd;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11: case 12: case 13: case 14: case 15: return Key(kF1 + number - 11);
    case 17: case 18: case 19: case 20: case 21: return Key(kF1 + 5 + number - 17);
    case 23: case 24: return Key(kF1 + 10 + number - 23);
    default: return kNone;
  }
}

// Splits "n;m;..." into numbers (empty ones are -1). False for anything else.
bool parseParameters(const std::string& text, std::vector<int>& numbers) {
  numbers.assign(1, -1);
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& n = numbers.back();
      n = (n < 0 ? 0 : n) * 10 + (c - '0');
      if (n > kMaxParameter) return false;
    } else {
      return false;
    }
  }
  return true;
}

int parameterOr(const std::vector<int>& numbers, std::size_t index, int fallback) {
  return index < numbers.size() && numbers[index] >= 0 ? numbers[index] : fallback;
}

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

}  // namespace

int MouseReport::buttonMaskAfter(int previousMask) const {
  if (code & (64 | 128)) return previousMask;  // wheel and extra buttons
  int low = code & 3;
  int bit = low == 0 ? 1 : low == 1 ? 4 : low == 2 ? 2 : 0;
  if (code & 32) return bit ? (previousMask | bit) : 0;
  if (released) return bit ? (previousMask & ~bit) : 0;
  return previousMask | bit;
}

void KeyDecoder::feed(const char* data, std::size_t size, Microseconds now) {
  expire(now);
  for (std::size_t i = 0; i < size; ++i) {
    lastByte_ = now;
    take(static_cast<unsigned char>(data[i]));
  }
}

std::int64_t KeyDecoder::escapeTimeoutFrom(const char* escDelay) {
  if (escDelay == nullptr || *escDelay == '\0') return kEscapeTimeoutMs;
  std::int64_t milliseconds = 0;
  for (const char* digit = escDelay; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return kEscapeTimeoutMs;
    // Saturates instead of overflowing; anything this long is bounded below anyway.
    milliseconds = std::min<std::int64_t>(milliseconds * 10 + (*digit - '0'), kLongestEscapeTimeoutMs + 1);
  }
  return std::clamp(milliseconds, kShortestEscapeTimeoutMs, kLongestEscapeTimeoutMs);
}

void KeyDecoder::expire(Microseconds now) {
  if (state_ == State::MouseTail) {
    if (now < tailUntil_) return;
    // No report ending came: the digits were typed after all.
    return typeMouseTail();
  }
  if (state_ == State::Ground || now - lastByte_ < escapeTimeout_) return;
  if (state_ == State::Escape) pushKey(kEsc);
  bool brokenMouseReport = state_ == State::Csi && !pending_.empty() && pending_[0] == '<';
  reset();
  if (brokenMouseReport) startMouseTail(now);
}

std::optional<KeyDecoder::Microseconds> KeyDecoder::settleTime() const {
  if (state_ == State::MouseTail) return tailUntil_;
  if (state_ == State::Ground) return std::nullopt;
  return lastByte_ + escapeTimeout_;
}

std::int64_t KeyDecoder::deadline() const {
  std::optional<Microseconds> settle = settleTime();
  return settle ? std::chrono::ceil<std::chrono::milliseconds>(*settle).count() : -1;
}

void KeyDecoder::startMouseTail(Microseconds now) {
  state_ = State::MouseTail;
  pending_.clear();
  tailUntil_ = now + kMouseTailWindow;
}

void KeyDecoder::mouseTail(unsigned char byte) {
  if ((byte >= '0' && byte <= '9') || byte == ';') {
    if (pending_.size() <= kMaxSequence) pending_ += static_cast<char>(byte);
  } else if (byte == 'M' || byte == 'm') {
    reset();
  } else {
    typeMouseTail();
    ground(byte);
  }
}

void KeyDecoder::typeMouseTail() {
  for (char c : pending_) pushKey(static_cast<unsigned char>(c));
  reset();
}

int KeyDecoder::takeKey() {
  if (!keyWaiting()) return -1;
  int key = keys_[nextKey_++];
  if (nextKey_ == keys_.size()) clearKeys();
  return key;
}

std::optional<MouseReport> KeyDecoder::takeMouseReport() {
  if (mouse_.empty()) return std::nullopt;
  MouseReport report = mouse_.front();
  mouse_.pop_front();
  return report;
}

std::optional<CursorReport> KeyDecoder::takeCursorReport() {
  if (cursor_.empty()) return std::nullopt;
  CursorReport report = cursor_.front();
  cursor_.pop_front();
  return report;
}

void KeyDecoder::pushKey(int byte) {
  // Keys taken from the front are dropped once there are many of them, so that a
  // program that never quite catches up does not keep every key it ever read.
  constexpr std::size_t kTakenToDrop = 4096;
  if (nextKey_ >= kTakenToDrop) {
    keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(nextKey_));
    nextKey_ = 0;
  }
  keys_.push_back(static_cast<unsigned char>(byte));
}

void KeyDecoder::pushExtended(int scanCode) {
  pushKey(0);
  pushKey(scanCode);
}

void KeyDecoder::take(unsigned char byte) {
  switch (state_) {
    case State::Ground: return ground(byte);
    case State::Escape: return escape(byte);
    case State::Csi: return csi(byte);
    case State::Ss3: return ss3(byte);
    case State::Utf8: return utf8(byte);
    case State::MouseTail: return mouseTail(byte);
    case State::LinuxFunction:
      if (isControl(byte)) return abandon(byte);
      reset();
      if (byte >= 'A' && byte <= 'E') pushExtended(kScanCodes[kF1 + (byte - 'A')].normal);
      return;
    case State::X10Mouse:
      pending_ += static_cast<char>(byte);
      if (pending_.size() == 3) {
        MouseReport report;
        report.code = static_cast<unsigned char>(pending_[0]) - 32;
        report.column = static_cast<unsigned char>(pending_[1]) - 32;
        report.row = static_cast<unsigned char>(pending_[2]) - 32;
        report.released = (report.code & (3 | 32 | 64)) == 3;
        if (report.code >= 0 && report.column >= 1 && report.row >= 1) mouse_.push_back(report);
        reset();
      }
      return;
  }
}

void KeyDecoder::ground(unsigned char byte) {
  if (byte == kEsc) {
    state_ = State::Escape;
    pending_.clear();
  } else if (byte == 0x7f) {
    pushKey(KEY_BACKSPACE);
  } else if (byte == 0) {
    pushExtended(SCAN_CTRL_2);
  } else if (byte < 0x80) {
    pushKey(byte);
  } else if (character_.start(byte)) {
    state_ = State::Utf8;
  }
  // Other bytes at or above 0x80 cannot start UTF-8: dropped.
}

void KeyDecoder::escape(unsigned char byte) {
  if (byte == '[') {
    state_ = State::Csi;
  } else if (byte == 'O') {
    state_ = State::Ss3;
  } else if (int alt = altScanCode(byte)) {
    reset();
    pushExtended(alt);
  } else {
    // The first Esc stood alone (Esc twice, or Alt plus a key the PC has no code for).
    pushKey(kEsc);
    reset();
    ground(byte);
  }
}

void KeyDecoder::csi(unsigned char byte) {
  if (byte >= 0x20 && byte <= 0x3F) {
    // Parameter and intermediate bytes; an over-long sequence is still read to its end.
    if (pending_.size() <= kMaxSequence) pending_ += static_cast<char>(byte);
    return;
  }
  bool inMouseReport = !pending_.empty() && pending_[0] == '<';
  if (inMouseReport && byte >= 0x40 && byte <= 0x7E && byte != 'M' && byte != 'm')
    return startMouseTail(lastByte_);
  if (byte >= 0x40 && byte <= 0x7E) {
    if (pending_.empty() && byte == '[') {
      state_ = State::LinuxFunction;
    } else if (pending_.empty() && byte == 'M') {
      state_ = State::X10Mouse;
    } else {
      finishCsi(byte);
      reset();
    }
    return;
  }
  abandon(byte);
}

void KeyDecoder::finishCsi(unsigned char final) {
  if (pending_.size() > kMaxSequence) return;
  if (!pending_.empty() && pending_[0] == '<') {
    std::vector<int> numbers;
    if ((final != 'M' && final != 'm') || !parseParameters(pending_.substr(1), numbers) ||
        numbers.size() != 3 || numbers[0] < 0 || numbers[1] < 1 || numbers[2] < 1)
      return;
    MouseReport report;
    report.code = numbers[0];
    report.column = numbers[1];
    report.row = numbers[2];
    report.released = final == 'm';
    mouse_.push_back(report);
    return;
  }
  std::vector<int> numbers;
  if (!parseParameters(pending_, numbers)) return;  // private markers, sub-parameters
  if (final == 'R' && expectedReports_ > 0 && numbers.size() == 2 && numbers[0] >= 1 &&
      numbers[1] >= 1) {
    cursor_.push_back(CursorReport{numbers[0], numbers[1]});
    --expectedReports_;
    return;
  }
  int modifier = parameterOr(numbers, 1, 1);
  if (numbers.size() > 2) return;
  if (final == '~') {
    Key key = keyForTilde(parameterOr(numbers, 0, -1));
    if (key != kNone) pushExtended(scanCodeFor(key, modifier));
    return;
  }
  if (final == 'Z') {
    if (numbers.size() == 1 && numbers[0] < 0) pushExtended(SCAN_SHIFT_TAB);
    return;
  }
  Key key = keyForFinal(final);
  // Without a modifier the first number must be absent (or 1, as in "ESC [ 1 ; 5 C").
  if (key == kNone || parameterOr(numbers, 0, 1) != 1) return;
  pushExtended(scanCodeFor(key, modifier));
}

void KeyDecoder::ss3(unsigned char byte) {
  if ((byte >= '0' && byte <= '9') || byte == ';') {
    if (pending_.size() <= kMaxSequence) pending_ += static_cast<char>(byte);
    return;
  }
  if (byte < 0x40 || byte > 0x7E) return abandon(byte);
  std::vector<int> numbers;
  bool valid = pending_.size() <= kMaxSequence && parseParameters(pending_, numbers);
  // Some terminals put the modifier right after "ESC O" ("ESC O 5 P"), others after a 1.
  int modifier = numbers.size() >= 2 ? parameterOr(numbers, 1, 1) : parameterOr(numbers, 0, 1);
  reset();
  if (!valid) return;
  if (byte == 'M') return pushKey(KEY_ENTER);  // keypad Enter in application mode
  Key key = keyForFinal(byte);
  if (key != kNone) pushExtended(scanCodeFor(key, modifier));
}

void KeyDecoder::utf8(unsigned char byte) {
  const Utf8Sequence::Step step = character_.take(byte);
  if (step == Utf8Sequence::Step::NotAContinuation) return abandon(byte);
  if (step == Utf8Sequence::Step::More) return;
  reset();
  if (step == Utf8Sequence::Step::IllFormed) return;
  int cp437 = unicodeToCp437(character_.codePoint());
  if (cp437 >= 0x80) pushKey(cp437);
}

void KeyDecoder::abandon(unsigned char byte) {
  reset();
  ground(byte);
}

}  // namespace brivel

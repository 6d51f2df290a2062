// String: the library's text type.
//
// 8-bit characters ending with a zero byte, plus `room`, how many characters the String
// says its buffer can hold. Copies are deep. Joined texts hold at most MAX_JOINED_LENGTH
// characters and spans at most MAX_SPAN_LENGTH; both are built in the one static
// workBuffer, which holds the last join or span.
//
// Cost: the length is kept, not counted, and texts of up to LOCAL_CAPACITY characters live
// inside the String itself, so only longer texts allocate; a new text that fits the
// current buffer reuses it. A span inside the text, a short substring and a String made
// from a short standard text are built inline, without a call. `room` keeps its own
// rules whatever the storage: a new text longer than `room` sets it to the text's length,
// a shorter or equal one leaves it as it was. Operations that only read a String argument
// take it by const reference.
//
// With the standard library: a String converts to and from std::string and
// std::string_view, has c_str(), size(), length(), empty(), a read-only operator[] and
// begin()/end(), joins with +, += and a char, compares with ==, != and < (byte order, so
// std::sort, std::map and std::set work), has a std::hash and is read by operator>> like a
// std::string, a line at a time by getline (std::getline too). A join with a std::string
// on either side is a std::string, the whole of both (the 256-character cut is String's
// own); every other join is a String and keeps the cut, whichever side the String is on.
// == and != keep their 16-bit results (1 or 0, and the signed byte difference); <, >, <=
// and >= give bool.
//
// Choices where the text would not fit:
//  - a join whose left text is longer than 256 characters yields its first 256;
//  - spanChars with `from` outside 0..length, or with to < from - 1, yields the empty text;
//  - texts longer than 32767 characters keep `room` at 32767 (buffers are still sized to
//    the text, so nothing is read or written outside them);
//  - a null text pointer, given to any operation, stands for the empty text;
//  - a std::string or std::string_view holding a zero byte gives the text before it;
//  - operator[] outside 0..size() reads as '\0';
//  - the right text of a join may be a span (or its tail) in workBuffer itself.
//
// printf("%s", s) with a String cannot work (the String, not its characters, would be
// passed): write s.c_str(). With GCC, including this header turns on -Wformat as a
// warning, so that mistake is reported even without -Wall; define
// BRIVEL_NO_FORMAT_WARNING before the include to leave the warning settings alone.
// Clang rejects the call outright.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#if defined(__GNUC__) && !defined(__clang__) && !defined(BRIVEL_NO_FORMAT_WARNING)
#pragma GCC diagnostic warning "-Wformat"
#endif

namespace brivel {

// The most characters a joined text holds.
constexpr std::int16_t MAX_JOINED_LENGTH = 256;
// The most characters a cut piece holds.
constexpr std::int16_t MAX_SPAN_LENGTH = 257;

// The library's text: 8-bit characters, copied deeply.
class String {
 public:
  // The longest text kept inside the String without a heap buffer.
  static constexpr std::size_t LOCAL_CAPACITY = 23;

  // The empty text; `room` 0.
  String() : text(local_), room(0), length_(0) { local_[0] = '\0'; }
  // A copy of a zero-terminated text; `room` is its length.
  String(const char* text)  // NOLINT(google-explicit-constructor): texts convert freely
      : String(text ? text : "", text ? std::strlen(text) : 0) {}
  // A copy of the characters of a standard string, up to a zero byte if one is in it.
  String(const std::string& text)  // NOLINT(google-explicit-constructor)
      : String(text.data(), countBeforeZero(text.data(), text.size())) {}
  // A copy of the viewed characters, up to a zero byte if one is in them.
  String(std::string_view text)  // NOLINT(google-explicit-constructor)
      : String(text.data(), countBeforeZero(text.data(), text.size())) {}
  // A deep copy; `room` is the length of the copied text.
  String(const String& other);
  // Takes other's buffer; `room` is the length of the text, as for a copy. other is left
  // empty.
  String(String&& other) noexcept;
  // Releases the buffer.
  ~String() {
    if (!isLocal()) delete[] text;
  }

  // The characters, for reading. Valid until this String gets a longer text or dies.
  const char* chars() const { return text; }
  // The characters, as std::string::c_str() gives them.
  const char* c_str() const { return text; }
  // The characters, as std::string::data() gives them.
  const char* data() const { return text; }
  // The count of characters before the terminator, kept rather than counted.
  std::size_t size() const { return length_; }
  // The count of characters, as size().
  std::size_t length() const { return length_; }
  // True for the text of no characters.
  bool empty() const { return length_ == 0; }
  // The character at index, for reading; '\0' at size() and beyond.
  char operator[](std::size_t index) const { return index < length_ ? text[index] : '\0'; }
  // The first character, for range-for and the standard algorithms.
  const char* begin() const { return text; }
  // Just past the last character.
  const char* end() const { return text + length_; }
  // The text as a standard string.
  operator std::string() const { return std::string(text, length_); }  // NOLINT
  // A view of the text, valid as long as chars() is.
  operator std::string_view() const { return std::string_view(text, length_); }  // NOLINT

  // The characters at indices from..to, both included, in workBuffer. Valid until the
  // next join or span: copy it at once.
  const char* spanChars(std::int16_t from, std::int16_t to) const {
    // A span wholly inside the text, the common case, is copied without a call; the
    // rest (cut, padded or empty spans) is spanInWorkBuffer's.
    if (from >= 0 && from <= to && static_cast<std::size_t>(to) < length_ &&
        to - from < MAX_SPAN_LENGTH) {
      const std::size_t count = static_cast<std::size_t>(to - from) + 1;
      std::memcpy(workBuffer, text + from, count);
      workBuffer[count] = '\0';
    } else {
      spanInWorkBuffer(from, to);
    }
    return workBuffer;
  }

  // This text followed by right, at most MAX_JOINED_LENGTH characters.
  String operator+(const char* right) const;
  String operator+(const String& right) const;
  // A std::string on the right makes the join a std::string: the whole of both, no cut.
  std::string operator+(const std::string& right) const;
  String operator+(std::string_view right) const;
  String operator+(char right) const;
  // Replaces this text by this text followed by right, at most MAX_JOINED_LENGTH
  // characters, as `s = s + right` does (room included), but in place: workBuffer is left
  // alone, and a heap buffer grows by doubling, so appending one character at a time
  // costs no copy of the text each time.
  String& operator+=(const char* right);
  String& operator+=(const String& right);
  String& operator+=(const std::string& right);
  String& operator+=(std::string_view right);
  String& operator+=(char right) {
    // The common case, a character that still fits, without a call.
    if (right == '\0' || length_ >= capacity() || length_ >= 256) return appendChar(right);
    text[length_++] = right;
    text[length_] = '\0';
    if (static_cast<std::size_t>(room) < length_) room = static_cast<std::int16_t>(length_);
    return *this;
  }

  // Stores the text; reuses the buffer when it fits in `room` (which is then left as it
  // was), else `room` becomes the text's length. Yields this String, so a = b = c works.
  String& operator=(const char* source);
  String& operator=(const String& source);
  String& operator=(String&& source) noexcept;
  String& operator=(const std::string& source);
  String& operator=(std::string_view source);

  // 1 when both texts are equal byte for byte, else 0.
  std::int16_t operator==(const char* other) const;
  std::int16_t operator==(const String& other) const;
  std::int16_t operator==(const std::string& other) const;
  std::int16_t operator==(std::string_view other) const;
  // 0 when equal, else the first differing byte of this text minus the other's (both
  // as 0..255; the end of a text counts as 0): negative when this text sorts first.
  std::int16_t operator!=(const char* other) const;
  std::int16_t operator!=(const String& other) const;
  std::int16_t operator!=(const std::string& other) const;
  std::int16_t operator!=(std::string_view other) const;
  // Equality ignoring the case of 'a'..'z': 1 when equal so, else 0.
  std::int16_t sameText(const char* other) const;
  std::int16_t sameText(const String& other) const;
  // Order ignoring the case of 'a'..'z', which compare as 'A'..'Z': 0 when equal so,
  // negative when this text sorts first, positive when it sorts after. Bytes count as
  // 0..255, so the six characters between 'Z' and 'a' ('[' .. '`') sort after every
  // letter: compareText of "_" with "a" is positive.
  std::int16_t compareText(const char* other) const;
  std::int16_t compareText(const String& other) const;

  // The one character at index, or the empty String outside the text.
  String charAt(std::int16_t index) const;

  // The fields, in this order. Read them; only String's own operations write them.
  char* text;
  std::int16_t room;

  // Where joins and spans are built: 257 characters and a terminator.
  static char workBuffer[MAX_SPAN_LENGTH + 1];

 private:
  friend String operator+(const char* left, const String& right);
  friend String operator+(std::string_view left, const String& right);
  // Inline, below the class, so that a walk over a text one substring at a time makes
  // no call per character.
  friend inline String substring(const String& s, std::int16_t from, std::int16_t to);
  friend String substringFrom(const String& s, std::int16_t pos);
  // From characters whose count is known (no zero byte among them).
  String(const char* source, std::size_t length) : room(roomFor(length)), length_(length) {
    if (length <= LOCAL_CAPACITY) {
      text = local_;
      copyShort(local_, source, length);
    } else {
      allocateOnHeap(length);
      std::memcpy(text, source, length);
    }
    text[length] = '\0';
  }
  // Copies count (at most LOCAL_CAPACITY) characters by a few overlapping word moves,
  // all read before any is written. A memcpy whose count the compiler knows to be this
  // small is expanded into a string instruction that costs more than the copy.
  static void copyShort(char* to, const char* from, std::size_t count) {
    if (count >= 8) {
      const std::uint64_t first = word64(from), middle = count > 16 ? word64(from + 8) : 0;
      const std::uint64_t last = word64(from + count - 8);
      std::memcpy(to, &first, 8);
      if (count > 16) std::memcpy(to + 8, &middle, 8);
      std::memcpy(to + count - 8, &last, 8);
    } else if (count >= 4) {
      const std::uint32_t first = word32(from), last = word32(from + count - 4);
      std::memcpy(to, &first, 4);
      std::memcpy(to + count - 4, &last, 4);
    } else if (count > 0) {
      // Indices 0, count / 2 and count - 1 cover one, two or three characters.
      const char first = from[0], middle = from[count / 2], last = from[count - 1];
      to[0] = first;
      to[count / 2] = middle;
      to[count - 1] = last;
    }
  }
  static std::int16_t roomFor(std::size_t length) {
    return static_cast<std::int16_t>(length > 32767 ? 32767 : length);
  }
  // The span of spanChars, built in workBuffer; yields its count of characters.
  std::size_t spanInWorkBuffer(std::int16_t from, std::int16_t to) const;
  // The count of characters before the first zero byte among size, all of them when
  // there is none. Texts of a few words are checked a word at a time without a call.
  static std::size_t countBeforeZero(const char* data, std::size_t size) {
    if (size <= kWordScanned && !hasZeroByte(data, size)) return size;
    return zeroScanned(data, size);
  }
  static constexpr std::size_t kWordScanned = 32;
  // Whether one of size (at most kWordScanned) bytes is zero. The words read overlap
  // rather than run past the end.
  static bool hasZeroByte(const char* data, std::size_t size) {
    if (size >= 8) {
      for (std::size_t at = 0; at + 8 < size; at += 8) {
        if (zeroInWord(word64(data + at))) return true;
      }
      return zeroInWord(word64(data + size - 8));
    }
    if (size >= 4) {
      return zeroInWord(word32(data) | std::uint64_t{word32(data + size - 4)} << 32);
    }
    for (std::size_t at = 0; at < size; ++at) {
      if (data[at] == '\0') return true;
    }
    return false;
  }
  static std::uint64_t word64(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  static std::uint32_t word32(const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  // True when a byte of word is zero. Exact: without a zero byte no byte borrows, and
  // for a byte b of 1..255, (b - 1) & ~b never has its top bit set.
  static bool zeroInWord(std::uint64_t word) {
    return ((word - 0x0101010101010101u) & ~word & 0x8080808080808080u) != 0;
  }
  // countBeforeZero by memchr.
  static std::size_t zeroScanned(const char* data, std::size_t size);
  // A String of the first length characters of workBuffer.
  static String fromWorkBuffer(std::size_t length) { return String(workBuffer, length); }
  bool isLocal() const { return text == local_; }
  std::size_t capacity() const { return isLocal() ? LOCAL_CAPACITY : heapCapacity_; }
  // Copies length characters (no zero byte among them) in, keeping the room rules.
  void assign(const char* source, std::size_t length);
  // Makes text a heap buffer for length characters.
  void allocateOnHeap(std::size_t length);
  // Appends right's length characters in place, cut at 256 as a join is.
  void appendCut(const char* right, std::size_t rightLength);
  String& appendChar(char right);
  // This text followed by right's length characters, built in workBuffer and cut to 256.
  std::size_t joinInWorkBuffer(const char* right, std::size_t rightLength) const;

  // The count of characters before the terminator.
  std::size_t length_;
  union {
    // The text itself while it has at most LOCAL_CAPACITY characters.
    char local_[LOCAL_CAPACITY + 1];
    // The characters the heap buffer holds, once the text lives there.
    std::size_t heapCapacity_;
  };
};

// Inline: a test against a text is mostly one short strcmp.
inline std::int16_t String::operator==(const char* other) const {
  return std::strcmp(text, other ? other : "") == 0 ? 1 : 0;
}

// Joins with the String on the right: the left text followed by right, at most
// MAX_JOINED_LENGTH characters ("Question " + intToString(i)).
String operator+(const char* left, const String& right);
// A std::string on the left makes the join a std::string: the whole of both, no cut.
std::string operator+(const std::string& left, const String& right);
String operator+(std::string_view left, const String& right);
String operator+(char left, const String& right);
// Comparisons with the String on the right, with the meanings of the member forms.
std::int16_t operator==(const char* left, const String& right);
std::int16_t operator==(const std::string& left, const String& right);
std::int16_t operator==(std::string_view left, const String& right);
std::int16_t operator!=(const char* left, const String& right);
std::int16_t operator!=(const std::string& left, const String& right);
std::int16_t operator!=(std::string_view left, const String& right);
// Byte order (bytes as 0..255, a text before its longer continuations), as std::string's.
bool operator<(const String& left, const String& right);
bool operator>(const String& left, const String& right);
bool operator<=(const String& left, const String& right);
bool operator>=(const String& left, const String& right);

// Writes the characters of s to the stream; width and fill apply as to any text.
std::ostream& operator<<(std::ostream& out, const String& s);
// Reads one word as a std::string does (leading white space skipped) and stores it in s
// by assignment.
std::istream& operator>>(std::istream& in, String& s);
// Reads up to the delimiter as std::getline does (the delimiter read and dropped) and
// stores the line in s by assignment; s stays as it was when nothing could be read.
// std::getline(std::cin, s) finds it too (end of this header); a line longer than 32767 characters
// is kept whole, as any assignment keeps it.
std::istream& getline(std::istream& in, String& s, char delimiter = '\n');

// The characters at positions from..to of s (string_utils.h says what it gives). Defined
// here, beside the class it is a friend of, so that a program that includes only this
// header finds its body too.
inline String substring(const String& s, std::int16_t from, std::int16_t to) {
  // A piece wholly inside the text and short enough to live inside its String, the
  // common case, is built without a call: spanChars copies it into workBuffer, and the
  // result copies it from there knowing its count.
  if (from >= 0 && from <= to && static_cast<std::size_t>(to) < s.size() &&
      static_cast<std::size_t>(to - from) < String::LOCAL_CAPACITY) {
    return String(s.spanChars(from, to), static_cast<std::size_t>(to - from) + 1);
  }
  // spanChars answers every other position (from < 0, from at or past the end,
  // to < from) with the empty text, measuring only the text up to `from`.
  return String::fromWorkBuffer(s.spanInWorkBuffer(from, to));
}

}  // namespace brivel

namespace std {
// std::getline(std::cin, s) with a String: std::getline's own forms take only a
// std::string, and a qualified call finds no overload outside namespace std, so
// brivel::getline is named here as well (the same function: an unqualified call, which
// finds it both ways, is not ambiguous).
using brivel::getline;

// Hashes the characters, as std::hash of the same std::string_view.
template <>
struct hash<brivel::String> {
  // The hash of the characters.
  std::size_t operator()(const brivel::String& s) const noexcept {
    return std::hash<std::string_view>()(std::string_view(s));
  }
};
}  // namespace std

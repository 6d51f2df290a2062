// String: the library's text type.
//
// A heap buffer of 8-bit characters ending with a zero byte, plus `room`, how many
// characters that buffer can hold. Copies are deep; operations take and return String by
// value. Joined texts hold at most MAX_JOINED_LENGTH characters and spans at most
// MAX_SPAN_LENGTH; both are built in the one static workBuffer, so a join costs one
// allocation (its result) and a span none. A form that takes a String by value gets the
// caller's copy of it, which is one more allocation when the argument is not a temporary.
//
// Choices where the text would not fit:
//  - a join whose left text is longer than 256 characters yields its first 256;
//  - spanChars with `from` outside 0..length, or with to < from - 1, yields the empty text;
//  - texts longer than 32767 characters keep `room` at 32767 (buffers are still sized to
//    the text, so nothing is read or written outside them);
//  - a null text pointer, given to any operation, stands for the empty text;
//  - the right text of a join may be a span (or its tail) in workBuffer itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace brivel {

// The most characters a joined text holds.
constexpr std::int16_t MAX_JOINED_LENGTH = 256;
// The most characters a cut piece holds.
constexpr std::int16_t MAX_SPAN_LENGTH = 257;

// The library's text: 8-bit characters in a heap buffer of its own, copied deeply.
class String {
 public:
  // The empty text.
  String();
  // A copy of a zero-terminated text.
  String(const char* text);  // NOLINT(google-explicit-constructor): texts convert freely
  // A deep copy.
  String(const String& other);
  // Releases the buffer.
  ~String();

  // The characters, for reading. Valid until this String gets a longer text or dies.
  const char* chars() const { return text; }
  // The characters at indices from..to, both included, in workBuffer. Valid until the
  // next join or span: copy it at once.
  const char* spanChars(std::int16_t from, std::int16_t to) const;

  // This text followed by right, at most MAX_JOINED_LENGTH characters.
  String operator+(const char* right) const;
  // This text followed by right, at most MAX_JOINED_LENGTH characters.
  String operator+(String right) const;

  // Assignment yields nothing and cannot be chained; it reuses the buffer when the new
  // text fits in `room`.
  void operator=(const char* source);
  void operator=(String source);

  // 1 when both texts are equal byte for byte, else 0.
  std::int16_t operator==(const char* other) const;
  // 1 when both texts are equal byte for byte, else 0.
  std::int16_t operator==(String other) const;
  // 0 when equal, else the first differing byte of this text minus the other's (both
  // as 0..255; the terminator counts as 0).
  std::int16_t operator!=(const char* other) const;
  std::int16_t operator!=(String other) const;
  // Equality and order ignoring the case of 'a'..'z'.
  std::int16_t sameText(const char* other) const;
  std::int16_t sameText(String other) const;
  std::int16_t compareText(const char* other) const;
  std::int16_t compareText(String other) const;

  // The one character at index, or the empty String outside the text.
  String charAt(std::int16_t index) const;

  // The fields, in this order. Read them; only String's own operations write them.
  char* text;
  std::int16_t room;

  // Where joins and spans are built: 257 characters and a terminator.
  static char workBuffer[MAX_SPAN_LENGTH + 1];

 private:
  // From a text whose length is already known: what a join builds its result with.
  String(const char* source, std::size_t length);
};

// Writes the characters of s to the stream.
std::ostream& operator<<(std::ostream& out, String s);

}  // namespace brivel

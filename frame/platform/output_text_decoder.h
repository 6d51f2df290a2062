// Tells UTF-8 text from code page 437 bytes in what a program writes (the rule is stated
// in <brivel/frame/platform/text_encoding.h>): runs of bytes above 127 are held until they end, then given on as
// UTF-8 characters when the whole run is valid UTF-8 of printable characters, or else as
// CP437 bytes. A run is held for at most kLongestHeldRun bytes: a longer one is given on as
// characters from there, which decides it as UTF-8, so a byte breaking it later turns only
// the broken character's bytes and the rest of the run into CP437. Bytes below 128 are
// given on as they come.
//
// The decoder is pure: the caller passes a sink, and calls settle before anything that
// must see every byte written so far placed (a cursor query, a move, a key read, a wait).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frame/platform/utf8_sequence.h"

namespace brivel {

// Where decoded output goes.
class OutputTextSink {
 public:
  virtual ~OutputTextSink() = default;
  // Bytes shown as code page 437 characters (control bytes included).
  virtual void cp437(const char* bytes, std::size_t size) = 0;
  // One UTF-8 character, its bytes and the cells it takes (0, 1 or 2).
  virtual void character(char32_t codePoint, std::string_view utf8, int cells) = 0;
};

namespace output_text {

template <typename Word>
Word readWord(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether size bytes are all ASCII: the OR of them, read a word (or half, or quarter word)
// at a time, has no high bit. Short data, the most common, is read as two overlapping
// parts rather than byte by byte.
inline bool allAscii(const char* data, std::size_t size) {
  if (size >= 8) {
    std::uint64_t seen = 0;
    std::size_t at = 0;
    for (; size - at >= 8; at += 8) seen |= readWord<std::uint64_t>(data + at);
    if (at < size) seen |= readWord<std::uint64_t>(data + size - 8);
    return (seen & 0x8080808080808080u) == 0;
  }
  if (size >= 4) return ((readWord<std::uint32_t>(data) | readWord<std::uint32_t>(data + size - 4)) & 0x80808080u) == 0;
  if (size >= 2) return ((readWord<std::uint16_t>(data) | readWord<std::uint16_t>(data + size - 2)) & 0x8080u) == 0;
  return size == 0 || static_cast<unsigned char>(data[0]) < 0x80;
}

}  // namespace output_text

class OutputTextDecoder {
 public:
  // A valid run this long is given on without waiting for its end.
  static constexpr std::size_t kLongestHeldRun = 256;

  // The usual write, ASCII only with no run held, is one span, and it ends a CP437 run:
  // inline, so that the caller's call of the sink may be direct.
  void feed(const char* data, std::size_t size, OutputTextSink& sink) {
    if (size > 0 && run_.empty() && output_text::allAscii(data, size)) {
      invalidRun_ = false;
      return sink.cp437(data, size);
    }
    feedMixed(data, size, sink);
  }
  // A write known to be ASCII, with no run held: the usual write's span, without the test.
  void feedAscii(const char* data, std::size_t size, OutputTextSink& sink) {
    invalidRun_ = false;
    sink.cp437(data, size);
  }
  // Ends the run held (if any): it is given on now.
  void settle(OutputTextSink& sink);
  bool holding() const { return !run_.empty(); }

 private:
  void feedMixed(const char* data, std::size_t size, OutputTextSink& sink);
  bool takeIntoRun(unsigned char byte);
  std::size_t giveCharacters(OutputTextSink& sink);
  void giveRunAsCharacters(OutputTextSink& sink);
  void giveBrokenRun(OutputTextSink& sink);
  void reset();

  // A whole character of the held run, decoded and measured once, as it was taken.
  struct HeldCharacter {
    char32_t codePoint;
    std::uint8_t length;  // its bytes in run_
    std::int8_t cells;
  };

  std::string run_;          // the held bytes of a run still valid so far
  std::vector<HeldCharacter> characters_;  // the whole characters among them
  bool invalidRun_ = false;  // the current run is not UTF-8: its bytes go on as CP437 at once
  bool judgedUtf8_ = false;  // part of the current run went on as characters (a long run)
  Utf8Sequence character_;   // the character being taken
};

// The cells a code point takes on a terminal, by wcwidth's rules from the library's own
// table (character_width.cpp): 0 for combining marks and format characters (but the soft
// hyphen), 2 for East Asian Wide and Fullwidth characters, -1 for the controls (C0, DEL,
// C1), which are not shown as characters; 1 for every other, unassigned ones included, so
// that text with characters newer than any table still shows as its characters.
int characterCells(char32_t codePoint);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& text, char32_t codePoint);

}  // namespace brivel

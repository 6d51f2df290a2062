// Tells UTF-8 text from code page 437 bytes in what a program writes (the rule is stated
// in <brivel/frame/platform/text_encoding.h>): runs of bytes above 127 are held until they end, then given on as
// UTF-8 characters when the whole run is valid UTF-8 of printable characters, or else as
// CP437 bytes. Bytes below 128 are given on as they come, in spans.
//
// The decoder is pure: the caller passes a sink, and calls settle before anything that
// must see every byte written so far placed (a cursor query, a move, a key read, a wait).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

class OutputTextDecoder {
 public:
  // A valid run this long is given on without waiting for its end.
  static constexpr std::size_t kLongestHeldRun = 256;

  void feed(const char* data, std::size_t size, OutputTextSink& sink);
  // Ends the run held (if any): it is given on now.
  void settle(OutputTextSink& sink);
  bool holding() const { return !run_.empty(); }

 private:
  void feedMixed(const char* data, std::size_t size, OutputTextSink& sink);
  bool takeIntoRun(unsigned char byte);
  void giveRunAsCharacters(OutputTextSink& sink);
  void reset();

  std::string run_;          // the held bytes of a run still valid so far
  bool invalidRun_ = false;  // the current run is not UTF-8: its bytes go on as CP437 at once
  int continuations_ = 0;    // continuation bytes the last character still needs
  char32_t codePoint_ = 0;
  char32_t smallest_ = 0;    // the smallest code point its length may encode
};

// The cells a code point takes on a terminal (the C library's wcwidth in a UTF-8 locale):
// 0, 1 or 2, or -1 for a character that is not printable (C1 controls, unassigned).
int characterCells(char32_t codePoint);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& text, char32_t codePoint);

}  // namespace brivel

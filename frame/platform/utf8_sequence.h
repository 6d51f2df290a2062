// One UTF-8 character read a byte at a time, as the key decoder reads typed characters and
// the output decoder reads written ones: start with the lead byte, then take each
// continuation byte until the character is done. Well-formed means what the Unicode
// standard allows: no overlong form, nothing above U+10FFFF, no surrogate.
#pragma once

#include <cstdint>

namespace brivel {

class Utf8Sequence {
 public:
  enum class Step {
    More,              // the character needs more continuation bytes
    Done,              // the character is whole and well-formed: codePoint()
    NotAContinuation,  // the byte does not continue a character (nothing was taken)
    IllFormed,         // the character is whole but overlong, too large or a surrogate
  };

  // Begins a character; false for a byte that starts none (a continuation byte, C0, C1,
  // F5..FF; ASCII is a character of its own and not asked here).
  bool start(unsigned char lead) {
    if (lead < 0xC2 || lead > 0xF4) return false;
    left_ = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    length_ = left_ + 1;
    smallest_ = left_ == 1 ? 0x80 : left_ == 2 ? 0x800 : 0x10000;
    codePoint_ = lead & (0x3F >> left_);
    return true;
  }

  Step take(unsigned char byte) {
    if ((byte & 0xC0) != 0x80) return Step::NotAContinuation;
    codePoint_ = codePoint_ << 6 | (byte & 0x3F);
    if (--left_ > 0) return Step::More;
    const bool surrogate = codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF;
    return codePoint_ >= smallest_ && codePoint_ <= 0x10FFFF && !surrogate ? Step::Done : Step::IllFormed;
  }

  // Whether a character was started and still needs bytes.
  bool inside() const { return left_ > 0; }
  // Forgets a character begun.
  void clear() { left_ = 0; }
  char32_t codePoint() const { return codePoint_; }
  // The bytes of the character, its lead byte included.
  int length() const { return length_; }

 private:
  char32_t codePoint_ = 0;
  char32_t smallest_ = 0;  // the smallest code point its length may encode
  int left_ = 0;           // continuation bytes still needed
  int length_ = 0;
};

}  // namespace brivel

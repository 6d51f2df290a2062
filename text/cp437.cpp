// The lookups between code page 437 and Unicode, over the tables generated at build time.
#include <brivel/text/cp437.h>

#include <algorithm>
#include <array>

namespace brivel {
namespace {

struct Utf8Form {
  unsigned char size;
  char bytes[4];
};

struct ByCodePoint {
  char32_t codePoint;
  unsigned char byte;
};

// kUnicode, kUtf8 and kUpperHalf, written at build time by text/cp437/make_cp437_table.
#include "cp437_table.inc"

}  // namespace

char32_t cp437ToUnicode(unsigned char byte) { return kUnicode[byte]; }

std::string_view cp437Utf8View(unsigned char byte) { return {kUtf8[byte].bytes, kUtf8[byte].size}; }

const std::string& cp437ToUtf8(unsigned char byte) {
  // Never destroyed: output may still be shown while static objects are destroyed.
  static const auto* forms = [] {
    auto* made = new std::array<std::string, 256>;
    for (int b = 0; b < 256; ++b) (*made)[b] = std::string(cp437Utf8View(static_cast<unsigned char>(b)));
    return made;
  }();
  return (*forms)[byte];
}

int unicodeToCp437(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  const ByCodePoint* end = std::end(kUpperHalf);
  const ByCodePoint* found = std::lower_bound(
      std::begin(kUpperHalf), end, codePoint, [](const ByCodePoint& entry, char32_t c) { return entry.codePoint < c; });
  return found != end && found->codePoint == codePoint ? found->byte : -1;
}

}  // namespace brivel

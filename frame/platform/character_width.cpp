// The cells a character takes, from a table of the library's own (character_widths.inc,
// generated at build time from the Unicode Character Database that the build machine
// ships, by generate_character_widths.py): the same widths on every C library, whatever
// its locales know, and for characters newer than its tables.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "frame/platform/output_text_decoder.h"

namespace brivel {
namespace {

struct WidthRange {
  char32_t first;
  char32_t last;
  std::int8_t cells;
};

// The ranges of width 0 and 2, in order; every other code point takes one cell.
constexpr WidthRange kWidths[] = {
#include "character_widths.inc"
};

// The first range of no width: below it, from U+00A0 on, every character takes one cell.
constexpr char32_t kFirstOtherWidth = kWidths[0].first;

}  // namespace

int characterCells(char32_t codePoint) {
  if (codePoint < 0xA0) return codePoint >= 0x20 && codePoint < 0x7F ? 1 : -1;
  if (codePoint < kFirstOtherWidth) return 1;
  const WidthRange* after = std::upper_bound(std::begin(kWidths), std::end(kWidths), codePoint,
                                             [](char32_t point, const WidthRange& range) { return point < range.first; });
  if (after == std::begin(kWidths)) return 1;
  const WidthRange& range = *std::prev(after);
  return codePoint <= range.last ? range.cells : 1;
}

}  // namespace brivel

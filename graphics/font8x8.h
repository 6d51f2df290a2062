// The CP437 character set as 8x8 glyphs, generated at build time from console fonts: the
// font of the BGI's default text style. Each glyph is 8 rows from the top; bit 7 of a row
// is its leftmost pixel.
#pragma once

namespace brivel {

extern const unsigned char FONT_8X8[256][8];

}  // namespace brivel

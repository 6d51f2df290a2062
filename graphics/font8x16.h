// The CP437 character set as 8x16 glyphs, generated at build time from a console font.
// Each glyph is 16 rows from the top; bit 7 of a row is its leftmost pixel.
#pragma once

namespace brivel {

extern const unsigned char FONT_8X16[256][16];

}  // namespace brivel

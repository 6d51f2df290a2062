/*
 * Translates between CP437 bytes and Unicode through tables built once, on the first lookup that
 * needs them. Byte to character covers all 256 values, both as a code point and as ready UTF-8.
 * The way back searches a map holding only the upper half, since code points below 0x80 are
 * answered directly.
 */
#include "frame/cp437.h"

#include <iconv.h>

#include <array>
#include <unordered_map>

namespace brivel {
namespace {

// iconv knows the upper half of the code page; the low control range shows glyphs on the
// PC screen that iconv maps to control codes, so those come from this table.
constexpr char32_t kLowGlyphs[32] = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Opens a converter for each byte, which is bearable because it runs only while the tables are
// built. Any iconv failure yields '?', so a table entry always exists.
char32_t upperHalfFromIconv(unsigned char byte) {
  iconv_t converter = iconv_open("UTF-32LE", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return U'?';
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[4] = {0, 0, 0, 0};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = 1, outLeft = 4;
  size_t done = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  if (done == static_cast<size_t>(-1)) return U'?';
  // The target names its byte order, so iconv writes no byte order mark and the low byte comes
  // first: C7 00 00 00 gives U+00C7.
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

// For example, U+263A takes the three-byte branch and becomes E2 98 BA.
std::string encodeUtf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

struct Tables {
  std::array<char32_t, 256> unicode{};
  std::array<std::string, 256> utf8;
  std::unordered_map<char32_t, int> reverse;

  Tables() {
    for (int b = 0; b < 256; ++b) {
      char32_t c = b < 32 ? kLowGlyphs[b] : b == 127 ? U'\u2302' : b < 128 ? char32_t(b)
                                                                            : upperHalfFromIconv(b);
      unicode[b] = c;
      utf8[b] = encodeUtf8(c);
      // emplace keeps the first byte if two share a character. Low glyphs are left out, so U+263A
      // has no way back although byte 1 shows it.
      if (b >= 128) reverse.emplace(c, b);
    }
  }
};

const Tables& tables() {
  static const Tables instance;
  return instance;
}

}  // namespace

char32_t cp437ToUnicode(unsigned char byte) { return tables().unicode[byte]; }

const std::string& cp437ToUtf8(unsigned char byte) { return tables().utf8[byte]; }

// Returns -1 when no byte is found; control codes below 32 come back as themselves.
int unicodeToCp437(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  const auto& reverse = tables().reverse;
  auto found = reverse.find(codePoint);
  return found == reverse.end() ? -1 : found->second;
}

}  // namespace brivel

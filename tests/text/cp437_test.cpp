// The code page 437 tables compiled into the library: the upper half as iconv converts it
// here, the PC's glyphs in the control range, and the ways back.
#include <brivel/text/cp437.h>

#include <iconv.h>

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(Cp437Test, TheUpperHalfIsIconvsCp437) {
  iconv_t converter = iconv_open("UTF-32LE", "CP437");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
  for (int byte = 128; byte < 256; ++byte) {
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {0, 0, 0, 0};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = 4;
    ASSERT_NE(iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << byte;
    char32_t expected = out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24;
    EXPECT_EQ(cp437ToUnicode(static_cast<unsigned char>(byte)), expected) << byte;
  }
  iconv_close(converter);
}

TEST(Cp437Test, BytesAndTheirCharacters) {
  struct Case {
    unsigned char byte;
    char32_t codePoint;
    const char* utf8;
  };
  const Case cases[] = {
      {0, U' ', " "},           {1, U'\u263A', "\xe2\x98\xba"}, {13, U'\u266A', "\xe2\x99\xaa"},
      {'A', U'A', "A"},         {127, U'\u2302', "\xe2\x8c\x82"}, {0x80, U'\u00C7', "\xc3\x87"},
      {0xC0, U'\u2514', "\xe2\x94\x94"}, {0xE1, U'\u00DF', "\xc3\x9f"}, {0xFF, U'\u00A0', "\xc2\xa0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(cp437ToUnicode(c.byte), c.codePoint);
    EXPECT_EQ(cp437ToUtf8(c.byte), c.utf8);
    EXPECT_EQ(cp437Utf8View(c.byte), c.utf8);
  }
}

TEST(Cp437Test, EveryCharacterOfTheCodePageLeadsBackToItsByte) {
  for (int byte = 0; byte < 256; ++byte) {
    char32_t codePoint = cp437ToUnicode(static_cast<unsigned char>(byte));
    // The control range shows glyphs but reads back as the control codes themselves.
    if (byte < 128) {
      EXPECT_EQ(unicodeToCp437(static_cast<char32_t>(byte)), byte);
    } else {
      EXPECT_EQ(unicodeToCp437(codePoint), byte) << byte;
    }
  }
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);  // the euro sign is not in the code page
  EXPECT_EQ(unicodeToCp437(U'\U0001F600'), -1);
}

}  // namespace
}  // namespace brivel

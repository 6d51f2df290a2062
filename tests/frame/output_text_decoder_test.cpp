#include "frame/platform/output_text_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace brivel {
namespace {

// What the decoder gave, written out: code page 437 bytes as they came (spans joined, since
// how they are cut is the decoder's business), each character as <U+XXXX/cells>.
class RecordingSink : public OutputTextSink {
 public:
  // The parameter hides the member of the same name, so CP437 bytes reach text only and the member
  // collects nothing but decoded characters.
  void cp437(const char* bytes, std::size_t size) override { text.append(bytes, size); }
  void character(char32_t codePoint, std::string_view utf8, int cells) override {
    char name[32];
    // At least four hex digits are written, so 0xE9 shows as 00E9 while 0x1F600 keeps its five.
    std::snprintf(name, sizeof name, "<U+%04X/%d>", static_cast<unsigned>(codePoint), cells);
    text += name;
    bytes += std::string(utf8);
  }
  std::string text;
  std::string bytes;  // the UTF-8 bytes given with the characters, in order
};

// Feeds each piece as a write of its own, then ends the output.
RecordingSink decode(const std::vector<std::string>& writes) {
  OutputTextDecoder decoder;
  RecordingSink sink;
  for (const std::string& piece : writes) decoder.feed(piece.data(), piece.size(), sink);
  // Without this a run at the very end, such as a lone E2 82, would stay held and be missing from
  // the text.
  decoder.settle(sink);
  return sink;
}

TEST(OutputTextDecoder, TellsUtf8FromCodePage437ByteRuns) {
  const struct {
    const char* what;
    std::vector<std::string> writes;
    std::string expected;
  } cases[] = {
      {"ASCII", {"plain text\n"}, "plain text\n"},
      {"2 bytes", {"Zo\xC3\xAB!"}, "Zo<U+00EB/1>!"},
      {"3 bytes", {"\xE2\x82\xAC" "5"}, "<U+20AC/1>5"},
      {"4 bytes, wide", {"a\xF0\x9F\x98\x80" "b"}, "a<U+1F600/2>b"},
      {"wide CJK", {"\xE6\x97\xA5\xE6\x9C\xAC"}, "<U+65E5/2><U+672C/2>"},
      {"combining accent, no cell", {"e\xCC\x81"}, "e<U+0301/0>"},
      {"box drawing in UTF-8", {"\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90"}, "<U+250C/1><U+2500/1><U+2510/1>"},
      {"degree sign", {"20\xC2\xB0" "C"}, "20<U+00B0/1>C"},
      {"CP437 box", {"\xDA\xC4\xBF"}, "\xDA\xC4\xBF"},
      {"CP437 double line", {"\xC9\xCD\xCD\xBB"}, "\xC9\xCD\xCD\xBB"},
      {"CP437 marker", {"\xC0\xC4\xC4[x]"}, "\xC0\xC4\xC4[x]"},
      {"overlong 2 bytes", {"\xC0\xAF" "."}, "\xC0\xAF."},
      {"overlong 3 bytes", {"\xE0\x80\xAF" "."}, "\xE0\x80\xAF."},
      {"overlong 4 bytes", {"\xF0\x80\x80\xAF" "."}, "\xF0\x80\x80\xAF."},
      {"surrogate", {"\xED\xA0\x80" "."}, "\xED\xA0\x80."},
      {"above U+10FFFF", {"\xF4\x90\x80\x80" "."}, "\xF4\x90\x80\x80."},
      {"lone continuation", {"\x80" "."}, "\x80."},
      {"C1 control is no character", {"\xC2\x85" "."}, "\xC2\x85."},
      {"truncated before ASCII", {"\xE2\x82" "x"}, "\xE2\x82x"},
      {"truncated at the end", {"\xE2\x82"}, "\xE2\x82"},
      {"valid then invalid in one run", {"\xC3\xA9\xB0" "."}, "\xC3\xA9\xB0."},
      {"runs apart are read apart", {"\xDA.\xC3\xA9"}, "\xDA.<U+00E9/1>"},
      {"split 2 bytes", {"Zo\xC3", "\xAB!"}, "Zo<U+00EB/1>!"},
      {"split 4 bytes", {"\xF0", "\x9F", "\x98", "\x80"}, "<U+1F600/2>"},
      {"split run turns invalid", {"\xC3\xA9", "\xDA"}, "\xC3\xA9\xDA"},
      {"split CP437 box", {"\xDA", "\xC4", "\xBF", "\n"}, "\xDA\xC4\xBF\n"},
      {"emoji newer than C libraries", {"\xF0\x9F\xAB\xA8!"}, "<U+1FAE8/2>!"},
      {"unassigned code point", {"\xCD\xB8\xF0\x9F\xAB\xB9."}, "<U+0378/1><U+1FAF9/1>."},
      {"private use", {"\xEE\x80\x80"}, "<U+E000/1>"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.writes).text, c.expected) << c.what;
}

// ASCII between runs is passed over a word at a time in a long write: wherever a byte
// above 127 stands in it, the write gives what its bytes give fed one by one.
TEST(OutputTextDecoder, ALongWriteGivesWhatItsBytesGiveOneByOne) {
  const char* const inserts[] = {"\xC3\xA9", "\xDA", "\xE2\x82", "\xF0\x9F\x98\x80", "\x80\xC4"};
  for (const char* insert : inserts) {
    // Stepping from 0 to 24 puts the insert at each offset within an 8-byte word, with whole words
    // of ASCII before it, after it or both.
    for (std::size_t at = 0; at <= 24; ++at) {
      std::string write = std::string(at, 'a') + insert + std::string(24 - at, 'b') + "\n";
      // The second copy starts after an odd stretch of bytes, so it meets other alignments and
      // shows that scanning resumes properly after a run.
      write += write;
      std::vector<std::string> bytes;
      for (char byte : write) bytes.push_back(std::string(1, byte));
      EXPECT_EQ(decode({write}).text, decode(bytes).text) << "at " << at;
    }
  }
}

TEST(OutputTextDecoder, GivesEachCharacterItsOwnBytes) {
  RecordingSink sink = decode({"Zo\xC3", "\xAB \xE2\x82\xAC", "5"});
  // The ASCII parts went to cp437 and are absent here, and the character split across two writes
  // comes with both its bytes.
  EXPECT_EQ(sink.bytes, "\xC3\xAB\xE2\x82\xAC");
}

TEST(OutputTextDecoder, HoldsARunUntilItEndsAndNoLongerThanItsLimit) {
  OutputTextDecoder decoder;
  RecordingSink sink;
  decoder.feed("\xC3\xA9", 2, sink);
  EXPECT_TRUE(decoder.holding());  // the next byte may still make the run CP437
  EXPECT_EQ(sink.text, "");
  decoder.settle(sink);
  EXPECT_FALSE(decoder.holding());
  EXPECT_EQ(sink.text, "<U+00E9/1>");

  std::string longRun;
  // Each pass adds two bytes, and no ASCII byte ever ends the run, so only the limit can release
  // it. The sink must then have every byte without a call to settle.
  for (std::size_t i = 0; i < OutputTextDecoder::kLongestHeldRun; ++i) longRun += "\xC3\xA9";
  RecordingSink longSink;
  decoder.feed(longRun.data(), longRun.size(), longSink);
  EXPECT_FALSE(decoder.holding());
  EXPECT_EQ(longSink.bytes, longRun);
}

// A run longer than the decoder holds is decided as UTF-8 by the part given on: a stray
// byte at its end, or a character cut there, is code page 437 alone.
TEST(OutputTextDecoder, ALongRunEndingInAStrayByteKeepsItsCharacters) {
  std::string characters;
  std::string shown;
  for (std::size_t i = 0; i < OutputTextDecoder::kLongestHeldRun; ++i) {
    characters += "\xC3\xA9";
    shown += "<U+00E9/1>";
  }
  const struct {
    const char* what;
    std::string tail;
    std::string shownTail;
  } cases[] = {
      {"stray continuation byte", "\x80.", "\x80."},
      {"byte UTF-8 never uses", "\xFF.", "\xFF."},
      {"cut character before ASCII", "\xE2\x82.", "\xE2\x82."},
      {"cut character at the end", "\xE2\x82", "\xE2\x82"},
      {"C1 control", "\xC2\x85.", "\xC2\x85."},
      {"then CP437 box bytes", "\xC3\xA9\xDA\xC4\xBF.", "<U+00E9/1>\xDA\xC4\xBF."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode({characters + c.tail}).text, shown + c.shownTail) << c.what;
    EXPECT_EQ(decode({characters, c.tail}).text, shown + c.shownTail) << c.what << ", written apart";
  }
}

// wcwidth's rules, from the library's own table: the same on every C library.
TEST(OutputTextDecoder, CharacterCellsFollowWcwidthsRules) {
  const struct {
    char32_t codePoint;
    int cells;
  } cases[] = {
      {U'A', 1},    {0x1F, -1},   {0x7F, -1},    {0x85, -1},    {0xA0, 1},     {0xAD, 1},  // soft hyphen
      {0xE9, 1},    {0x20AC, 1},  {0x0301, 0},   {0x20DD, 0},   {0x200B, 0},   {0xFEFF, 0},
      {0xE0001, 0}, {0x1160, 0},  {0xD7B0, 0},   {0x1100, 2},   {0x302A, 0},   {0x3000, 2},
      {0x65E5, 2},  {0xFF01, 2},  {0x1F600, 2},  {0x1FAE8, 2},  {0x20000, 2},  {0x0378, 1},
      {0xE000, 1},  {0xFFFD, 1},  {0x10FFFF, 1}, {0x0903, 1},  // a spacing mark (Mc)
  };
  for (const auto& c : cases)
    EXPECT_EQ(characterCells(c.codePoint), c.cells) << std::hex << static_cast<unsigned>(c.codePoint);
}

TEST(OutputTextDecoder, AppendUtf8WritesEachLength) {
  const struct {
    char32_t codePoint;
    const char* utf8;
  } cases[] = {{U'A', "A"}, {0xE9, "\xC3\xA9"}, {0x20AC, "\xE2\x82\xAC"}, {0x1F600, "\xF0\x9F\x98\x80"}};
  for (const auto& c : cases) {
    // The helper appends, so each case needs an empty string of its own.
    std::string text;
    appendUtf8(text, c.codePoint);
    EXPECT_EQ(text, c.utf8);
  }
}

}  // namespace
}  // namespace brivel

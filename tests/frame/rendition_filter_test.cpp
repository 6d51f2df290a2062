/*
 * Checks a filter that parts colour-change sequences (ESC, [, parameters, m) from the rest of a
 * program's output. Each write goes through feed, which hands text and renditions to a sink; the
 * recording sink joins both into one string, so their order is compared too. A sequence may be
 * split over writes, so the filter holds an unfinished one until a later feed or the closing
 * settle decides it. The byte scans containsEscape and plainAscii are compared with plain
 * byte-by-byte answers.
 */
#include "frame/platform/rendition_filter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace brivel {
namespace {

// What the filter gave: text as it came, each rendition as <sequence without its ESC>.
class RecordingSink : public RenditionSink {
 public:
  void text(const char* bytes, std::size_t size) override { given.append(bytes, size); }
  void rendition(std::string_view sequence) override { given += "<" + std::string(sequence.substr(1)) + ">"; }
  std::string given;
};

// settle must follow the last write: in the case "a\x1b[3" the bytes from ESC on are still held
// then, and settle is what hands them out as text.
std::string filter(const std::vector<std::string>& writes) {
  RenditionFilter filter;
  RecordingSink sink;
  for (const std::string& piece : writes) filter.feed(piece.data(), piece.size(), sink);
  filter.settle(sink);
  return sink.given;
}

TEST(RenditionFilter, TakesRenditionsOutAndLeavesEveryOtherByteAsText) {
  // With ESC, [ and m around these digits the sequence is three bytes longer than
  // kLongestSequence.
  const std::string longParameters(RenditionFilter::kLongestSequence, '1');
  const struct {
    const char* what;
    std::vector<std::string> writes;
    std::string expected;
  } cases[] = {
      {"plain text", {"abc"}, "abc"},
      {"one rendition", {"a\x1b[31mb"}, "a<[31m>b"},
      {"reset without parameters", {"\x1b[m"}, "<[m>"},
      {"several parameters", {"\x1b[1;33;44m"}, "<[1;33;44m>"},
      {"two in a row", {"\x1b[1m\x1b[7m"}, "<[1m><[7m>"},
      {"over three writes", {"x\x1b[", "32", "my"}, "x<[32m>y"},
      {"ESC alone at the end of a write, then the rest", {"\x1b", "[0m"}, "<[0m>"},
      {"a lone Esc", {"\x1b" "a"}, "\x1b" "a"},
      {"another sequence", {"\x1b[2J"}, "\x1b[2J"},
      {"a private sequence", {"\x1b[?25l"}, "\x1b[?25l"},
      {"an Esc breaking a sequence starts the next", {"\x1b[3\x1b[4m"}, "\x1b[3<[4m>"},
      {"held at the end of the output is text", {"a\x1b[3"}, "a\x1b[3"},
      {"too long to be a colour change", {"\x1b[" + longParameters + "m"}, "\x1b[" + longParameters + "m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(filter(c.writes), c.expected);
  }
}

// Every length up to past two words, with an ESC at each position or none, among bytes
// next to ESC that a careless word test mistakes for it (0x1A, 0x1C, 0x9B, 0x3B).
TEST(RenditionFilter, FindsAnEscapeAtEveryPlaceOfEveryShortWrite) {
  const char kNear[] = {'\x1a', '\x1c', '\x9b', '\x3b', 'a', '\x00', '\xff'};
  for (std::size_t size = 0; size <= 20; ++size) {
    std::string base;
    // The step of 3 shares no factor with the 7 entries, so seven bytes in a row take in each of
    // them; adding size shifts which one comes first.
    for (std::size_t i = 0; i < size; ++i) base += kNear[(i * 3 + size) % sizeof kNear];
    for (std::size_t escapeAt = 0; escapeAt <= size; ++escapeAt) {
      SCOPED_TRACE(testing::Message() << size << " ESC at " << escapeAt);
      std::string text = base;
      if (escapeAt < size) text[escapeAt] = kEscape;
      const bool hasEscape = text.find(kEscape) != std::string::npos;
      // Where char is signed, 0x9B and 0xFF are negative and would pass as below 0x80 without the
      // cast.
      const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      EXPECT_EQ(containsEscape(text.data(), text.size()), hasEscape);
      EXPECT_EQ(plainAscii(text.data(), text.size()), ascii && !hasEscape);
    }
  }
}

TEST(RenditionFilter, HoldsOnlyWhileASequenceMayGoOn) {
  RenditionFilter filter;
  RecordingSink sink;
  filter.feed("\x1b[", 2, sink);
  EXPECT_TRUE(filter.holding());
  filter.feed("0m", 2, sink);
  EXPECT_FALSE(filter.holding());
  EXPECT_EQ(sink.given, "<[0m>");
}

}  // namespace
}  // namespace brivel

// Picks the program's own Select Graphic Rendition sequences (ESC [ parameters m: colour,
// bold, reverse, reset) out of what it writes, so that they reach the device as sequences
// rather than as text: they change how the following text looks, never where the cursor
// is, and the cursor model must not count their bytes as characters.
//
// A sequence may come over several writes (std::cout << "\x1b[" << 31 << "m"): its start
// is held until it ends. Anything that turns out not to be such a sequence (another
// escape sequence, a lone ESC, one longer than kLongestSequence) is given on as text, as
// before, byte for byte. The filter is pure: the caller passes a sink, and calls settle
// before anything that must see every byte written so far placed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace brivel {

// Where filtered output goes.
class RenditionSink {
 public:
  virtual ~RenditionSink() = default;
  // Bytes that are text (escape bytes of other sequences included).
  virtual void text(const char* bytes, std::size_t size) = 0;
  // One whole sequence, ESC to the final 'm'.
  virtual void rendition(std::string_view sequence) = 0;
};

constexpr char kEscape = '\x1b';

namespace rendition {

template <typename Word>
Word readWord(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether a word holds an ESC byte: the classic test for a zero byte, on the word with
// every byte XORed with ESC.
template <typename Word>
bool wordHasEscape(Word word) {
  constexpr Word kOnes = static_cast<Word>(~Word(0)) / 0xFF;  // 0x01 in every byte
  const Word x = word ^ static_cast<Word>(kOnes * 0x1B);
  return ((x - kOnes) & ~x & static_cast<Word>(kOnes * 0x80)) != 0;
}

}  // namespace rendition

// Whether size bytes hold an ESC, read a word at a time, as output_text::allAscii reads
// them (a short write as two overlapping parts): most writes are a few bytes, and a call
// of memchr would cost more than the test.
inline bool containsEscape(const char* data, std::size_t size) {
  using rendition::readWord;
  using rendition::wordHasEscape;
  if (size >= 8) {
    std::size_t at = 0;
    for (; size - at >= 8; at += 8)
      if (wordHasEscape(readWord<std::uint64_t>(data + at))) return true;
    return at < size && wordHasEscape(readWord<std::uint64_t>(data + size - 8));
  }
  if (size >= 4) return wordHasEscape(readWord<std::uint32_t>(data)) || wordHasEscape(readWord<std::uint32_t>(data + size - 4));
  if (size >= 2) return wordHasEscape(readWord<std::uint16_t>(data)) || wordHasEscape(readWord<std::uint16_t>(data + size - 2));
  return size == 1 && data[0] == kEscape;
}

// Whether size bytes are all ASCII with no ESC among them, in one pass: the usual write,
// which neither the filter nor the UTF-8 decoder has anything to do with. Words are
// folded without a branch (the high bits seen, and the ESC test's bits), and a short
// write is read as two overlapping parts, as output_text::allAscii reads it.
inline bool plainAscii(const char* data, std::size_t size) {
  using rendition::readWord;
  using rendition::wordHasEscape;
  if (size >= 8) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    std::uint64_t seen = 0;
    std::uint64_t escapes = 0;
    auto fold = [&](std::uint64_t word) {
      const std::uint64_t x = word ^ (kOnes * 0x1B);
      seen |= word;
      escapes |= (x - kOnes) & ~x;
    };
    std::size_t at = 0;
    for (; size - at >= 8; at += 8) fold(readWord<std::uint64_t>(data + at));
    if (at < size) fold(readWord<std::uint64_t>(data + size - 8));
    return ((seen | escapes) & (kOnes * 0x80)) == 0;
  }
  if (size >= 4) {
    const auto first = readWord<std::uint32_t>(data);
    const auto last = readWord<std::uint32_t>(data + size - 4);
    return ((first | last) & 0x80808080u) == 0 && !wordHasEscape(first) && !wordHasEscape(last);
  }
  if (size >= 2) {
    const auto first = readWord<std::uint16_t>(data);
    const auto last = readWord<std::uint16_t>(data + size - 2);
    return ((first | last) & 0x8080u) == 0 && !wordHasEscape(first) && !wordHasEscape(last);
  }
  return size == 0 || (static_cast<unsigned char>(data[0]) < 0x80 && data[0] != kEscape);
}

// Trivially made and destroyed, so that the platform keeps one as a plain static object.
class RenditionFilter {
 public:
  // Longer parameter lists are not colour changes a program writes: given on as text.
  static constexpr std::size_t kLongestSequence = 32;

  // The usual write has no escape byte and nothing is held: one span of text, inline.
  void feed(const char* data, std::size_t size, RenditionSink& sink) {
    if (!holding() && !containsEscape(data, size)) return sink.text(data, size);
    feedWithEscapes(data, size, sink);
  }
  // Gives on the start of a sequence still held, as text.
  void settle(RenditionSink& sink);
  bool holding() const { return heldSize_ != 0; }

 private:
  void feedWithEscapes(const char* data, std::size_t size, RenditionSink& sink);
  void take(char byte, RenditionSink& sink);
  void hold(char byte) { held_[heldSize_++] = byte; }

  // ESC and what followed it so far, while it may still be a sequence.
  char held_[kLongestSequence + 1] = {};
  std::uint8_t heldSize_ = 0;
};

// Whether a byte may stand between "ESC [" and the final 'm' of a rendition: the
// parameters (digits) and their separators (';', ':').
inline bool isRenditionParameter(char byte) { return (byte >= '0' && byte <= '9') || byte == ';' || byte == ':'; }

}  // namespace brivel

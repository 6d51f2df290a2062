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
#include <cstring>
#include <string>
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

class RenditionFilter {
 public:
  // Longer parameter lists are not colour changes a program writes: given on as text.
  static constexpr std::size_t kLongestSequence = 32;

  // The usual write has no escape byte and nothing is held: one span of text, inline.
  void feed(const char* data, std::size_t size, RenditionSink& sink) {
    if (held_.empty() && std::memchr(data, kEscape, size) == nullptr) return sink.text(data, size);
    feedWithEscapes(data, size, sink);
  }
  // Gives on the start of a sequence still held, as text.
  void settle(RenditionSink& sink);
  bool holding() const { return !held_.empty(); }

 private:
  void feedWithEscapes(const char* data, std::size_t size, RenditionSink& sink);
  void take(char byte, RenditionSink& sink);

  std::string held_;  // ESC and what followed it so far, while it may still be a sequence
};

// Whether a byte may stand between "ESC [" and the final 'm' of a rendition: the
// parameters (digits) and their separators (';', ':').
inline bool isRenditionParameter(char byte) { return (byte >= '0' && byte <= '9') || byte == ';' || byte == ':'; }

}  // namespace brivel

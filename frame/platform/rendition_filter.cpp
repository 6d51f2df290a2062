#include "frame/platform/rendition_filter.h"

namespace brivel {

void RenditionFilter::feedWithEscapes(const char* data, std::size_t size, RenditionSink& sink) {
  std::size_t spanStart = 0;  // bytes from here on are text, given on in one span
  for (std::size_t i = 0; i < size; ++i) {
    if (!holding() && data[i] != kEscape) continue;
    if (spanStart < i) sink.text(data + spanStart, i - spanStart);
    spanStart = i + 1;
    take(data[i], sink);
  }
  if (spanStart < size) sink.text(data + spanStart, size - spanStart);
}

// One byte of a sequence that may be a rendition, ESC first.
void RenditionFilter::take(char byte, RenditionSink& sink) {
  if (!holding()) return hold(byte);
  bool fits = heldSize_ < kLongestSequence;
  if (heldSize_ == 1 ? byte == '[' : fits && isRenditionParameter(byte)) return hold(byte);
  if (heldSize_ >= 2 && byte == 'm') {
    hold(byte);
    sink.rendition(std::string_view(held_, heldSize_));
    heldSize_ = 0;
    return;
  }
  // Not a rendition: what was held is text, and this byte starts afresh (it may be the
  // ESC of the next sequence).
  settle(sink);
  if (byte == kEscape) return hold(byte);
  sink.text(&byte, 1);
}

void RenditionFilter::settle(RenditionSink& sink) {
  if (!holding()) return;
  sink.text(held_, heldSize_);
  heldSize_ = 0;
}

}  // namespace brivel

#include "frame/platform/rendition_filter.h"

namespace brivel {

void RenditionFilter::feedWithEscapes(const char* data, std::size_t size, RenditionSink& sink) {
  std::size_t spanStart = 0;  // bytes from here on are text, given on in one span
  for (std::size_t i = 0; i < size; ++i) {
    if (held_.empty() && data[i] != kEscape) continue;
    if (spanStart < i) sink.text(data + spanStart, i - spanStart);
    spanStart = i + 1;
    take(data[i], sink);
  }
  if (spanStart < size) sink.text(data + spanStart, size - spanStart);
}

// One byte of a sequence that may be a rendition, ESC first.
void RenditionFilter::take(char byte, RenditionSink& sink) {
  if (held_.empty()) {
    held_.push_back(byte);
    return;
  }
  bool fits = held_.size() < kLongestSequence;
  if (held_.size() == 1 ? byte == '[' : fits && isRenditionParameter(byte)) {
    held_.push_back(byte);
    return;
  }
  if (held_.size() >= 2 && byte == 'm') {
    held_.push_back(byte);
    sink.rendition(held_);
    held_.clear();
    return;
  }
  // Not a rendition: what was held is text, and this byte starts afresh (it may be the
  // ESC of the next sequence).
  settle(sink);
  if (byte == kEscape) return held_.push_back(byte);
  sink.text(&byte, 1);
}

void RenditionFilter::settle(RenditionSink& sink) {
  if (held_.empty()) return;
  sink.text(held_.data(), held_.size());
  held_.clear();
}

}  // namespace brivel

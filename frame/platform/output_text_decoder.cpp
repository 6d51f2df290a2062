// Holding runs of bytes above 127 in a program's output until they end, then giving them
// on as UTF-8 characters or as code page 437 bytes.
#include "frame/platform/output_text_decoder.h"

#include <cstdint>

namespace brivel {
namespace {

// Where the ASCII from data[at] on ends (size when it does not). Most output is ASCII:
// it is looked at eight bytes at a time, a word with no high bit being eight of them, and
// a tail shorter than a word as allAscii looks at a short write. After a word with a high
// bit the byte loop finds it: the rest of the write is not read again.
std::size_t endOfAscii(const char* data, std::size_t at, std::size_t size) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  for (; size - at >= 8; at += 8)
    if (output_text::readWord<std::uint64_t>(data + at) & kHighBits) break;
  if (size - at < 8 && output_text::allAscii(data + at, size - at)) return size;
  while (static_cast<unsigned char>(data[at]) < 0x80) ++at;  // a byte above 127 is ahead
  return at;
}

}  // namespace

void appendUtf8(std::string& text, char32_t codePoint) {
  auto byte = [&text](char32_t value) { text.push_back(static_cast<char>(value)); };
  if (codePoint < 0x80) return byte(codePoint);
  if (codePoint < 0x800) {
    byte(0xC0 | (codePoint >> 6));
  } else if (codePoint < 0x10000) {
    byte(0xE0 | (codePoint >> 12));
    byte(0x80 | ((codePoint >> 6) & 0x3F));
  } else {
    byte(0xF0 | (codePoint >> 18));
    byte(0x80 | ((codePoint >> 12) & 0x3F));
    byte(0x80 | ((codePoint >> 6) & 0x3F));
  }
  byte(0x80 | (codePoint & 0x3F));
}

// Any write, byte by byte between runs of ASCII (kept out of feed, so that the usual
// write costs only its test).
void OutputTextDecoder::feedMixed(const char* data, std::size_t size, OutputTextSink& sink) {
  std::size_t spanStart = 0;  // bytes from here on go to the sink as CP437 in one span
  for (std::size_t i = 0; i < size; ++i) {
    // Between runs, ASCII is within the span: the next byte above 127 is looked for.
    if (run_.empty() && !invalidRun_) {
      i = endOfAscii(data, i, size);
      if (i == size) break;
    }
    auto byte = static_cast<unsigned char>(data[i]);
    if (byte < 0x80) {
      if (run_.empty() && !invalidRun_) continue;  // within the span
      if (spanStart < i) sink.cp437(data + spanStart, i - spanStart);
      spanStart = i;
      settle(sink);
      continue;
    }
    if (invalidRun_) continue;  // a CP437 run: within the span
    if (spanStart < i) sink.cp437(data + spanStart, i - spanStart);
    spanStart = i + 1;
    if (takeIntoRun(byte)) {
      if (!character_.inside() && run_.size() >= kLongestHeldRun) giveRunAsCharacters(sink);
      continue;
    }
    // Not UTF-8: what was held (of a run judged UTF-8 already, the bytes from the
    // character that broke it) and the rest of the run are CP437.
    giveBrokenRun(sink);
    invalidRun_ = true;
  }
  if (spanStart < size) sink.cp437(data + spanStart, size - spanStart);
}

// Adds a byte to the held run; false when the run stops being valid UTF-8 with it.
bool OutputTextDecoder::takeIntoRun(unsigned char byte) {
  run_.push_back(static_cast<char>(byte));
  // A continuation byte first, or a byte UTF-8 never uses, is not UTF-8.
  if (!character_.inside()) return character_.start(byte);
  switch (character_.take(byte)) {
    case Utf8Sequence::Step::More:
      return true;
    case Utf8Sequence::Step::Done:
      break;
    default:
      return false;
  }
  const int cells = characterCells(character_.codePoint());
  if (cells < 0) return false;
  characters_.push_back({character_.codePoint(), static_cast<std::uint8_t>(character_.length()),
                         static_cast<std::int8_t>(cells)});
  return true;
}

void OutputTextDecoder::settle(OutputTextSink& sink) {
  if (character_.inside())  // the run ends inside a character: not UTF-8
    giveBrokenRun(sink);
  else
    giveRunAsCharacters(sink);
  reset();
}

// Gives on the whole characters held, each by itself; returns their bytes in run_.
std::size_t OutputTextDecoder::giveCharacters(OutputTextSink& sink) {
  std::size_t at = 0;
  for (const HeldCharacter& held : characters_) {
    sink.character(held.codePoint, std::string_view(run_.data() + at, held.length), held.cells);
    at += held.length;
  }
  return at;
}

// The held run is whole characters of valid UTF-8. Given on before the run ends (a long
// one), it decides the run: the run is UTF-8 from here on.
void OutputTextDecoder::giveRunAsCharacters(OutputTextSink& sink) {
  giveCharacters(sink);
  run_.clear();
  characters_.clear();
  judgedUtf8_ = true;
}

// The held run stopped being UTF-8. A run held whole is CP437 throughout: that is the
// rule that tells CP437 from UTF-8. A run judged UTF-8 already keeps its characters: the
// ones held go on as such, and only the bytes from the one that broke it on are CP437.
void OutputTextDecoder::giveBrokenRun(OutputTextSink& sink) {
  std::size_t at = judgedUtf8_ ? giveCharacters(sink) : 0;
  sink.cp437(run_.data() + at, run_.size() - at);
  reset();
}

void OutputTextDecoder::reset() {
  run_.clear();
  characters_.clear();
  invalidRun_ = false;
  judgedUtf8_ = false;
  character_.clear();
}

}  // namespace brivel

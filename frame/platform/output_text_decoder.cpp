#include "frame/platform/output_text_decoder.h"

#include <cstdint>
#include <cwchar>
#include <locale.h>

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

// A UTF-8 locale for wcwidth, whatever locale the program chose (usually none: "C",
// where wcwidth knows no character above 127). Never freed: output may come at exit.
locale_t utf8Locale() {
  static locale_t locale = [] {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
      if (locale_t made = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr))) return made;
    return static_cast<locale_t>(nullptr);
  }();
  return locale;
}

}  // namespace

int characterCells(char32_t codePoint) {
  if (codePoint < 0xA0) return codePoint >= 0x20 && codePoint < 0x7F ? 1 : -1;
  locale_t locale = utf8Locale();
  // Without a UTF-8 locale on the machine every character counts as one cell.
  if (locale == static_cast<locale_t>(nullptr)) return 1;
  locale_t previous = uselocale(locale);
  int cells = wcwidth(static_cast<wchar_t>(codePoint));
  uselocale(previous);
  return cells > 2 ? 2 : cells;
}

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
    // Not UTF-8: what was held and the rest of the run are CP437.
    sink.cp437(run_.data(), run_.size());
    reset();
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
    sink.cp437(run_.data(), run_.size());
  else
    giveRunAsCharacters(sink);
  reset();
}

// The held run is whole characters of valid UTF-8: each goes on by itself.
void OutputTextDecoder::giveRunAsCharacters(OutputTextSink& sink) {
  std::size_t at = 0;
  for (const HeldCharacter& held : characters_) {
    sink.character(held.codePoint, std::string_view(run_.data() + at, held.length), held.cells);
    at += held.length;
  }
  run_.clear();
  characters_.clear();
}

void OutputTextDecoder::reset() {
  run_.clear();
  characters_.clear();
  invalidRun_ = false;
  character_.clear();
}

}  // namespace brivel

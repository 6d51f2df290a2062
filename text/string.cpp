#include "text/string.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace brivel {
namespace {

constexpr std::size_t kRoomLimit = 32767;

std::int16_t roomFor(std::size_t length) {
  return static_cast<std::int16_t>(length > kRoomLimit ? kRoomLimit : length);
}

char* copyOf(const char* source, std::size_t length) {
  char* buffer = new char[length + 1];
  std::memcpy(buffer, source, length);
  buffer[length] = '\0';
  return buffer;
}

// Bytes compare as 0..255.
int byteAt(const char* text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

int foldCase(int byte) { return byte >= 'a' && byte <= 'z' ? byte - 32 : byte; }

int compareIgnoringCase(const char* left, const char* right) {
  for (std::size_t i = 0;; ++i) {
    int a = byteAt(left, i), b = byteAt(right, i);
    if (a != b) {
      a = foldCase(a);
      b = foldCase(b);
      if (a != b) return a - b;
    }
    if (a == 0) return 0;
  }
}

}  // namespace

char String::workBuffer[MAX_SPAN_LENGTH + 1] = {};

String::String() : text(new char[2]), room(0) { text[0] = text[1] = '\0'; }

String::String(const char* source) {
  if (!source) source = "";
  std::size_t length = std::strlen(source);
  text = copyOf(source, length);
  room = roomFor(length);
}

String::String(const char* source, std::size_t length)
    : text(copyOf(source, length)), room(roomFor(length)) {}

String::String(const String& other) {
  std::size_t length = std::strlen(other.text);
  text = copyOf(other.text, length);
  room = roomFor(length);
}

String::~String() { delete[] text; }

const char* String::spanChars(std::int16_t from, std::int16_t to) const {
  int first = from, last = to;
  // Only the text up to `from` is measured, so a short span of a long text stays cheap.
  const bool fromInText = first >= 0 && strnlen(text, static_cast<std::size_t>(first)) ==
                                            static_cast<std::size_t>(first);
  if (!fromInText || last < first - 1) {
    workBuffer[0] = '\0';
    return workBuffer;
  }
  if (last - first > MAX_JOINED_LENGTH) last = first + MAX_JOINED_LENGTH;
  const int count = last - first + 1;
  const char* source = text + first;
  const std::size_t wanted = static_cast<std::size_t>(count);
  const std::size_t copied = strnlen(source, wanted);
  std::memcpy(workBuffer, source, copied);
  std::memset(workBuffer + copied, 0, wanted - copied);
  workBuffer[count] = '\0';
  return workBuffer;
}

String String::operator+(const char* right) const {
  if (!right) right = "";
  const std::size_t kJoined = static_cast<std::size_t>(MAX_JOINED_LENGTH);
  const std::size_t left = std::min(std::strlen(text), kJoined);
  const std::size_t taken = std::min(std::strlen(right), kJoined - left);
  // The right text goes in first: it may be a span living in workBuffer itself, which
  // memmove copies correctly even where it overlaps, and the left text (a heap buffer)
  // then lands in front of it without touching it.
  std::memmove(workBuffer + left, right, taken);
  std::memcpy(workBuffer, text, left);
  workBuffer[left + taken] = '\0';
  return String(workBuffer, left + taken);
}

String String::operator+(String right) const { return *this + right.text; }

void String::operator=(const char* source) {
  if (!source) source = "";
  std::size_t length = std::strlen(source);
  if (static_cast<std::size_t>(room) < length) {
    char* fresh = copyOf(source, length);
    delete[] text;
    text = fresh;
    room = roomFor(length);
  } else {
    std::memmove(text, source, length + 1);
  }
}

void String::operator=(String source) { *this = source.text; }

std::int16_t String::operator==(const char* other) const {
  return std::strcmp(text, other ? other : "") == 0 ? 1 : 0;
}

std::int16_t String::operator==(String other) const { return *this == other.text; }

std::int16_t String::operator!=(const char* other) const {
  if (!other) other = "";
  std::size_t i = 0;
  while (text[i] != '\0' && text[i] == other[i]) ++i;
  return static_cast<std::int16_t>(byteAt(text, i) - byteAt(other, i));
}

std::int16_t String::operator!=(String other) const { return *this != other.text; }

std::int16_t String::sameText(const char* other) const {
  return compareIgnoringCase(text, other ? other : "") == 0 ? 1 : 0;
}

std::int16_t String::sameText(String other) const { return sameText(other.text); }

std::int16_t String::compareText(const char* other) const {
  return static_cast<std::int16_t>(compareIgnoringCase(text, other ? other : ""));
}

std::int16_t String::compareText(String other) const { return compareText(other.text); }

String String::charAt(std::int16_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= std::strlen(text)) return String("");
  const char single[2] = {text[index], '\0'};
  return String(single);
}

std::ostream& operator<<(std::ostream& out, String s) { return out << s.chars(); }

}  // namespace brivel

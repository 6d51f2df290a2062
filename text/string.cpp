#include "text/string.h"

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

String::String(const String& other) {
  std::size_t length = std::strlen(other.text);
  text = copyOf(other.text, length);
  room = roomFor(length);
}

String::~String() { delete[] text; }

const char* String::spanChars(std::int16_t from, std::int16_t to) const {
  const int length = static_cast<int>(std::strlen(text));
  int first = from, last = to;
  if (first < 0 || first > length || last < first - 1) {
    workBuffer[0] = '\0';
    return workBuffer;
  }
  if (last - first > MAX_JOINED_LENGTH) last = first + MAX_JOINED_LENGTH;
  const int count = last - first + 1;
  int copied = 0;
  for (; copied < count && text[first + copied] != '\0'; ++copied) workBuffer[copied] = text[first + copied];
  std::memset(workBuffer + copied, 0, static_cast<std::size_t>(count - copied));
  workBuffer[count] = '\0';
  return workBuffer;
}

String String::operator+(const char* right) const {
  if (!right) right = "";
  // The right text may itself live in workBuffer (a span): keep it before the left
  // text is copied over it.
  char kept[MAX_SPAN_LENGTH + 1];
  if (right >= workBuffer && right < workBuffer + sizeof workBuffer) {
    std::memcpy(kept, right, sizeof kept);
    right = kept;
  }
  std::size_t left = std::strlen(text);
  if (left > static_cast<std::size_t>(MAX_JOINED_LENGTH)) left = MAX_JOINED_LENGTH;
  std::memcpy(workBuffer, text, left);
  std::size_t rightLength = std::strlen(right);
  std::size_t taken = left + rightLength <= static_cast<std::size_t>(MAX_JOINED_LENGTH)
                          ? rightLength
                          : MAX_JOINED_LENGTH - left;
  std::memcpy(workBuffer + left, right, taken);
  workBuffer[left + taken] = '\0';
  return String(workBuffer);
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

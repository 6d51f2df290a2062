// String's out-of-line operations: assignment, joins cut at 256 characters, spans, and
// the comparisons in byte order.
#include <brivel/text/string.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>

namespace brivel {
namespace {

constexpr std::size_t kJoined = static_cast<std::size_t>(MAX_JOINED_LENGTH);

// A standard text ends, for String, at its first zero byte.
std::size_t lengthBeforeZero(std::string_view text) {
  const void* zero = std::memchr(text.data(), '\0', text.size());
  return zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text.data())
              : text.size();
}

// Bytes compare as 0..255; past the end of a text they read as its terminator, 0.
int byteAt(const char* text, std::size_t length, std::size_t i) {
  return i < length ? static_cast<unsigned char>(text[i]) : 0;
}

std::uint64_t wordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The index, 0..7, of the first byte in memory order that is not zero in a word.
std::size_t firstByteSet(std::uint64_t word) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return static_cast<std::size_t>(__builtin_clzll(word)) / 8;
#else
  return static_cast<std::size_t>(__builtin_ctzll(word)) / 8;
#endif
}

// The index of the first of count bytes where left and right differ, count when none
// does. One pass: blocks by a memcmp of fixed size, which the compiler expands into a few
// wide compares without a call, then words, the last of them overlapping the one before
// rather than reading past the end; a differing word tells where its first difference is.
std::size_t firstDifference(const char* left, const char* right, std::size_t count) {
  constexpr std::size_t kBlock = 32;
  std::size_t at = 0;
  while (at + kBlock <= count && std::memcmp(left + at, right + at, kBlock) == 0) at += kBlock;
  if (count < 8) {
    while (at < count && left[at] == right[at]) ++at;
    return at;
  }
  for (;; at += 8) {
    if (at + 8 > count) at = count - 8;
    const std::uint64_t differing = wordAt(left + at) ^ wordAt(right + at);
    if (differing != 0) return at + firstByteSet(differing);
    if (at + 8 == count) return count;
  }
}

// A left text without zero bytes against right's rightLength bytes, which end, for
// String, at their first zero byte. That zero needs no search of its own: it differs from
// the left byte across from it, so the first difference is found there, and the zero
// counts as the end of the right text.
int byteDifference(const char* left, std::size_t leftLength, const char* right,
                   std::size_t rightLength) {
  const std::size_t i = firstDifference(left, right, std::min(leftLength, rightLength));
  return byteAt(left, leftLength, i) - byteAt(right, rightLength, i);
}

// The same for a right text whose end is its terminator, so it is never measured whole.
int byteDifference(const char* left, std::size_t leftLength, const char* right) {
  std::size_t i = 0;
  while (i < leftLength && left[i] == right[i]) ++i;
  return byteAt(left, leftLength, i) - static_cast<unsigned char>(right[i]);
}

int foldCase(int byte) { return byte >= 'a' && byte <= 'z' ? byte - 32 : byte; }

int compareIgnoringCase(const char* left, const char* right) {
  for (std::size_t i = 0;; ++i) {
    int a = static_cast<unsigned char>(left[i]), b = static_cast<unsigned char>(right[i]);
    if (a != b) {
      a = foldCase(a);
      b = foldCase(b);
      if (a != b) return a - b;
    }
    if (a == 0) return 0;
  }
}

const char* orEmpty(const char* text) { return text ? text : ""; }

// A left text that may itself lie in workBuffer (a span) goes in first, moved down to the
// start; the right text, a String's own buffer, then follows it. Cut to 256 characters.
std::size_t joinLeftFirst(std::string_view left, const String& right) {
  const std::size_t leftTaken = std::min(lengthBeforeZero(left), kJoined);
  const std::size_t rightTaken = std::min(right.size(), kJoined - leftTaken);
  std::memmove(String::workBuffer, left.data(), leftTaken);
  std::memcpy(String::workBuffer + leftTaken, right.chars(), rightTaken);
  String::workBuffer[leftTaken + rightTaken] = '\0';
  return leftTaken + rightTaken;
}

}  // namespace

char String::workBuffer[MAX_SPAN_LENGTH + 1] = {};

std::size_t String::zeroScanned(const char* data, std::size_t size) {
  return lengthBeforeZero(std::string_view(data, size));
}

String::String(const String& other) : String(other.text, other.length_) {}

String::String(String&& other) noexcept : room(roomFor(other.length_)), length_(other.length_) {
  if (other.isLocal()) {
    text = local_;
    std::memcpy(local_, other.local_, length_ + 1);
    return;
  }
  text = other.text;
  heapCapacity_ = other.heapCapacity_;
  other.text = other.local_;
  other.local_[0] = '\0';
  other.length_ = 0;
  other.room = 0;
}

void String::allocateOnHeap(std::size_t length) {
  text = new char[length + 1];
  heapCapacity_ = length;
}

void String::assign(const char* source, std::size_t length) {
  if (length <= capacity()) {
    // memmove: the source may be a piece of this very text.
    std::memmove(text, source, length);
  } else {
    char* fresh = new char[length + 1];
    std::memcpy(fresh, source, length);
    if (!isLocal()) delete[] text;
    text = fresh;
    heapCapacity_ = length;
  }
  text[length] = '\0';
  length_ = length;
  if (static_cast<std::size_t>(room) < length) room = roomFor(length);
}

std::size_t String::spanInWorkBuffer(std::int16_t from, std::int16_t to) const {
  int first = from, last = to;
  if (first < 0 || static_cast<std::size_t>(first) > length_ || last < first - 1) {
    workBuffer[0] = '\0';
    return 0;
  }
  if (last - first > MAX_JOINED_LENGTH) last = first + MAX_JOINED_LENGTH;
  const std::size_t wanted = static_cast<std::size_t>(last - first + 1);
  const std::size_t copied = std::min(wanted, length_ - static_cast<std::size_t>(first));
  std::memcpy(workBuffer, text + first, copied);
  // A span past the end is padded with zero bytes to its full count.
  if (copied < wanted) std::memset(workBuffer + copied, 0, wanted - copied);
  workBuffer[wanted] = '\0';
  return copied;
}

std::size_t String::joinInWorkBuffer(const char* right, std::size_t rightLength) const {
  const std::size_t left = std::min(length_, kJoined);
  const std::size_t taken = std::min(rightLength, kJoined - left);
  // The right text goes in first: it may be a span living in workBuffer itself, which
  // memmove copies correctly even where it overlaps, and the left text (this String's
  // own buffer) then lands in front of it without touching it.
  std::memmove(workBuffer + left, right, taken);
  std::memcpy(workBuffer, text, left);
  workBuffer[left + taken] = '\0';
  return left + taken;
}

String String::operator+(const char* right) const {
  // Only as much of the right text as can still join is measured.
  const std::size_t wanted = kJoined - std::min(length_, kJoined);
  const char* source = orEmpty(right);
  return String(workBuffer, joinInWorkBuffer(source, strnlen(source, wanted)));
}

String String::operator+(const String& right) const {
  return String(workBuffer, joinInWorkBuffer(right.text, right.length_));
}

std::string String::operator+(const std::string& right) const {
  std::string joined;
  joined.reserve(length_ + right.size());
  return joined.append(text, length_).append(right);
}

String String::operator+(std::string_view right) const {
  return String(workBuffer, joinInWorkBuffer(right.data(), lengthBeforeZero(right)));
}

String String::operator+(char right) const {
  return String(workBuffer, joinInWorkBuffer(&right, right == '\0' ? 0 : 1));
}

void String::appendCut(const char* right, std::size_t rightLength) {
  const std::size_t left = std::min(length_, kJoined);
  const std::size_t taken = std::min(rightLength, kJoined - left);
  const std::size_t joined = left + taken;
  if (joined <= capacity()) {
    // memmove: right may be this very text.
    std::memmove(text + left, right, taken);
  } else {
    const std::size_t grown = std::min(std::max(joined, 2 * capacity()), kJoined);
    char* fresh = new char[grown + 1];
    std::memcpy(fresh, text, left);
    std::memcpy(fresh + left, right, taken);
    if (!isLocal()) delete[] text;
    text = fresh;
    heapCapacity_ = grown;
  }
  text[joined] = '\0';
  length_ = joined;
  if (static_cast<std::size_t>(room) < joined) room = roomFor(joined);
}

String& String::operator+=(const char* right) {
  const std::size_t wanted = kJoined - std::min(length_, kJoined);
  const char* source = orEmpty(right);
  appendCut(source, strnlen(source, wanted));
  return *this;
}

String& String::operator+=(const String& right) {
  appendCut(right.text, right.length_);
  return *this;
}

String& String::operator+=(const std::string& right) { return *this += std::string_view(right); }

String& String::operator+=(std::string_view right) {
  appendCut(right.data(), lengthBeforeZero(right));
  return *this;
}

String& String::appendChar(char right) {
  appendCut(&right, right == '\0' ? 0 : 1);
  return *this;
}

String& String::operator=(const char* source) {
  const char* from = orEmpty(source);
  assign(from, std::strlen(from));
  return *this;
}

String& String::operator=(const String& source) {
  assign(source.text, source.length_);
  return *this;
}

String& String::operator=(String&& source) noexcept {
  // A text longer than room would get a new buffer of its own length: the source's
  // buffer serves as that one. Otherwise the room rules keep this buffer.
  if (static_cast<std::size_t>(room) >= source.length_ || source.isLocal()) {
    assign(source.text, source.length_);
    return *this;
  }
  if (!isLocal()) delete[] text;
  text = source.text;
  heapCapacity_ = source.heapCapacity_;
  length_ = source.length_;
  room = roomFor(length_);
  source.text = source.local_;
  source.local_[0] = '\0';
  source.length_ = 0;
  source.room = 0;
  return *this;
}

String& String::operator=(const std::string& source) {
  assign(source.data(), lengthBeforeZero(source));
  return *this;
}

String& String::operator=(std::string_view source) {
  assign(source.data(), lengthBeforeZero(source));
  return *this;
}

std::int16_t String::operator==(const String& other) const {
  return *this == std::string_view(other);
}

std::int16_t String::operator==(const std::string& other) const {
  return *this == std::string_view(other);
}

std::int16_t String::operator==(std::string_view other) const {
  return std::string_view(*this) == other ? 1 : 0;
}

std::int16_t String::operator!=(const char* other) const {
  return static_cast<std::int16_t>(byteDifference(text, length_, orEmpty(other)));
}

std::int16_t String::operator!=(const String& other) const {
  return static_cast<std::int16_t>(byteDifference(text, length_, other.text, other.length_));
}

std::int16_t String::operator!=(const std::string& other) const {
  return *this != std::string_view(other);
}

std::int16_t String::operator!=(std::string_view other) const {
  return static_cast<std::int16_t>(byteDifference(text, length_, other.data(), other.size()));
}

std::int16_t String::sameText(const char* other) const {
  return compareIgnoringCase(text, orEmpty(other)) == 0 ? 1 : 0;
}

std::int16_t String::sameText(const String& other) const { return sameText(other.text); }

std::int16_t String::compareText(const char* other) const {
  return static_cast<std::int16_t>(compareIgnoringCase(text, orEmpty(other)));
}

std::int16_t String::compareText(const String& other) const { return compareText(other.text); }

String String::charAt(std::int16_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= length_) return String();
  return String(text + index, 1);
}

String operator+(const char* left, const String& right) {
  return String(String::workBuffer, joinLeftFirst(orEmpty(left), right));
}

std::string operator+(const std::string& left, const String& right) {
  std::string joined;
  joined.reserve(left.size() + right.size());
  return joined.append(left).append(right.c_str(), right.size());
}

String operator+(std::string_view left, const String& right) {
  return String(String::workBuffer, joinLeftFirst(left, right));
}

String operator+(char left, const String& right) {
  return std::string_view(&left, left == '\0' ? 0 : 1) + right;
}

std::int16_t operator==(const char* left, const String& right) { return right == left; }
std::int16_t operator==(const std::string& left, const String& right) { return right == left; }
std::int16_t operator==(std::string_view left, const String& right) { return right == left; }

// The first differing byte is the same from either side, so the difference only changes
// its sign.
std::int16_t operator!=(const char* left, const String& right) {
  return static_cast<std::int16_t>(-(right != left));
}

std::int16_t operator!=(const std::string& left, const String& right) {
  return static_cast<std::int16_t>(-(right != left));
}

std::int16_t operator!=(std::string_view left, const String& right) {
  return static_cast<std::int16_t>(-(right != left));
}

bool operator<(const String& left, const String& right) {
  return std::string_view(left) < std::string_view(right);
}
bool operator>(const String& left, const String& right) { return right < left; }
bool operator<=(const String& left, const String& right) { return !(right < left); }
bool operator>=(const String& left, const String& right) { return !(left < right); }

std::ostream& operator<<(std::ostream& out, const String& s) {
  return out << std::string_view(s);
}

std::istream& operator>>(std::istream& in, String& s) {
  std::string word;
  if (in >> word) s = word;
  return in;
}

std::istream& getline(std::istream& in, String& s, char delimiter) {
  std::string line;
  if (std::getline(in, line, delimiter)) s = line;
  return in;
}

}  // namespace brivel

// String and its utilities against a std::string model: the fuzz bytes are a little
// program of operations on two Strings (assign, join, append, span, substring, charAt,
// compare, order, hash, search), and every result must equal what the model computes.
// The sanitizers watch that no operation reads or writes outside a buffer, whatever the
// positions.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "fuzz/fuzz_support.h"
#include <brivel/text/string.h>
#include <brivel/text/string_utils.h>

namespace {

using brivel::String;
using brivel::fuzzing::check;

// Reads the fuzz bytes front to back; past the end everything is 0.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int16_t position() {
    // Mostly small positions, now and then any 16-bit value.
    const std::uint8_t kind = byte();
    // Gives even positions from -40 to 470, so that starts before the text, inside it and beyond
    // the 256-character cut all come up often.
    if (kind < 200) return static_cast<std::int16_t>(static_cast<int>(byte()) * 2 - 40);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(byte() << 8 | byte()));
  }
  std::string text() {
    // A length byte (scaled up now and then), then that many bytes, repeated when the
    // input runs short; zero bytes become spaces.
    std::size_t n = byte();
    // Scales 240..255 to lengths of 60 to 960, so some texts are longer than the 256 characters a
    // join keeps.
    if (n >= 240) n = (n - 239) * 60;
    // at_ never passes size_, so this cannot wrap below zero.
    const std::size_t available = size_ - at_;
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
      // With "abc" left and n = 7 the text is "abcabca"; with nothing left it is all 'x'.
      const char c = available ? static_cast<char>(data_[at_ + i % available]) : 'x';
      out += c == '\0' ? ' ' : c;
    }
    at_ += n < available ? n : available;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Past the end it answers 0, like the zero byte ending a C string, so the comparisons below need
// no length tests. Bytes count as unsigned: those above 127 rank after ASCII.
int byteOf(const std::string& s, std::size_t i) {
  return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

int modelDifference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && byteOf(a, i) == byteOf(b, i)) ++i;
  // The result is the difference of the first unequal bytes, not just a sign: "ab" against "abc"
  // gives 0 - 99 = -99.
  return byteOf(a, i) - byteOf(b, i);
}

// Folds ASCII letters only; bytes above 127 stay distinct.
int fold(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

int modelCompareText(const std::string& a, const std::string& b) {
  for (std::size_t i = 0;; ++i) {
    const int x = fold(byteOf(a, i)), y = fold(byteOf(b, i));
    if (x != y) return x - y;
    // Both texts end here together. Without this return, equal texts would loop forever.
    if (x == 0) return 0;
  }
}

int sign(int v) { return (v > 0) - (v < 0); }

// Both ends are inclusive: 2 to 4 of "abcdef" is "cde", and to = from - 1 is an empty span. At
// most 257 characters come back, one more than a join keeps.
std::string modelSpan(const std::string& s, int from, int to) {
  if (from < 0 || from > static_cast<int>(s.size()) || to < from - 1) return "";
  const int count = (to - from > 256 ? 256 : to - from) + 1;
  return s.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}

std::string modelSubstring(const std::string& s, int from, int to) {
  if (to < from || from < 0 || from >= static_cast<int>(s.size())) return "";
  return modelSpan(s, from, to);
}

// Both members must hold the same text between steps, so an operation that changes one must change
// the other.
struct Pair {
  String value;
  std::string model;
};

void checkHolds(const Pair& p, const char* what) {
  check(p.model == p.value.chars(), what, p.model);
  const std::size_t length = p.model.size();
  // room is a 16-bit count, so for longer texts only 32767 can be demanded.
  check(static_cast<std::size_t>(p.value.room) >= (length > 32767 ? 32767 : length),
        "room covers the text", p.model);
}

// One byte picks the operation. Cases 0, 1, 2 and 9 change a, the default swaps the pairs, and the
// rest only compare, leaving both as they were.
void step(Reader& in, Pair& a, Pair& b) {
  switch (in.byte() % 12) {
    case 0: {
      const std::string t = in.text();
      a.value = t.c_str();
      a.model = t;
      checkHolds(a, "assigned text");
      break;
    }
    case 1: {
      a.value = b.value;
      a.model = b.model;
      checkHolds(a, "assigned String");
      break;
    }
    case 2: {
      // A join is cut at 256 characters: 200 and 100 give 256, not 300.
      const std::string joined = (a.model + b.model).substr(0, 256);
      const String byText = a.value + b.value.chars();
      const String byString = a.value + b.value;
      check(joined == byText.chars() && joined == byString.chars(), "join", a.model);
      check(byText.room == static_cast<std::int16_t>(joined.size()), "join room", joined);
      a.value = byText;
      a.model = joined;
      break;
    }
    case 3: {
      const std::int16_t from = in.position(), to = in.position();
      const std::string expected = modelSpan(b.model, from, to);
      // The right operand is the span itself, living in workBuffer.
      const std::string joined = (a.model + expected).substr(0, 256);
      check(expected == b.value.spanChars(from, to), "span", b.model);
      // The span goes into the join with no copy between, so a join that overwrote workBuffer
      // before reading its right operand would fail here.
      check(joined == (a.value + b.value.spanChars(from, to)).chars(), "join of a span", joined);
      // And its tail, starting inside workBuffer.
      const std::size_t skip = in.byte() % (expected.size() + 1);
      const std::string tailJoined = (a.model + expected.substr(skip)).substr(0, 256);
      check(tailJoined == (a.value + (b.value.spanChars(from, to) + skip)).chars(),
            "join of a span's tail", tailJoined);
      break;
    }
    case 4: {
      const std::int16_t from = in.position(), to = in.position();
      check(modelSubstring(a.model, from, to) == brivel::substring(a.value, from, to).chars(),
            "substring", a.model);
      const std::int16_t pos = in.position();
      const std::string tail =
          pos < 0 || pos >= static_cast<int>(a.model.size()) ? "" : a.model.substr(pos, 257);
      check(tail == brivel::substringFrom(a.value, pos).chars(), "substringFrom", a.model);
      break;
    }
    case 5: {
      const std::int16_t i = in.position();
      const std::string one =
          i >= 0 && i < static_cast<int>(a.model.size()) ? a.model.substr(i, 1) : "";
      check(one == a.value.charAt(i).chars(), "charAt", a.model);
      break;
    }
    case 6: {
      check((a.value == b.value) == (a.model == b.model ? 1 : 0), "==", a.model);
      // Unlike ==, the != operator is held to the exact byte difference, so its value counts and
      // not only whether it is zero.
      check((a.value != b.value.chars()) == modelDifference(a.model, b.model), "!=", a.model);
      check(sign(a.value.compareText(b.value)) == sign(modelCompareText(a.model, b.model)),
            "compareText", a.model);
      check(a.value.sameText(b.value) == (modelCompareText(a.model, b.model) == 0),
            "sameText", a.model);
      break;
    }
    case 7: {
      // std::string finds an empty text at position 0, but findText must treat it as not found. A
      // hit returns the text searched for, a miss the empty text.
      const bool occurs = !b.model.empty() && a.model.find(b.model) != std::string::npos;
      check((occurs ? b.model : std::string()) == brivel::findText(a.value, b.value).chars(),
            "findText", a.model);
      break;
    }
    case 8: {
      // The code is that of a signed char: byte 233 gives -23.
      const std::int16_t code =
          a.model.empty() ? 0 : static_cast<std::int16_t>(static_cast<signed char>(a.model[0]));
      check(brivel::charCode(a.value) == code, "charCode", a.model);
      const std::size_t n = a.model.size();
      check(brivel::length(a.value) == static_cast<std::int16_t>(n > 32767 ? 32767 : n),
            "length", a.model);
      break;
    }
    case 9: {
      // Appending in place, by each kind of right text, against the model's cut join.
      const std::int16_t roomBefore = a.value.room;
      switch (in.byte() % 4) {
        case 0: {
          const char c = static_cast<char>(in.byte());
          a.value += c;
          // Appending a zero byte adds nothing, but the cut still applies: a text assigned with
          // 960 characters comes out with 256.
          a.model = (a.model + (c == '\0' ? std::string() : std::string(1, c))).substr(0, 256);
          break;
        }
        case 1:
          a.value += b.value;
          a.model = (a.model + b.model).substr(0, 256);
          break;
        case 2:
          a.value += std::string(b.model);
          a.model = (a.model + b.model).substr(0, 256);
          break;
        default:
          // Source and target are the same buffer here, so growing it must not lose the text still
          // to be copied.
          a.value += a.value;
          a.model = (a.model + a.model).substr(0, 256);
          break;
      }
      checkHolds(a, "appended");
      check(a.value.size() == a.model.size(), "appended size", a.model);
      // Holds even when the append cut a long text down to 256 characters.
      check(a.value.room >= roomBefore, "room never shrinks", a.model);
      break;
    }
    case 10: {
      // std::string orders bytes as unsigned, so String must place those above 127 after ASCII
      // too.
      check((a.value < b.value) == (a.model < b.model), "<", a.model);
      check(std::string(a.value) == a.model, "to std::string", a.model);
      check(std::hash<String>()(a.value) == std::hash<std::string>()(a.model), "hash", a.model);
      const String fromStd(a.model);
      check(fromStd == a.value, "from std::string", a.model);
      break;
    }
    default: {
      String copy(a.value);
      check(a.model == copy.chars(), "copy", a.model);
      // The other operations only write to a; swapping lets the second String be changed as well.
      std::swap(a, b);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  Pair a{String(), ""}, b{String("start"), "start"};
  // Each step consumes at least its operation byte, so short inputs end early; the limit of 64
  // bounds the long ones.
  for (int steps = 0; steps < 64 && !in.done(); ++steps) step(in, a, b);
  return 0;
}

#include "input/standard_input.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "frame/platform/console_device.h"
#include "frame/platform/console_internals.h"
#include <brivel/input/line_editor.h>

namespace brivel {
namespace {

// A line read with the line editor, as the program will read it: what was typed (the line
// editor takes printable ASCII) and the line end.
std::string nextTypedLine() {
  String line = readLine();
  return std::string(line.chars()) + '\n';
}

// What is left of the typed line the last read did not take.
std::string& typedLeft() {
  static auto* left = new std::string;
  return *left;
}

ssize_t readCookie(void*, char* data, size_t size) {
  std::ptrdiff_t got = consoleReadStandardInput(data, size);
  if (got >= 0) return got;
  std::string& left = typedLeft();
  if (left.empty()) left = nextTypedLine();
  std::size_t count = std::min(size, left.size());
  std::memcpy(data, left.data(), count);
  left.erase(0, count);
  return static_cast<ssize_t>(count);
}

// std::cin reads through the stdin stream itself, one character at a time as libstdc++'s
// own synchronised buffer does, so that std::cin and scanf can take turns.
class StandardInputBuffer : public std::streambuf {
 public:
  explicit StandardInputBuffer(FILE* stream) : stream_(stream) {}

 protected:
  int_type underflow() override {
    int c = std::getc(stream_);
    if (c == EOF) return traits_type::eof();
    std::ungetc(c, stream_);
    return c;
  }
  int_type uflow() override {
    int c = std::getc(stream_);
    return c == EOF ? traits_type::eof() : c;
  }
  int_type pbackfail(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::eof();
    return std::ungetc(c, stream_) == EOF ? traits_type::eof() : c;
  }

 private:
  FILE* stream_;
};

// A stream of functions has no descriptor of its own (fileno says -1), and glibc's
// freopen, which reopens a stream on the descriptor it reports, fails on it. This one
// reads descriptor 0 through the console, so it reports 0: fileno(stdin) and isatty
// tell the truth, and freopen(path, "r", stdin) puts the file on descriptor 0 and makes
// stdin an ordinary stream of it, as in any program. glibc's FILE layout is public and
// fixed by its ABI; the wide-character state is set to none, as freopen expects of a
// byte stream (a stream of functions marks it unusable instead).
void giveStandardInputItsDescriptor(FILE* input) {
#ifdef __GLIBC__
  input->_fileno = STDIN_FILENO;
  input->_wide_data = nullptr;
#else
  (void)input;
#endif
}

}  // namespace

namespace {
// In place from the library's first use: the platform routes stdin when it makes its device.
const bool routedAtFirstUse = (consoleSetStandardInputRouting(routeStandardInputThroughConsole), true);
}  // namespace

void routeStandardInputThroughConsole() {
  static bool routed = false;
  if (routed) return;
  routed = true;
  cookie_io_functions_t functions{};
  functions.read = readCookie;
  FILE* input = fopencookie(nullptr, "r", functions);
  if (!input) return;
  giveStandardInputItsDescriptor(input);
  // The original stdin stays open (a program may have kept its pointer); it has read
  // nothing yet, or the program read from it before the start, and keeps that.
  stdin = input;
  // Never destroyed: std::cin may still be used while static objects are destroyed.
  static auto* buffer = new StandardInputBuffer(input);
  std::cin.rdbuf(buffer);
}

}  // namespace brivel

// What the fuzz targets share: turning fuzz bytes into a String, and a check that stops
// the run with a message (libFuzzer then saves the input that broke it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <brivel/text/string.h>

namespace brivel::fuzzing {

// A String holds no zero byte: each one becomes a space, so that the bytes after it still
// count (a space matters to every grammar fuzzed here).
inline std::string textOf(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  return text;
}

[[noreturn]] inline void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "property broken: %s\ntext: '%s'\n", what, text.c_str());
  std::abort();
}

inline void check(bool holds, const char* what, const std::string& text) {
  if (!holds) fail(what, text);
}

}  // namespace brivel::fuzzing

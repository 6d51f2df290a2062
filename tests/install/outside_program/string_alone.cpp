// string_alone: a program that includes one public header by its folder, not brivel.h, and
// prints a String joined from two texts.
#include <brivel/text/string.h>

#include <cstdio>

int main() {
  const brivel::String joined = brivel::String("one header, ") + "its folder";
  std::printf("%s\n", joined.c_str());
  return 0;
}

// The program that the colour tests run in a real terminal:
//   colour_probe          writes colour sequences of its own through std::cout, says where
//                         the library's cursor model stands afterwards, and ends at a key
//   colour_probe calls    colours by the library's calls and a hidden cursor, then ends at
//                         a key
#include <iostream>
#include <string>

#include <brivel.h>

namespace {

int ownSequences() {
  std::cout << "A\x1b[31mred\x1b[0mB";
  int column = brivel::getColumn();
  // Over several insertions, as a program builds a sequence from a number.
  int yellowOnBlue[] = {33, 44};
  std::cout << "\x1b[1;" << yellowOnBlue[0] << ";" << yellowOnBlue[1] << "m" << "Y" << "\x1b[m";
  int columnAfter = brivel::getColumn();
  std::cout << "\nmodel column " << column << " then " << columnAfter << "\n";
  std::cout << "ready";
  brivel::waitKey();
  brivel::quitProgram(0);
}

int calls() {
  brivel::setTextColour(brivel::LIGHT_RED);
  std::cout << "R";
  brivel::setBackgroundColour(brivel::BLUE);
  std::cout << "B";
  brivel::resetTextColours();
  std::cout << "N column " << brivel::getColumn() << "\n";
  brivel::hideCursor();
  std::cout << "ready";
  brivel::waitKey();
  brivel::quitProgram(0);
}

}  // namespace

int main(int argc, char** argv) {
  brivel::startProgram();
  if (argc > 1 && std::string(argv[1]) == "calls") return calls();
  return ownSequences();
}

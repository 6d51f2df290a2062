// The program that the colour tests run in a real terminal: it writes colour sequences of
// its own through std::cout, says where the library's cursor model stands afterwards, and
// ends at a key.
#include <iostream>

#include <brivel.h>

int main() {
  brivel::startProgram();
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

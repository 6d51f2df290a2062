// greeting: asks for a name and a number, and answers with a small table.
#include <brivel.h>

#include <iostream>

int main() {
  brivel::startProgram();
  brivel::String name = brivel::inputString("Your name?  ");
  std::int16_t number = brivel::inputInt("A number?  ");
  std::cout << brivel::String("Hello, ") + name + "!" << '\n';
  for (std::int16_t times = 1; times <= 3; ++times) {
    std::cout << times << " x " << number << " = " << times * number << '\n';
  }
  brivel::finishProgram();
}

// Shows the code of every key you press, as the waits see it: an ordinary key is its byte,
// an extended key (arrows, function keys, Home, ...) is 256 + its PC scan code. Esc ends.
#include <iostream>

#include "devices/key_wait.h"
#include "frame/program_frame.h"

namespace {

const char* nameOf(std::int16_t code) {
  switch (code) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 13: return "Enter";
    case 27: return "Esc";
    case 32: return "Space";
    case 315: return "F1";
    case 316: return "F2";
    case 324: return "F10";
    case 327: return "Home";
    case 328: return "Up";
    case 329: return "PgUp";
    case 331: return "Left";
    case 333: return "Right";
    case 335: return "End";
    case 336: return "Down";
    case 337: return "PgDn";
    case 338: return "Ins";
    case 339: return "Del";
    default: return nullptr;
  }
}

void describe(std::int16_t code) {
  std::cout << "code " << code;
  if (code >= brivel::EXTENDED_KEY_OFFSET)
    std::cout << "  (extended: 0, then scan code " << code - brivel::EXTENDED_KEY_OFFSET << ")";
  else if (code >= 1 && code <= 26)
    std::cout << "  (Ctrl-" << static_cast<char>('A' + code - 1) << ")";
  else if (code >= 33 && code < 127)
    std::cout << "  '" << static_cast<char>(code) << "'";
  if (const char* name = nameOf(code)) std::cout << "  " << name;
  std::cout << std::endl;
}

}  // namespace

int main() {
  brivel::startProgram();
  std::cout << "Press keys to see their codes; Esc ends." << std::endl;
  for (;;) {
    std::int16_t code = brivel::waitKey(0);
    describe(code);
    if (code == brivel::KEY_ESCAPE) break;
  }
  brivel::finishProgram();
}

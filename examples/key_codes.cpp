// Shows the code of every key you press, as the waits see it: an ordinary key is its byte,
// an extended key (arrows, function keys, Home, ...) is 256 + its PC scan code, and each
// has a name in <brivel/frame/platform/key_codes.h> (KEY_UP is 328). Esc ends.
#include <iostream>

#include <brivel/devices/key_wait.h>
#include <brivel/frame/platform/key_codes.h>
#include <brivel/frame/program_frame.h>

namespace {

const char* nameOf(std::int16_t code) {
  switch (code) {
    case brivel::KEY_BACKSPACE: return "Backspace";
    case brivel::KEY_TAB: return "Tab";
    case brivel::KEY_ENTER: return "Enter";
    case brivel::KEY_ESCAPE: return "Esc";
    case 32: return "Space";
    case brivel::KEY_F1: return "F1";
    case brivel::KEY_F2: return "F2";
    case brivel::KEY_F10: return "F10";
    case brivel::KEY_HOME: return "Home";
    case brivel::KEY_UP: return "Up";
    case brivel::KEY_PGUP: return "PgUp";
    case brivel::KEY_LEFT: return "Left";
    case brivel::KEY_RIGHT: return "Right";
    case brivel::KEY_END: return "End";
    case brivel::KEY_DOWN: return "Down";
    case brivel::KEY_PGDN: return "PgDn";
    case brivel::KEY_INS: return "Ins";
    case brivel::KEY_DEL: return "Del";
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

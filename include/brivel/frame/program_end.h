// The program's end: the two ways a program on the library ends. Code below the top of the
// library that must end the program (a quit key during a wait, the mouse driver's fatal
// error, the graphics window's close button) includes this header alone, not the rest of
// program start and finish. Neither function returns.
#pragma once

#include <cstdint>

namespace brivel {

// Ends the program in order: clean-up, "Press any key...", a beep, a key; status 0.
[[noreturn]] void finishProgram();
// Ends the program in order: clean-up, "Press any key...", a beep, a key; status code.
[[noreturn]] void finishProgram(std::int16_t code);
// Ends the program at once, after the clean-up, with exit status 0.
[[noreturn]] void quitProgram();
// Ends the program at once, after the clean-up, with the given exit status.
[[noreturn]] void quitProgram(std::int16_t code);

}  // namespace brivel

// Program start and finish: what every program on the library starts and ends with.
// finishProgram and quitProgram never return.
#pragma once

#include <cstdint>

namespace brivel {

// What the mouse detection answered at start; read only by cleanUpForExit.
extern std::int16_t mouseAtStart;

void startProgram();
[[noreturn]] void finishProgram();
[[noreturn]] void finishProgram(std::int16_t code);
[[noreturn]] void quitProgram();
[[noreturn]] void quitProgram(std::int16_t code);
void flushKeys();
void cleanUpForExit(std::int16_t code);
std::int16_t finishPause();

}  // namespace brivel

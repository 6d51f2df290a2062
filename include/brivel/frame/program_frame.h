// Program start and finish: what every program on the library starts and ends with.
// finishProgram and quitProgram (<brivel/frame/program_end.h>) never return.
#pragma once

#include <cstdint>

#include <brivel/frame/program_end.h>

namespace brivel {

// What the mouse detection answered at start; read only by cleanUpForExit.
extern std::int16_t mouseAtStart;

// The first call of a program: detects the mouse, discards keys typed ahead, and routes
// standard input (std::cin, scanf, fgets, getchar) through the console's line editor on a
// terminal (on a pipe they read standard input's bytes, shared in order with the keys).
void startProgram();
// Drops every key waiting; a second name of discardKeys (prefer discardKeys).
void flushKeys();
// The clean-up of both ends: speaker off, mouse released (code >= 0), keys dropped. The
// wait for the release also ends at Ctrl-C, since a terminal may never report it.
void cleanUpForExit(std::int16_t code);
// Shows "Press any key...", beeps 1000 Hz for 250 ms, waits for a key and returns its byte.
std::int16_t finishPause();

}  // namespace brivel

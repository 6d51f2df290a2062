// The switch between the text console and graphics mode, and the flag the rest of the
// library reads to decide how to behave (finish box, clearing the graphics screen).
#pragma once

#include <cstdint>

namespace brivel {

// 1 after enterGraphics, 0 again after leaveGraphics; nothing else writes it.
extern std::int16_t graphicsActive;

// Raw steps: start the graphics layer with automatic mode choice / return to text mode.
// Neither reads nor changes graphicsActive.
void initGraphics();
void closeGraphics();

// The value of graphicsActive.
std::int16_t inGraphicsMode();

// Guarded switch: start graphics with a black, cleared screen unless already active.
void enterGraphics();
// Guarded switch: close graphics and clear the text screen unless already in text mode.
void leaveGraphics();

}  // namespace brivel

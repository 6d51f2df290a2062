// The switch between the text console and graphics mode, and the flag the rest of the
// library reads to decide how to behave (finish box, clearing the graphics screen).
//
// Graphics mode is a 640x480 screen of the 16 VGA colours (see bgi.h). Where a display
// exists it is shown in a window, whose keys and mouse join the terminal's; where none
// exists (no DISPLAY or WAYLAND_DISPLAY, or the display does not answer) the drawing goes
// into the framebuffer alone and the program goes on: enterGraphics still sets
// graphicsActive to 1, because the layer can take every drawing call and the finish box
// and clearing still have a screen to work on. Nothing is reported either way.
//
// The window's close button ends the program as quitProgram(0) does (see
// graphics/graphics_console.h).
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

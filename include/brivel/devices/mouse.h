// The mouse driver interface: detection, cursor show and hide, status, position, and the
// generic driver call. Without a driver every call behaves as "no mouse".
//
// Positions are in the driver's units, MOUSE_UNITS_PER_CELL (8) to a character cell
// across and down, with 0 at the top left cell: the cell at column c, row r (1-based) is
// x = (c - 1) * 8, y = (r - 1) * 8, and cell = x / 8 + 1. Button masks: MOUSE_LEFT_BUTTON
// 1, MOUSE_RIGHT_BUTTON 2, MOUSE_MIDDLE_BUTTON 4 (key_codes.h).
#pragma once

#include <cstdint>

#include <brivel/frame/platform/key_codes.h>

namespace brivel {

// 1 when the last detectMouse found a mouse driver, else 0.
extern std::int16_t mousePresent;
// 1 while the library believes the mouse cursor is hidden.
extern std::int16_t mouseCursorHidden;

// Resets the mouse driver; 1 when one answered (also kept in mousePresent), else 0.
std::int16_t detectMouse();
// Shows the mouse cursor, when a mouse is present.
void showMouse();
// Hides the mouse cursor, when a mouse is present.
void hideMouse();
// Hides the mouse cursor when the library believes it is shown.
void hideMouseIfShown();
// The mouse position in driver units (8 a cell, origin 0) and the mask of the buttons
// held (all 0 without a mouse).
void getMouseStatus(std::int16_t& x, std::int16_t& y, std::int16_t& buttons);
// Moves the mouse cursor to (x, y) in driver units (8 a cell, origin 0), when a mouse is
// present.
void setMousePosition(const std::int16_t& x, const std::int16_t& y);
// Moves the mouse cursor to (x, y), passing extra in BX, when a mouse is present.
void setMousePosition(const std::int16_t& x, const std::int16_t& y, const std::int16_t& extra);
// Calls a mouse driver function; m2, m3 and m4 are its registers, in or out by function.
void mouseCall(const std::int16_t& function, std::int16_t& m2, std::int16_t& m3, std::int16_t& m4);
// Writes "Mouse error" on its own line and ends the program through finishProgram (0).
[[noreturn]] void mouseError();

}  // namespace brivel

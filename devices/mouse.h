// The mouse driver interface: detection, cursor show and hide, status, position, and the
// generic driver call. Without a driver every call behaves as "no mouse".
#pragma once

#include <cstdint>

namespace brivel {

extern std::int16_t mousePresent;
extern std::int16_t mouseCursorHidden;

std::int16_t detectMouse();
void showMouse();
void hideMouse();
void hideMouseIfShown();
void getMouseStatus(std::int16_t& x, std::int16_t& y, std::int16_t& buttons);
void setMousePosition(const std::int16_t& x, const std::int16_t& y);
void setMousePosition(const std::int16_t& x, const std::int16_t& y, const std::int16_t& extra);
void mouseCall(const std::int16_t& function, std::int16_t& m2, std::int16_t& m3, std::int16_t& m4);
[[noreturn]] void mouseError();

}  // namespace brivel

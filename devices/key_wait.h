// Waiting for keys, clicks and time. Key codes: an ordinary key is its byte, an extended
// key EXTENDED_KEY_OFFSET + its scan code; mouse events are negative (a click is minus
// its button mask, a movement MOUSE_MOVED). A selector above 0 is one key, 0 any key,
// below 0 any key or mouse event.
#pragma once

#include <cstdint>

namespace brivel {

constexpr std::int16_t EXTENDED_KEY_OFFSET = 256;
constexpr std::int16_t MOUSE_MOVED = -8;
constexpr std::int16_t WAIT_SLICE_MS = 50;
constexpr std::int16_t KEY_ESCAPE = 27;

void discardKeys();
std::int16_t keyPressed();
std::int16_t readKey();
std::int16_t checkKey(std::int16_t key);
std::int16_t quitIfKey();
std::int16_t quitIfKey(std::int16_t key);
std::int16_t waitKey();
std::int16_t waitKey(std::int16_t key);
std::int16_t waitKeyFor(std::int16_t key, std::int16_t ms);
[[noreturn]] void waitKeyThenQuit();
[[noreturn]] void waitKeyThenQuit(const std::int16_t& key);
std::int16_t delayOrQuit(std::int16_t key, std::int16_t ms);
std::int16_t waitClick();
std::int16_t waitClick(std::int16_t button);
std::int16_t mouseEvent();
std::int16_t rawKeyIs(std::int16_t code);
std::int16_t getRawKey();
std::int16_t waitRawKey(std::int16_t code);
std::int16_t readRawKey();

}  // namespace brivel

// Waiting for keys, clicks and time. Key codes: an ordinary key is its byte, an extended
// key EXTENDED_KEY_OFFSET + its scan code; mouse events are negative (a click is minus
// its button mask, a movement MOUSE_MOVED). A selector above 0 is one key, 0 any key,
// below 0 any key or mouse event.
//
// Every wait blocks in the console platform between two polls, so a waiting program uses
// no CPU. Timed waits check at fixed points of the platform clock counted from their
// start (waitKeyFor: the remainder of ms / 50 first, then every 50 ms; delayOrQuit: every
// 50 ms from the start, the remainder last), so the slices do not drift. Times of 0 or
// less wait nothing and look once.
#pragma once

#include <cstdint>

namespace brivel {

constexpr std::int16_t EXTENDED_KEY_OFFSET = 256;
constexpr std::int16_t MOUSE_MOVED = -8;
constexpr std::int16_t WAIT_SLICE_MS = 50;
constexpr std::int16_t KEY_ESCAPE = 27;

// The memory of mouseEvent, shared by every caller: 0 never polled, 1 idle (no button
// held at the last poll), negative while a button is held (minus the mask last seen).
// lastMouseX and lastMouseY are the reference position for movement.
extern std::int16_t mouseEventState;
extern std::int16_t lastMouseX;
extern std::int16_t lastMouseY;
// Set once a poll made outside any wait (mouseEvent, or checkKey or quitIfKey with a
// negative selector) has switched the terminal's mouse reporting on. Such polls come from
// the program's own loop, so reports must keep arriving between them: reporting then
// stays on until the program ends. Waits that take mouse events hold reporting only
// while they wait.
extern bool mousePollingKeepsReporting;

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

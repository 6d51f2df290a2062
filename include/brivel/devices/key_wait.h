// Waiting for keys, clicks and time. Key codes (named in key_codes.h): an ordinary
// key is its byte (KEY_ENTER), an extended key EXTENDED_KEY_OFFSET + its scan code
// (KEY_UP, KEY_F1); mouse events are negative (a click is minus its button mask,
// CLICK_LEFT, a movement MOUSE_MOVED). A selector above 0 is one key, 0 any key,
// below 0 any key or mouse event.
//
// Every wait blocks in the console platform between two polls, so a waiting program uses
// no CPU. Timed waits check at fixed points of the platform clock counted from their
// start (waitKeyFor: the remainder of ms / 50 first, then every 50 ms; delayOrQuit: every
// 50 ms from the start, the remainder last), so the slices do not drift. Times of 0 or
// less wait nothing and look once. Times are 32-bit milliseconds: every positive int is
// honoured in full (waitKeyFor(0, 40000) waits 40 s; the largest, about 24.8 days).
#pragma once

#include <cstdint>

#include <brivel/frame/platform/key_codes.h>

namespace brivel {

// The slice, in milliseconds, between two checks of a timed wait.
constexpr std::int16_t WAIT_SLICE_MS = 50;

// The memory of mouseEvent, shared by every caller: 0 never polled, 1 idle (no button
// held at the last poll), negative while a button is held (minus the mask last seen).
// lastMouseX and lastMouseY are the reference position for movement.
extern std::int16_t mouseEventState;
extern std::int16_t lastMouseX;
extern std::int16_t lastMouseY;

// Drops every key waiting; flushKeys is a second name (prefer discardKeys).
void discardKeys();
// Nonzero when a key is waiting; reads nothing.
std::int16_t keyPressed();
// The next key code (an extended key folded into one code), or 0 when no key is waiting.
std::int16_t readKey();
// Looks at one key without waiting: the selected key or 0, any key's code, or a mouse event.
std::int16_t checkKey(std::int16_t key);
// Ends the program (quitProgram) when any key is waiting; otherwise returns 0.
std::int16_t quitIfKey();
// Ends the program when the selected key (or event) is waiting; else the key read, or 0.
std::int16_t quitIfKey(std::int16_t key);
// Waits for any key and returns its code.
std::int16_t waitKey();
// Waits for the selected key (0 any key, below 0 also a mouse event) and returns its code.
std::int16_t waitKey(std::int16_t key);
// As waitKey, for at most ms milliseconds; 0 when the time runs out.
std::int16_t waitKeyFor(std::int16_t key, std::int32_t ms);
// Waits for any key, then ends the program.
[[noreturn]] void waitKeyThenQuit();
// Waits for the selected key (0 any key, below 0 also a mouse event), then ends the program.
[[noreturn]] void waitKeyThenQuit(const std::int16_t& key);
// Pauses ms milliseconds, ending the program when the selected key comes during the pause.
std::int16_t delayOrQuit(std::int16_t key, std::int32_t ms);
// Waits for a left or right click and returns its button mask; Esc ends the program.
std::int16_t waitClick();
// Waits for a click of the selected buttons (-1: the first movement); Esc ends the program.
std::int16_t waitClick(std::int16_t button);
// Polls the mouse once: a click code on release, MOUSE_MOVED after a movement, else 0.
std::int16_t mouseEvent();
// 1 when the next raw key byte waiting is code, else 0; a differing byte is dropped.
std::int16_t rawKeyIs(std::int16_t code);
// Waits for the next raw key byte (0..255) and returns it.
std::int16_t getRawKey();
// Waits until the raw byte code has been read (others are dropped) and returns it.
std::int16_t waitRawKey(std::int16_t code);
// The next raw key byte, or 0 when no key is waiting.
std::int16_t readRawKey();

}  // namespace brivel

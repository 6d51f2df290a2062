// The state of the key and click waits that only the library and its test kit touch,
// beside the public operations of <brivel/devices/key_wait.h>.
#pragma once

namespace brivel {

// Set once a poll made outside any wait (mouseEvent, or checkKey or quitIfKey with a
// negative selector) has switched the terminal's mouse reporting on. Such polls come from
// the program's own loop, so reports must keep arriving between them: reporting then
// stays on until the program ends. Waits that take mouse events hold reporting only
// while they wait.
extern bool mousePollingKeepsReporting;

}  // namespace brivel

// Standard input through the console: from the library's first use on (the platform makes
// its device, or startProgram), std::cin, std::getline, scanf, fgets(..., stdin) and
// getchar read what the console gives. stdin reports descriptor 0, so that fileno, isatty
// and freopen work on it as on any stream.
//
// On a terminal (and on the test kit's scripted console) each line is read with the line
// editor, as inputString reads it: echo, Backspace and Left erase, Enter ends the line and
// gives "\n", Esc erases it (an empty line), Ctrl-C ends the program as the line editor
// does, and a line that fills its row ends empty. The line editor takes printable ASCII;
// other keys are not part of the line. The terminal has no end of file: a loop reading
// until the input fails ends with Ctrl-C.
//
// On a pipe or a file the bytes come as they stand, shared with the library's own key
// reading as stream_device.h says.
#pragma once

namespace brivel {

// Installs the routing once: a read stream replaces stdin, and std::cin reads from it
// (so that std::cin and scanf share one buffer and can be mixed).
void routeStandardInputThroughConsole();

}  // namespace brivel

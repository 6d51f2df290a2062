// C stdio and the C++ error streams routed through the console device, so that the cursor
// model follows what printf, puts, putchar, fwrite and std::cerr write as well, and their
// text is read as std::cout's is (UTF-8 or code page 437,
// <brivel/frame/platform/text_encoding.h>).
//
// stdout (and stderr, when it is the same terminal) become unbuffered cookie streams whose
// writes go through consoleWrite in the order they are made, interleaved correctly with
// std::cout. On a pipe or a file only stdout is routed (the stream device's buffer holds
// its text, so it still goes out in few writes); stderr there is a log, not the console,
// and keeps its own bytes, in graphics mode too. Standard input has a routing of its own, made by
// startProgram (input/standard_input.h).
#pragma once

namespace brivel {

// True when stderr is a terminal and the same one as stdout.
bool standardErrorIsStandardOutputTerminal();
// Installs the routing (once): stdout, and stderr with std::cerr and std::clog when
// withError. Flushes what the original streams held first.
void routeStdioThroughConsole(bool withError);

}  // namespace brivel

// C stdio and the C++ error streams routed through the console device, so that the cursor
// model follows what printf, puts, putchar, fwrite and std::cerr write as well.
//
// stdout (and stderr, when it is the same terminal) become unbuffered cookie streams whose
// writes go to the console device in the order they are made, interleaved correctly with
// std::cout. Every routed byte passes through one function, consoleWriteStdio: it takes
// the bytes as the library's own text today; a decoding of stdio text (UTF-8, say) would
// go there, and a read cookie installed as stdin would give scanf and std::cin the line
// editor in the same way.
#pragma once

namespace brivel {

// True when stderr is a terminal and the same one as stdout.
bool standardErrorIsStandardOutputTerminal();
// Installs the routing (once): stdout, and stderr with std::cerr and std::clog when
// withError. Flushes what the original streams held first.
void routeStdioThroughConsole(bool withError);

}  // namespace brivel

// The kind of terminal the program runs on: one that takes escape sequences, or one that
// cannot move the cursor (TERM unset, empty, "dumb", a path, or a name with no terminfo
// entry in the usual places), which gets plain text only (terminal_device.h).
#pragma once

namespace brivel {

enum class TerminalKind { Capable, Dumb };

// From TERM, and whether its terminfo entry exists: one look at start-up.
TerminalKind terminalKindFromEnvironment();

}  // namespace brivel

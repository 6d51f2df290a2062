// Every escape sequence the library sends to a terminal, in one table (ECMA-48 and the
// xterm private modes; each is understood by xterm, VTE, kitty, tmux and the Linux
// console, and the tmux tests in tests/frame/ and tests/app/ pin them):
//
//   name             bytes                      effect
//   kIndex           ESC D                      down one row, same column; scrolls at the
//                                               bottom (IND)
//   kClearToRowEnd   CSI K                      blank from the cursor to the row's end (EL)
//   kClearRow        CSI 2 K                    blank the whole row, cursor stays (EL 2)
//   kClearScreen     CSI H CSI 2 J              cursor to the top left, blank the screen
//   kAskPosition     CSI 6 n                    the terminal answers CSI row ; column R
//   kMouseOn         CSI ? 1003 h CSI ? 1006 h  report every motion and button, in SGR form
//   kMouseOff        CSI ? 1006 l CSI ? 1003 l  every mouse reporting mode off (any a
//                    CSI ? 1002 l CSI ? 1000 l  program may have left on)
//   kCursorShown     CSI ? 25 h                 the cursor visible (showCursor; at the restore)
//   kCursorHidden    CSI ? 25 l                 the cursor hidden (hideCursor)
//   kColoursReset    CSI 0 m                    the terminal's own colours and attributes
//                                               again (at the restore, after colours)
//   colours(t, b)    CSI 0 ; 30+ ; 40+ m        PC colours as SGR (setTextColour and the
//                                               rest); a program's own SGR sequences pass
//                                               through as written
//   cursorTo(c, r)   CSI r ; c H                cursor to column c of row r (CUP)
//   csi(n, 'A'/'C'/'D')  CSI n A / C / D        n rows up, n columns right / left
//
// Nothing here is sent to a terminal that takes no escape sequences (TerminalKind::Dumb).
#pragma once

#include <string>

namespace brivel::escape {

constexpr const char kIndex[] = "\x1b" "D";
constexpr const char kClearToRowEnd[] = "\x1b[K";
constexpr const char kClearRow[] = "\x1b[2K";
constexpr const char kClearScreen[] = "\x1b[H\x1b[2J";
constexpr const char kAskPosition[] = "\x1b[6n";
constexpr const char kMouseOn[] = "\x1b[?1003h\x1b[?1006h";
constexpr const char kMouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
constexpr const char kCursorShown[] = "\x1b[?25h";
constexpr const char kCursorHidden[] = "\x1b[?25l";
constexpr const char kColoursReset[] = "\x1b[0m";

// The PC's colours (0..15: black, blue, green, cyan, red, magenta, brown, light grey, then
// their bright forms) as one SGR sequence, after a reset; -1 leaves the terminal's own.
// The low eight are the ANSI colours in another order, the bright eight 90-97 and 100-107.
inline std::string colours(int text, int background) {
  static constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::string sgr = "\x1b[0";
  if (text >= 0) sgr += ";" + std::to_string((text & 8 ? 90 : 30) + kAnsiOfPc[text & 7]);
  if (background >= 0) sgr += ";" + std::to_string((background & 8 ? 100 : 40) + kAnsiOfPc[background & 7]);
  return sgr + "m";
}

inline std::string csi(int count, char final) { return "\x1b[" + std::to_string(count) + final; }

inline std::string cursorTo(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace brivel::escape

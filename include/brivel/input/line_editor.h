// The line editor: reads one line typed at the console, echoing it as it is typed.
//
// Keys: printable characters (32..127) are appended and echoed; Backspace and Left arrow
// erase the last character; Right arrow recalls the character of the previous entry at
// the current position; Enter ends the entry; Esc erases what was typed and ends it with
// entryAborted set; Ctrl-C shows "<Ctrl-C>", sounds 1000 Hz and ends the program with
// exit status 1. Every other key is ignored.
//
// A character echoed into the last column of its row fills the line: the entry is
// abandoned at once and readLine returns an empty String without an end of line, the
// cursor at the start of the next row. The next row is seen through the console's line
// count too, so a wrap on the bottom row (where the screen scrolls and the row number
// stays) also ends the entry.
//
// A line never holds more than MAX_JOINED_LENGTH characters, the most a String join
// builds; on a terminal wider than that, a character that would go past it is ignored
// like any other key without meaning.
#pragma once

#include <cstdint>

#include <brivel/text/string.h>

namespace brivel {

// 1 when the last readLine ended with Esc, 0 otherwise. Only readLine writes it.
extern std::int16_t entryAborted;

// Reads one line at the cursor (just after the caller's prompt). Enter and Esc print an
// end of line; a non-empty line ended by Enter becomes the previous entry for recall.
String readLine();

}  // namespace brivel

// Text colours by name: the 16 colours of the PC's text screen, for the text written from
// now on and for its background.
//
//   brivel::setTextColour(brivel::YELLOW);
//   brivel::setBackgroundColour(brivel::BLUE);
//   std::cout << "Warning";
//   brivel::resetTextColours();
//
// A terminal that can take escape sequences shows them (the bright eight as its bright
// colours); on a pipe or a file, and on a terminal without escape sequences (TERM unset,
// "dumb" or unknown), the calls send nothing. The process's end puts the terminal's own
// colours back. A program may write its own colour sequences (ESC [ ... m) with std::cout
// instead: they reach a terminal or a pipe as written and move no cursor.
//
// The BGI's colours (<brivel/graphics/bgi.h>) are the same 16 in the same order: its
// BLACK, BLUE, ... WHITE are these very constants (its LIGHTGRAY, DARKGRAY and the other
// light ones are its own names for the same values).
#pragma once

namespace brivel {

// The 16 PC colours, in the PC's order.
enum PcColour : int {
  BLACK = 0,
  BLUE = 1,
  GREEN = 2,
  CYAN = 3,
  RED = 4,
  MAGENTA = 5,
  BROWN = 6,  // dark yellow on most terminals
  LIGHT_GREY = 7,
  DARK_GREY = 8,
  LIGHT_BLUE = 9,
  LIGHT_GREEN = 10,
  LIGHT_CYAN = 11,
  LIGHT_RED = 12,
  LIGHT_MAGENTA = 13,
  YELLOW = 14,
  WHITE = 15
};

// The colour of the text written from now on; the background stays. A value outside 0 to
// 15 is taken modulo 16; a negative one gives the terminal's own text colour.
void setTextColour(int colour);
// The background of the text written from now on; the text's colour stays. As
// setTextColour for values outside 0 to 15.
void setBackgroundColour(int colour);
// The terminal's own colours again, for text and background.
void resetTextColours();

}  // namespace brivel

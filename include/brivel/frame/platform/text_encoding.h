// How the bytes a program writes are shown on the screen.
//
// By default, text is read as UTF-8 where it is valid UTF-8, so that "Zoë 20°C €5" in a
// UTF-8 source file shows as written, whichever way it is written: std::cout, printf and
// the rest of C stdio on stdout, and std::cerr and stderr when they go to the same
// terminal. Bytes above 127 that are not valid UTF-8 stay code page 437 characters, so a
// program writing the PC's box-drawing bytes (218 196 191) still draws its boxes. On a
// pipe or a file the same rule gives the bytes written out: UTF-8 characters as they are,
// code page 437 characters in their UTF-8 form (stderr there keeps its own bytes).
//
// The rule works on runs: a run of bytes above 127 with no byte below 128 between them is
// shown as UTF-8 when the whole run is valid UTF-8 of printable characters, and otherwise
// every byte of the run is a code page 437 character; a run longer than 256 bytes is
// judged UTF-8 by its first 256 bytes, and then a byte that breaks it later is, with the
// rest of the run from the character it broke, code page 437. A run may arrive over several writes
// (a character written in two putchar calls is joined); it ends at the next byte below
// 128, and before anything else the console does (a cursor move or query, a key read, a
// wait, the end of the program). A run that is valid in both readings is taken as UTF-8:
// CP437 text that happens to be valid UTF-8 (byte pairs such as 196 128, "─Ç") then shows
// as UTF-8. Such programs call setTextEncoding(TextEncoding::Cp437).
//
// A UTF-8 character takes one cell of the console's row (two for the wide characters of
// East Asian scripts, by the rules of the C library's wcwidth but from the library's own
// table of the Unicode data, so that characters newer than the C library's tables are
// still characters of one cell); characters of no width (combining
// accents) are passed to the terminal, which puts them on the character before, and take
// no cell. The line-full rule and the marker's column count cells, so a UTF-8 character
// counts as one column as a CP437 character does. Where a screen has only code page 437
// cells (the graphics screen, the test kit's scripted console), a character CP437 has is
// shown as that cell and any other as '?' (a wide one as "? ").
#pragma once

namespace brivel {

// The two ways of reading the bytes a program writes.
enum class TextEncoding {
  Utf8,  // valid UTF-8 runs are UTF-8, every other byte above 127 is code page 437 (default)
  Cp437  // every byte is a code page 437 character, as on the PC
};

// Chooses how the bytes written from now on are shown; text written before the call is
// shown the way it was read then. May be called at any time, before startProgram too.
void setTextEncoding(TextEncoding encoding);
// The encoding in use.
TextEncoding textEncoding();

}  // namespace brivel

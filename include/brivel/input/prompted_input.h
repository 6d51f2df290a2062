// Prompted entry of texts and numbers.
//
// Each entry prints its prompt (as it stands, no end of line; the forms without a prompt
// print nothing), reads a line with readLine and, for numbers, checks it with the
// validators. A wrong number is marked with showEntryError and asked again until it is
// valid or the user presses Esc, which returns 0 with entryAborted set. A line that comes
// back empty (Enter at once, or a line that filled its row) is asked again silently.
//
//   inputString   the line as typed, no check, no retry; empty after Esc
//   inputInt      the low 16 bits of the 32-bit integer typed, no range check (getInt)
//   inputLong     a 32-bit integer, wrapping as the validator does (getLong)
//   inputFloat    the real typed, rounded to float (getFloat); a value beyond the range
//                 of a float becomes an infinity of its sign and is not rejected
//   inputDouble   the real typed, in double precision (getDouble)
//
// The prompt is only read, so it is taken by const reference: a text, a String or a
// std::string is passed as before, and a program that asks with the same String again
// and again copies nothing.
#pragma once

#include <cstdint>

#include <brivel/text/string.h>

namespace brivel {

// The first screen column at which the marker is drawn to the left of the faulty character.
constexpr std::int16_t MARKER_SWITCH_COLUMN = 40;

// Reads a line of text, with no prompt.
String inputString();
// Prints the prompt and reads a line of text.
String inputString(const String& prompt);

// Reads a 16-bit integer, asking again until it is valid; no prompt.
std::int16_t inputInt();
// Prints the prompt and reads a 16-bit integer, asking again until it is valid.
std::int16_t inputInt(const String& prompt);
// Reads a 32-bit integer, asking again until it is valid; no prompt.
std::int32_t inputLong();
// Prints the prompt and reads a 32-bit integer, asking again until it is valid.
std::int32_t inputLong(const String& prompt);
// Reads a real number as float, asking again until it is valid; no prompt.
float inputFloat();
// Prints the prompt and reads a real number as float, asking again until it is valid.
float inputFloat(const String& prompt);
// Reads a real number as double, asking again until it is valid; no prompt.
double inputDouble();
// Prints the prompt and reads a real number as double, asking again until it is valid.
double inputDouble(const String& prompt);

// Second name of inputInt, the same behaviour; prefer inputInt.
std::int16_t getInt();
// Second name of inputInt, the same behaviour; prefer inputInt.
std::int16_t getInt(const String& prompt);
// Second name of inputLong, the same behaviour; prefer inputLong.
std::int32_t getLong();
// Second name of inputLong, the same behaviour; prefer inputLong.
std::int32_t getLong(const String& prompt);
// Second name of inputFloat, the same behaviour; prefer inputFloat.
float getFloat();
// Second name of inputFloat, the same behaviour; prefer inputFloat.
float getFloat(const String& prompt);
// Second name of inputDouble, the same behaviour; prefer inputDouble.
double getDouble();
// Second name of inputDouble, the same behaviour; prefer inputDouble.
double getDouble(const String& prompt);

// Marks a rejected entry on the row below it, while a 440 Hz tone sounds: a corner under
// the faulty character (for a missing number, under the place where a digit was expected)
// with "[Invalid character]" or "[Missing a number]" to its right (└──message), or, from
// MARKER_SWITCH_COLUMN on, to its left (message──┘). Then a blank row, 100 ms later 280 Hz
// for 150 ms, and silence. startColumn is the 0-based column where the prompt began;
// code is the validator's entry status code. ENTRY_EMPTY shows and sounds nothing.
void showEntryError(const String& prompt, std::int16_t startColumn, std::int16_t code);

}  // namespace brivel

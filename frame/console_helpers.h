// Console helpers: clearing in either display mode, the text cursor, tones, a delay that
// tolerates zero and negative times, and "Press any key to continue . . .".
#pragma once

#include <cstdint>

namespace brivel {

void clearScreen();
void setColumn(std::int16_t column);
void setRow(std::int16_t row);
void setPosition(std::int16_t column, std::int16_t row);
std::int16_t getColumn();
std::int16_t getRow();
void tone(std::int16_t hertz);
void silence();
void delayMs(std::int16_t milliseconds);
void pressAnyKey();

}  // namespace brivel

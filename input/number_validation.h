// The number validators: a typed text to a number, or the exact place where it is wrong.
//
// Entry status code: 0 valid; ENTRY_EMPTY nothing entered; n > 0 an invalid character at
// index n - 1; other n < 0 a number missing at index -n - 1.
#pragma once

#include <cstdint>

#include "text/string.h"

namespace brivel {

constexpr std::int16_t ENTRY_EMPTY = static_cast<std::int16_t>(0x8000);

std::int16_t digitValue(String text, std::int16_t index);
void validateInteger(const String& text, std::int32_t& value, std::int16_t& code);
void validateInteger(const String& text, std::int16_t& value, std::int16_t& code);
void validateReal(const String& text, double& value, std::int16_t& code);
void validateReal(const String& text, float& value, std::int16_t& code);

}  // namespace brivel

/*
 * Sets one console colour by passing the other back as the console reports it, or passes -1 for
 * both.
 */
#include <brivel/frame/platform/text_colours.h>

#include <cstdint>

#include <brivel/frame/platform/console_platform.h>

namespace brivel {

// Only the low four bits count, so 17 becomes 1; any negative becomes -1.
void setTextColour(int colour) {
  consoleSetColours(static_cast<std::int16_t>(colour < 0 ? -1 : colour & 15), consoleBackgroundColour());
}

void setBackgroundColour(int colour) {
  consoleSetColours(consoleTextColour(), static_cast<std::int16_t>(colour < 0 ? -1 : colour & 15));
}

void resetTextColours() { consoleSetColours(-1, -1); }

}  // namespace brivel

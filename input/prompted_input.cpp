#include <brivel/input/prompted_input.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <type_traits>

#include <brivel/frame/console_helpers.h>
#include <brivel/frame/platform/console_platform.h>
#include <brivel/input/line_editor.h>
#include <brivel/input/number_validation.h>

namespace brivel {
namespace {

constexpr char MARKER_CORNER_RIGHT = static_cast<char>(192);  // └
constexpr char MARKER_LINE = static_cast<char>(196);          // ─
constexpr char MARKER_CORNER_LEFT = static_cast<char>(217);   // ┘
constexpr std::int16_t FIRST_TONE_HZ = 440;
constexpr std::int16_t SECOND_TONE_HZ = 280;
constexpr std::int16_t FIRST_TONE_AFTER_MARKER_MS = 100;
constexpr std::int16_t SECOND_TONE_MS = 150;

// The retry loop of every number entry: prompt, line, check, marker, again.
template <typename Value>
Value askNumber(const String& prompt) {
  for (;;) {
    const auto startColumn = static_cast<std::int16_t>(getColumn() - 1);
    consoleOut() << prompt;
    String line = readLine();
    if (entryAborted) return Value{0};
    Value value{0};
    std::int16_t code = 0;
    if constexpr (std::is_floating_point_v<Value>)
      validateReal(line, value, code);
    else
      validateInteger(line, value, code);
    if (code == 0) return value;
    showEntryError(prompt, startColumn, code);
  }
}

void drawMarker(std::int16_t column, const char* message) {
  std::ostream& out = consoleOut();
  if (column < MARKER_SWITCH_COLUMN) {
    setColumn(column);
    out << MARKER_CORNER_RIGHT << MARKER_LINE << MARKER_LINE << message << std::endl;
  } else {
    setColumn(static_cast<std::int16_t>(column - (static_cast<int>(std::strlen(message)) + 2)));
    out << message << MARKER_LINE << MARKER_LINE << MARKER_CORNER_LEFT << std::endl;
  }
}

}  // namespace

void showEntryError(const String& prompt, std::int16_t startColumn, std::int16_t code) {
  if (code == ENTRY_EMPTY) return;
  tone(FIRST_TONE_HZ);
  const char* message = code < 0 ? "[Missing a number]" : "[Invalid character]";
  // The typed text began just after the prompt; |code| is the 1-based place in it. The
  // prompt takes a cell for each character it shows, whatever its bytes (UTF-8 text).
  const int column = startColumn + consoleTextCells(prompt.chars()) + std::abs(static_cast<int>(code));
  drawMarker(static_cast<std::int16_t>(column), message);
  consoleOut() << std::endl;
  delayMs(FIRST_TONE_AFTER_MARKER_MS);
  tone(SECOND_TONE_HZ);
  delayMs(SECOND_TONE_MS);
  silence();
}

String inputString() { return inputString(String()); }

String inputString(const String& prompt) {
  consoleOut() << prompt;
  String line = readLine();
  if (entryAborted) return String();
  return line;
}

std::int32_t inputLong() { return inputLong(String()); }
std::int32_t inputLong(const String& prompt) { return askNumber<std::int32_t>(prompt); }

// The validator's 16-bit form keeps the low 16 bits of the 32-bit integer typed.
std::int16_t inputInt() { return inputInt(String()); }
std::int16_t inputInt(const String& prompt) { return askNumber<std::int16_t>(prompt); }

double inputDouble() { return inputDouble(String()); }
double inputDouble(const String& prompt) { return askNumber<double>(prompt); }

// The validator's float form rounds as IEEE does: values beyond its range become
// infinities of their sign.
float inputFloat() { return inputFloat(String()); }
float inputFloat(const String& prompt) { return askNumber<float>(prompt); }

std::int16_t getInt() { return inputInt(); }
std::int16_t getInt(const String& prompt) { return inputInt(prompt); }
std::int32_t getLong() { return inputLong(); }
std::int32_t getLong(const String& prompt) { return inputLong(prompt); }
float getFloat() { return inputFloat(); }
float getFloat(const String& prompt) { return inputFloat(prompt); }
double getDouble() { return inputDouble(); }
double getDouble(const String& prompt) { return inputDouble(prompt); }

}  // namespace brivel

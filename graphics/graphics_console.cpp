#include "graphics/graphics_console.h"

#include <poll.h>

#include "frame/cp437.h"
#include "frame/program_frame.h"
#include "graphics/graphics_screen.h"

namespace brivel {
namespace {

constexpr int kExtendedKey = 256;

// Decodes one UTF-8 character at text; returns its code point and advances text, or
// returns -1 for a malformed sequence (skipping one byte).
long nextCodePoint(const unsigned char*& text) {
  unsigned char lead = *text++;
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return -1;
  long codePoint = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if ((*text & 0xC0) != 0x80) return -1;
    codePoint = (codePoint << 6) | (*text++ & 0x3F);
  }
  return codePoint;
}

}  // namespace

GraphicsConsole::GraphicsConsole(GraphicsScreen& screen)
    : screen_(screen), cursor_(COLUMNS, ROWS), mouse_(SCREEN_WIDTH, SCREEN_HEIGHT, 1, 1, 3) {}

void GraphicsConsole::reset() {
  cursor_ = CursorModel(COLUMNS, ROWS);
  keys_.clear();
  mouse_ = MouseDriverModel(SCREEN_WIDTH, SCREEN_HEIGHT, 1, 1, 3);
  closeRequested_ = false;
  closing_ = false;
  windowMouseSeen_ = false;
}

void GraphicsConsole::write(const char* data, std::size_t size) {
  Framebuffer& pixels = screen_.framebuffer();
  for (std::size_t i = 0; i < size; ++i) {
    auto byte = static_cast<unsigned char>(data[i]);
    CursorEffect effect = cursor_.write(byte);
    if (effect.place)
      pixels.drawGlyph((effect.placeColumn - 1) * CELL_WIDTH, (effect.placeRow - 1) * CELL_HEIGHT, byte,
                       TEXT_COLOUR, screen_.backgroundColour);
    if (effect.scrolled) pixels.scrollUp(CELL_HEIGHT, screen_.backgroundColour);
  }
  screen_.show();
}

void GraphicsConsole::clearLineEnd() {
  int top = (cursor_.row() - 1) * CELL_HEIGHT;
  screen_.framebuffer().fill((cursor_.column() - 1) * CELL_WIDTH, top, SCREEN_WIDTH - 1, top + CELL_HEIGHT - 1,
                             screen_.backgroundColour);
  screen_.show();
}

void GraphicsConsole::clearScreen() {
  screen_.framebuffer().fillAll(screen_.backgroundColour);
  cursor_.moveTo(1, 1);
  screen_.show();
}

bool GraphicsConsole::keyWaiting() {
  takeWindowEvents();
  return !keys_.empty();
}

int GraphicsConsole::getKey() {
  for (;;) {
    takeWindowEvents();
    if (!keys_.empty()) {
      unsigned char byte = keys_.front();
      keys_.pop_front();
      return byte;
    }
    int descriptor = eventDescriptor();
    if (descriptor < 0) return 0;
    pollfd waitFor{descriptor, POLLIN, 0};
    poll(&waitFor, 1, -1);
  }
}

bool GraphicsConsole::mouseInterrupt(MouseRegisters& registers) {
  // Without a window there is no pointer over the graphics screen; the device's mouse
  // (the terminal's) answers instead.
  if (!screen_.windowShown() && !windowMouseSeen_) return false;
  takeWindowEvents();
  mouse_.interrupt(registers);
  setGraphicsWindowCursor(mouse_.cursorVisible());
  return true;
}

void GraphicsConsole::takeEvent(const WindowEvent& event) {
  switch (event.type) {
    case WindowEvent::KEY:
      if (event.key >= kExtendedKey) {
        keys_.push_back(0);
        keys_.push_back(static_cast<unsigned char>(event.key - kExtendedKey));
      } else if (event.key > 0) {
        keys_.push_back(static_cast<unsigned char>(event.key));
      }
      break;
    case WindowEvent::TEXT:
      queueText(event.text);
      break;
    case WindowEvent::MOUSE:
      windowMouseSeen_ = true;
      mouse_.moveTo(event.x, event.y);
      mouse_.setButtons(event.buttons);
      break;
    case WindowEvent::CLOSE:
      closeRequested_ = true;
      break;
    case WindowEvent::NONE:
      break;
  }
  endOnClose();
}

void GraphicsConsole::queueText(const char* utf8) {
  auto* text = reinterpret_cast<const unsigned char*>(utf8);
  while (*text != 0) {
    long codePoint = nextCodePoint(text);
    int byte = codePoint > 0 ? unicodeToCp437(static_cast<char32_t>(codePoint)) : -1;
    if (byte > 0) keys_.push_back(static_cast<unsigned char>(byte));
  }
}

void GraphicsConsole::takeWindowEvents() {
  if (closing_) return;
  screen_.show();
  WindowEvent event;
  while (!closing_ && nextGraphicsWindowEvent(event)) takeEvent(event);
}

// Runs once: quitProgram's own clean-up looks for keys again, which must not start a
// second end.
void GraphicsConsole::endOnClose() {
  if (!closeRequested_ || closing_) return;
  closing_ = true;
  mouse_.setButtons(0);  // no button can stay held in a window that is gone
  quitProgram(0);
}

}  // namespace brivel

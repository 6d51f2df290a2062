// Text on the graphics screen: UTF-8 and CP437 bytes drawn in the 8x16 font at the text
// cursor, scrolling, clearing, and the window's keys and mouse merged with the terminal's.
#include "graphics/graphics_console.h"

#include <cstdint>

#include <brivel/frame/platform/key_codes.h>
#include <brivel/text/cp437.h>
#include <brivel/frame/program_end.h>
#include "graphics/graphics_screen.h"

namespace brivel {
namespace {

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
    : CursorFollowingScreen(COLUMNS, ROWS), screen_(screen), mouse_(SCREEN_WIDTH, SCREEN_HEIGHT, 1, 1, 3) {}

void GraphicsConsole::reset() {
  cursor_ = CursorModel(COLUMNS, ROWS);
  keys_.clear();
  queued_.clear();
  signalQueued(false);
  mouse_ = MouseDriverModel(SCREEN_WIDTH, SCREEN_HEIGHT, 1, 1, 3);
  closeRequested_ = false;
  closing_ = false;
  windowMouseSeen_ = false;
  buttonsUnread_ = false;
}

void GraphicsConsole::write(const char* data, std::size_t size) {
  Framebuffer& pixels = screen_.framebuffer();
  for (std::size_t i = 0; i < size; ++i) {
    auto byte = static_cast<unsigned char>(data[i]);
    CursorEffect effect = cursor_.write(byte);
    if (effect.place)
      pixels.drawGlyph((effect.placeColumn - 1) * CELL_WIDTH, (effect.placeRow - 1) * CELL_HEIGHT, byte,
                       TEXT_COLOUR, screen_.drawing.backgroundColour);
    if (effect.scrolled) pixels.scrollUp(CELL_HEIGHT, screen_.drawing.backgroundColour);
  }
  screen_.show();
}

void GraphicsConsole::clearLineEnd() {
  int top = (cursor_.row() - 1) * CELL_HEIGHT;
  screen_.framebuffer().fill((cursor_.column() - 1) * CELL_WIDTH, top, SCREEN_WIDTH - 1, top + CELL_HEIGHT - 1,
                             screen_.drawing.backgroundColour);
  screen_.show();
}

void GraphicsConsole::clearScreen() {
  screen_.framebuffer().fillAll(screen_.drawing.backgroundColour);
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
    waitReadable(descriptor);
  }
}

bool GraphicsConsole::mouseInterrupt(MouseRegisters& registers) {
  // Without a window there is no pointer over the graphics screen; the device's mouse
  // (the terminal's) answers instead.
  takeWindowEvents();
  if (!screen_.windowShown() && !windowMouseSeen_) return false;
  std::uint16_t function = registers.ax;
  mouse_.interrupt(registers);
  if (function == 0 || function == 3) {
    // The program has seen the buttons: the next change may be taken in.
    buttonsUnread_ = false;
    signalQueued(!queued_.empty());
  }
  setGraphicsWindowCursor(mouse_.cursorVisible());
  return true;
}

void GraphicsConsole::takeEvent(const WindowEvent& event) {
  switch (event.type) {
    case WindowEvent::KEY:
      if (event.key >= EXTENDED_KEY_OFFSET) {
        keys_.push_back(0);
        keys_.push_back(static_cast<unsigned char>(event.key - EXTENDED_KEY_OFFSET));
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

void GraphicsConsole::attachWindow(int windowDescriptor) { waitSet_.open(windowDescriptor); }

void GraphicsConsole::detachWindow() { waitSet_.close(); }

void GraphicsConsole::signalQueued(bool queued) { waitSet_.signal(queued); }

void GraphicsConsole::takeWindowEvents() {
  if (closing_) return;
  screen_.show();
  WindowEvent event;
  while (nextGraphicsWindowEvent(event)) queued_.push_back(event);
  std::deque<WindowEvent> held;
  std::uint64_t changesBefore = mouse_.changeCount();
  while (!queued_.empty() && !closing_) {
    WindowEvent next = queued_.front();
    queued_.pop_front();
    if (next.type == WindowEvent::MOUSE && (!held.empty() || (buttonsUnread_ && next.buttons != mouse_.buttons()))) {
      hold(held, next);
      continue;
    }
    int buttonsBefore = mouse_.buttons();
    takeEvent(next);
    if (next.type == WindowEvent::MOUSE && mouse_.buttons() != buttonsBefore) buttonsUnread_ = true;
  }
  if (closing_) return;
  queued_ = std::move(held);
  // Readable once after the mouse moved or its buttons changed, so that the wait that is
  // about to start returns and the program can look; and while queued events are free to
  // be taken in. Held events alone do not wake anyone: they wait for a read of the mouse.
  signalQueued(mouse_.changeCount() != changesBefore || (!queued_.empty() && !buttonsUnread_));
}

// Mouse events wait here until the program has read the buttons. Movements with the same
// buttons collapse into the latest, and a program that never reads the mouse cannot make
// the queue grow without end.
void GraphicsConsole::hold(std::deque<WindowEvent>& held, const WindowEvent& event) {
  constexpr std::size_t kMostHeld = 64;
  if (!held.empty() && held.back().buttons == event.buttons)
    held.back() = event;
  else
    held.push_back(event);
  if (held.size() > kMostHeld) held.pop_front();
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

/*
 * Fronts the single graphics window, whose real work is done by the SDL module's function table.
 * One open flag governs everything: it is set only after the module was obtained and its window
 * opened, so the other calls test the flag and then use the module without a null check. With no
 * window open they do nothing or return a neutral value: false, -1 or 0.
 */
#include "frame/graphics_window.h"

#include <errno.h>  // program_invocation_short_name (glibc)

#include <cstdlib>
#include <cstring>

#include "frame/sdl_module.h"

namespace brivel {
namespace {

bool& windowIsOpen() {
  static bool open = false;
  return open;
}

// A variable that is set but empty counts as unset.
bool environmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The window's title: the program's own name, as a window manager would list it.
const char* windowTitle() {
  return program_invocation_short_name != nullptr && *program_invocation_short_name != '\0'
             ? program_invocation_short_name
             : "brivel";
}

}  // namespace

bool displayAvailable() {
  // A Wayland display named relative to XDG_RUNTIME_DIR cannot be reached without it.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An absolute socket path stands alone; a relative name such as wayland-0 also needs the runtime
  // directory.
  bool waylandSocket = wayland != nullptr && *wayland != '\0' && (*wayland == '/' || environmentSet("XDG_RUNTIME_DIR"));
  return environmentSet("DISPLAY") || waylandSocket || environmentSet("SDL_VIDEODRIVER");
}

// With a window already open this succeeds and ignores the new size. A failed attempt leaves the
// flag false, so a later call tries again.
bool openGraphicsWindow(int width, int height) {
  if (windowIsOpen()) return true;
  if (!displayAvailable()) return false;
  const BrivelSdlApi* module = sdlModule();
  windowIsOpen() = module != nullptr && module->windowOpen(width, height, windowTitle()) != 0;
  return windowIsOpen();
}

bool graphicsWindowOpen() { return windowIsOpen(); }

void closeGraphicsWindow() {
  if (!windowIsOpen()) return;
  sdlModule()->windowClose();
  windowIsOpen() = false;
}

void presentGraphicsWindow(const std::uint8_t* indices, int pitch, const std::uint32_t* palette, int x, int y,
                           int w, int h) {
  if (windowIsOpen()) sdlModule()->windowPresent(indices, pitch, palette, x, y, w, h);
}

// Returns false, leaving event untouched, when nothing is pending.
bool nextGraphicsWindowEvent(WindowEvent& event) {
  if (!windowIsOpen()) return false;
  BrivelSdlEvent raw{};
  if (sdlModule()->windowNextEvent(&raw) == 0) return false;
  event = WindowEvent{};
  switch (raw.type) {
    case BRIVEL_SDL_EVENT_KEY: event.type = WindowEvent::KEY; break;
    case BRIVEL_SDL_EVENT_TEXT: event.type = WindowEvent::TEXT; break;
    case BRIVEL_SDL_EVENT_MOUSE: event.type = WindowEvent::MOUSE; break;
    case BRIVEL_SDL_EVENT_CLOSE: event.type = WindowEvent::CLOSE; break;
    // An unknown type still returns true, as NONE, so a loop draining the queue does not stop
    // early.
    default: event.type = WindowEvent::NONE; break;
  }
  event.key = raw.key;
  std::memcpy(event.text, raw.text, sizeof event.text);
  // Guarantees a terminator even if the copied text filled the whole array.
  event.text[sizeof event.text - 1] = '\0';
  event.x = raw.x;
  event.y = raw.y;
  event.buttons = raw.buttons;
  return true;
}

int graphicsWindowDescriptor() { return windowIsOpen() ? sdlModule()->windowEventDescriptor() : -1; }

void setGraphicsWindowCursor(bool visible) {
  if (windowIsOpen()) sdlModule()->windowSetCursorVisible(visible ? 1 : 0);
}

unsigned long graphicsWindowSystemId() { return windowIsOpen() ? sdlModule()->windowSystemId() : 0; }

}  // namespace brivel

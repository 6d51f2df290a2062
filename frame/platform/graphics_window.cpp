// Opening, presenting and closing the graphics window through the SDL module, after the
// environment and the X display probe said a window can exist.
#include "frame/platform/graphics_window.h"

#include <errno.h>  // program_invocation_short_name (glibc)

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/platform/environment.h"
#include "frame/platform/posix_io.h"
#include "frame/platform/sdl/sdl_module.h"
#include "frame/platform/x_display_probe.h"

namespace brivel {
namespace {

bool& windowIsOpen() {
  static bool open = false;
  return open;
}

bool environmentSet(const char* name) {
  const char* value = environmentValue(name);
  return value != nullptr && *value != '\0';
}

// The window's title: the program's own name, as a window manager would list it.
const char* windowTitle() {
  return program_invocation_short_name != nullptr && *program_invocation_short_name != '\0'
             ? program_invocation_short_name
             : "brivel";
}

// The display the environment names, as the user set it.
std::string namedDisplay() {
  if (environmentSet("SDL_VIDEODRIVER")) return std::string("SDL video driver ") + environmentValue("SDL_VIDEODRIVER");
  std::string name;
  if (environmentSet("DISPLAY")) name = std::string("display ") + environmentValue("DISPLAY");
  if (environmentSet("WAYLAND_DISPLAY"))
    name += (name.empty() ? "" : " or ") + std::string("Wayland display ") + environmentValue("WAYLAND_DISPLAY");
  return name;
}

// Said once per process: a user who set a display and sees no window learns why, and a
// program that enters graphics mode again does not repeat it. The terminal may be in raw
// mode, where a line feed alone does not go back to the first column.
void reportNoWindowOnce() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::string line = std::string(windowTitle()) + ": cannot open a window on " + namedDisplay() +
                     "; the graphics go on without one" + (isatty(STDERR_FILENO) ? "\r\n" : "\n");
  writeAllTo(STDERR_FILENO, line);
}

// SDL goes to the X display when no other driver was chosen (x11 comes first when a
// Wayland display is named too). A server there that does not answer would hang SDL's
// open for ever, so it is asked first, with a deadline; one that did not answer once is
// not asked again, so a program entering graphics mode again does not wait again.
bool xDisplayAnswers() {
  static bool silent = false;
  if (silent || !environmentSet("DISPLAY")) return !silent;
  const char* driver = environmentValue("SDL_VIDEODRIVER");
  if (driver != nullptr && *driver != '\0' && std::strstr(driver, "x11") == nullptr) return true;
  silent = !xServerAnswers(environmentValue("DISPLAY"));
  return !silent;
}

}  // namespace

bool displayAvailable() {
  // A Wayland display named relative to XDG_RUNTIME_DIR cannot be reached without it.
  const char* wayland = environmentValue("WAYLAND_DISPLAY");
  bool waylandSocket = wayland != nullptr && *wayland != '\0' && (*wayland == '/' || environmentSet("XDG_RUNTIME_DIR"));
  return environmentSet("DISPLAY") || waylandSocket || environmentSet("SDL_VIDEODRIVER");
}

bool openGraphicsWindow(int width, int height) {
  if (windowIsOpen()) return true;
  if (!displayAvailable()) return false;
  const BrivelSdlApi* module = xDisplayAnswers() ? sdlModule() : nullptr;
  windowIsOpen() = module != nullptr && module->windowOpen(width, height, windowTitle()) != 0;
  if (!windowIsOpen()) reportNoWindowOnce();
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
    default: event.type = WindowEvent::NONE; break;
  }
  event.key = raw.key;
  std::memcpy(event.text, raw.text, sizeof event.text);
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

// The BGI's mode, error, colour, palette, viewport and page calls. Calls made while
// graphics mode is not open draw nothing and leave grNoInitGraph for graphresult.
#include <brivel/graphics/bgi.h>

#include "frame/platform/out_of_memory.h"
#include "graphics/bgi_internal.h"

namespace brivel {
namespace bgi {
namespace {

// True between restorecrtmode and setgraphmode: graphics mode may come back.
bool& suspended() {
  // Kept apart from whether the screen is open, because a stopped screen looks the same after
  // closegraph as after restorecrtmode, and only the latter may be reopened by setgraphmode.
  static bool value = false;
  return value;
}

bool validColour(int colour) { return colour >= 0 && colour <= MAXCOLORS; }

}  // namespace

// Handed out by reference so that the calls here can overwrite the one stored result. A successful
// drawing call leaves it alone, so an earlier error stays until graphresult reads it, initgraph
// succeeds or another error replaces it.
int& lastResult() {
  static int result = grOk;
  return result;
}

// Both the check and the error report: a caller that gets null only has to return, since
// grNoInitGraph is already recorded.
GraphicsScreen* openScreen() {
  GraphicsScreen& screen = graphicsScreen();
  if (screen.isOpen()) return &screen;
  lastResult() = grNoInitGraph;
  return nullptr;
}

void noteError() { lastResult() = grError; }

// Does nothing when called; registerbgidriver ignores the pointer it is given and just answers
// with the VGA driver number.
void EGAVGA_driver() {}

int registerbgidriver(void (*)()) { return VGA; }

void initgraph(int* driver, int* mode, const char*) {
  // Whatever is asked, the VGA's 640x480 16-colour mode is what there is: a program written
  // for another adapter still draws, at the size getmaxx and getmaxy report. The driver is
  // built in, so the path for driver files is never used.
  if (driver != nullptr) *driver = VGA;
  if (mode != nullptr) *mode = VGAHI;
  suspended() = false;
  // The framebuffer, the window and its module: a program cannot draw without them.
  OutOfMemoryEnd outOfMemory("opening the graphics screen");
  graphicsScreen().start();
  lastResult() = grOk;
}

// Clearing the suspended flag means setgraphmode cannot bring the screen back afterwards;
// initgraph has to be called again. Closing without an open screen records no error.
void closegraph() {
  suspended() = false;
  graphicsScreen().stop();
}

void restorecrtmode() {
  // Returning before the flag is set keeps setgraphmode from opening a screen that initgraph never
  // started.
  if (openScreen() == nullptr) return;
  graphicsScreen().stop();
  suspended() = true;
}

void setgraphmode(int mode) {
  // The flag is tested first so that a suspended screen, which is closed, does not record
  // grNoInitGraph through openScreen.
  if (!suspended() && openScreen() == nullptr) return;
  // Checked before the flag is cleared: after a bad mode the program is still suspended and can
  // try again with a valid one.
  if (mode < VGALO || mode > VGAHI) {
    lastResult() = grInvalidMode;
    return;
  }
  suspended() = false;
  graphicsScreen().start();
}

// Without an open screen the error code is returned and also left for graphresult, because
// openScreen records it.
int getgraphmode() { return openScreen() != nullptr ? VGAHI : grNoInitGraph; }

void detectgraph(int* driver, int* mode) {
  if (driver != nullptr) *driver = VGA;
  if (mode != nullptr) *mode = VGAHI;
}

const char* getdrivername() { return "EGAVGA"; }

const char* getmodename(int mode) { return mode >= VGALO && mode <= VGAHI ? "640 x 480 VGA" : "Invalid mode"; }

int getmaxmode() { return VGAHI; }

void graphdefaults() {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  screen->resetDrawing();
  screen->repaint();  // the palette's colours again
}

int graphresult() {
  // The value is copied out first, since the reset writes to the same variable. A second call in a
  // row therefore gives grOk.
  int result = lastResult();
  lastResult() = grOk;  // reading the result resets it, as in the BGI
  return result;
}

const char* grapherrormsg(int errorcode) {
  switch (errorcode) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics mode is not open (call initgraph first)";
    case grNotDetected: return "No graphics hardware detected";
    case grFileNotFound: return "Driver file not found";
    case grInvalidDriver: return "Invalid driver file";
    case grNoLoadMem: return "Not enough memory to load the driver";
    case grNoScanMem: return "Not enough memory for a scan fill";
    case grNoFloodMem: return "Not enough memory for a flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load the font";
    case grInvalidMode: return "Invalid graphics mode for the selected driver";
    case grError: return "Graphics error (a value the call cannot use)";
    case grIOerror: return "Graphics input/output error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    case grInvalidVersion: return "Invalid version number";
    default: return "Unknown graphics error code";
  }
}

int getmaxx() { return SCREEN_WIDTH - 1; }
int getmaxy() { return SCREEN_HEIGHT - 1; }
int getmaxcolor() { return MAXCOLORS; }

// Equal values mean square pixels: a circle needs no correction in either direction.
void getaspectratio(int* xasp, int* yasp) {
  if (xasp != nullptr) *xasp = 10000;
  if (yasp != nullptr) *yasp = 10000;
}

// Only the low four bits count, so 17 selects colour 1. Nothing is redrawn; the new colour shows
// at the next cleardevice or clearviewport.
void setbkcolor(int colour) {
  if (GraphicsScreen* screen = openScreen()) screen->drawing.backgroundColour = colour & 0x0F;
}

int getbkcolor() { return graphicsScreen().drawing.backgroundColour; }

void setcolor(int colour) {
  if (GraphicsScreen* screen = openScreen()) screen->drawing.lineColour = colour & 0x0F;
}

int getcolor() { return graphicsScreen().drawing.lineColour; }

void cleardevice() {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  // Fills everything whatever the viewport is, unlike clearviewport, and leaves the viewport
  // itself as it was.
  screen->framebuffer().fillAll(screen->drawing.backgroundColour);
  screen->drawing.x = screen->drawing.y = 0;
  screen->show();
}

void setpalette(int colornum, int colour) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  // The two ranges differ: colornum is one of the 16 palette indices, while colour is a value from
  // 0 to 63.
  if (!validColour(colornum) || colour < 0 || colour > 63) return noteError();
  screen->drawing.palette[colornum] = static_cast<std::uint8_t>(colour);
  // Pixels are stored as palette indices, so what is already drawn changes colour too and has to
  // be shown again.
  screen->repaint();
}

void setrgbpalette(int colornum, int red, int green, int blue) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  // Here colornum picks one of the 64 colour registers, not one of the 16 palette indices as in
  // setpalette.
  if (colornum < 0 || colornum > 63) return noteError();
  // Six bits a component, as the VGA's registers hold them, widened to eight.
  auto widen = [](int level) -> std::uint32_t {
    level &= 0x3F;
    // Repeating the top two bits at the bottom makes the full range reachable: 63 gives 252 | 3 =
    // 255, 32 gives 128 | 2 = 130, and 0 stays 0.
    return static_cast<std::uint32_t>(level << 2 | level >> 4);
  };
  screen->drawing.colourRegisters[colornum] = widen(red) << 16 | widen(green) << 8 | widen(blue);
  screen->repaint();
}

void setallpalette(const palettetype* palette) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  if (palette == nullptr) return noteError();
  for (int index = 0; index <= MAXCOLORS; ++index) {
    int colour = palette->colors[index];
    // An entry outside 0 to 63, such as -1, leaves that index unchanged and is not an error; the
    // other entries still take effect.
    if (colour >= 0 && colour <= 63) screen->drawing.palette[index] = static_cast<std::uint8_t>(colour);
  }
  screen->repaint();
}

void getpalette(palettetype* palette) {
  if (palette == nullptr) return;
  palette->size = MAXCOLORS + 1;
  for (int index = 0; index <= MAXCOLORS; ++index)
    palette->colors[index] = static_cast<signed char>(graphicsScreen().drawing.palette[index]);
}

const palettetype* getdefaultpalette() {
  static const palettetype palette = [] {
    palettetype defaults{};
    // A freshly made state supplies the defaults, so changes made by setpalette never show here.
    // The table is built once, on the first call.
    DrawingState state;
    defaults.size = MAXCOLORS + 1;
    for (int index = 0; index <= MAXCOLORS; ++index) defaults.colors[index] = static_cast<signed char>(state.palette[index]);
    return defaults;
  }();
  return &palette;
}

int getpalettesize() { return MAXCOLORS + 1; }

void setviewport(int left, int top, int right, int bottom, int clip) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  // Both corners belong to the viewport, so 0, 0, 639, 479 is the largest and equal corners give
  // one pixel. Reversed corners are refused, not swapped, and the old viewport and position stay.
  if (left < 0 || top < 0 || right >= SCREEN_WIDTH || bottom >= SCREEN_HEIGHT || right < left || bottom < top)
    return noteError();
  screen->drawing.viewport = Viewport{left, top, right, bottom, clip != 0};
  screen->drawing.x = screen->drawing.y = 0;
}

void getviewsettings(viewporttype* viewport) {
  if (viewport == nullptr) return;
  const Viewport& current = graphicsScreen().drawing.viewport;
  *viewport = viewporttype{current.left, current.top, current.right, current.bottom, current.clip ? 1 : 0};
}

void clearviewport() {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  const Viewport& area = screen->drawing.viewport;
  screen->framebuffer().fill(area.left, area.top, area.right, area.bottom, screen->drawing.backgroundColour);
  screen->drawing.x = screen->drawing.y = 0;
  screen->show();
}

void setactivepage(int page) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  if (page < 0 || page >= GraphicsScreen::PAGES) return noteError();
  screen->setActivePage(page);
}

void setvisualpage(int page) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  if (page < 0 || page >= GraphicsScreen::PAGES) return noteError();
  screen->setVisualPage(page);
}

}  // namespace bgi
}  // namespace brivel

// Graphics tests on the scripted console, always without a window: the display variables
// are removed so that a developer's desktop session does not open windows during tests.
#pragma once

#include <cstdlib>

#include <brivel/graphics/bgi.h>
#include "graphics/framebuffer.h"
#include <brivel/graphics/graphics_mode.h>
#include "graphics/graphics_screen.h"
#include "testing/scripted_console_fixture.h"

namespace brivel::testing {

class HeadlessGraphicsTest : public ScriptedConsoleTest {
 protected:
  void SetUp() override {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
    ScriptedConsoleTest::SetUp();
  }
  void TearDown() override {
    closeGraphics();
    graphicsActive = 0;
    ScriptedConsoleTest::TearDown();
  }

  // How many pixels of the rectangle (both corners included) have the colour.
  static int count(int left, int top, int right, int bottom, int colour) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) n += bgi::getpixel(x, y) == colour;
    return n;
  }
};

}  // namespace brivel::testing

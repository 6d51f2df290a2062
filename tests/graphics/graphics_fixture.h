// Graphics tests on the scripted console, always without a window: the display variables
// are removed so that a developer's desktop session does not open windows during tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include <brivel/graphics/bgi.h>
#include "graphics/framebuffer.h"
#include <brivel/graphics/graphics_mode.h>
#include "graphics/graphics_screen.h"
#include "support/scripted_console_fixture.h"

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

  using Pixels = std::set<std::pair<int, int>>;

  // The pixels of the rectangle (both corners included, screen coordinates) that have the
  // colour, on the active page.
  static Pixels pixelsOf(int colour, int left = 0, int top = 0, int right = SCREEN_WIDTH - 1,
                         int bottom = SCREEN_HEIGHT - 1) {
    Pixels found;
    const Framebuffer& page = graphicsScreen().framebuffer();
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        if (page.pixel(x, y) == colour) found.insert({x, y});
    return found;
  }
  // The whole active page, to compare before and after.
  static std::vector<std::uint8_t> snapshot() {
    const Framebuffer& page = graphicsScreen().framebuffer();
    return std::vector<std::uint8_t>(page.data(), page.data() + SCREEN_WIDTH * SCREEN_HEIGHT);
  }

  // How many pixels of the rectangle (both corners included, screen coordinates) of the
  // active page have the colour.
  static int count(int left, int top, int right, int bottom, int colour) {
    return static_cast<int>(pixelsOf(colour, left, top, right, bottom).size());
  }
};

}  // namespace brivel::testing

// The BGI drawing calls on the framebuffer: lines, circles, filled ellipses, flood fills,
// bars and full-screen images, each as shapes per second and pixels per second, and
// against the framebuffer's own copy speed, a memcpy of a whole page, measured in the same
// run (vs_copy: pixels drawn a second / pixels copied a second). Without a display the
// drawing goes into the framebuffer alone. The full-screen putimage flips pages each time
// (vs_60_hz: flips a second / 60); BM_PutimageFullScreenInWindow shows every flipped page
// in a window on a private Xvfb server.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <brivel/graphics/bgi.h>
#include "graphics/framebuffer.h"
#include "graphics/graphics_screen.h"
#include "support/xvfb_server.h"

namespace {

namespace bgi = brivel::bgi;
using Clock = std::chrono::steady_clock;
constexpr int kPixels = brivel::SCREEN_WIDTH * brivel::SCREEN_HEIGHT;

// Pixels a second one memcpy of a whole page moves, the framebuffer's own copy speed.
double copyPixelsPerSecond() {
  static const double rate = [] {
    std::vector<std::uint8_t> from(kPixels, 3), to(kPixels);
    constexpr int kCopies = 2000;
    auto began = Clock::now();
    for (int i = 0; i < kCopies; ++i) {
      from[static_cast<std::size_t>(i) % from.size()] = static_cast<std::uint8_t>(i);
      std::memcpy(to.data(), from.data(), from.size());
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
    return double(kCopies) * kPixels / std::chrono::duration<double>(Clock::now() - began).count();
  }();
  return rate;
}

void openHeadless() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(&driver, &mode, "");
}

// Times the benchmark's loop, then gives the shapes drawn and the pixels they drew (or
// covered) a second, and that pixel rate against the page copy's.
template <typename Draw>
void measure(benchmark::State& state, double pixelsEach, Draw draw) {
  double copyRate = copyPixelsPerSecond();
  auto began = Clock::now();
  for (auto _ : state) draw();
  double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  double shapes = static_cast<double>(state.iterations());
  state.counters["shapes_per_s"] = shapes / seconds;
  state.counters["pixels_per_s"] = shapes * pixelsEach / seconds;
  state.counters["vs_copy"] = shapes * pixelsEach / seconds / copyRate;
}

void BM_LineAcrossTheScreen(benchmark::State& state) {
  openHeadless();
  int i = 0;
  measure(state, 640, [&] {
    int y = (i++ * 7) % 480;
    bgi::line(0, y, 639, 479 - y);  // 640 pixels each
  });
  bgi::closegraph();
}

void BM_Circle(benchmark::State& state) {
  openHeadless();
  const int radius = static_cast<int>(state.range(0));
  measure(state, 2 * 3.14159265 * radius, [&] { bgi::circle(320, 240, radius); });
  bgi::closegraph();
}

void BM_FillellipseSolid(benchmark::State& state) {
  openHeadless();
  bgi::setfillstyle(bgi::SOLID_FILL, bgi::RED);
  measure(state, 3.14159265 * 200 * 200, [] { bgi::fillellipse(320, 240, 200, 200); });
  bgi::closegraph();
}

void BM_FloodfillWholeScreen(benchmark::State& state) {
  openHeadless();
  int colour = 0;
  measure(state, kPixels, [&] {
    bgi::setfillstyle(bgi::SOLID_FILL, 1 + colour);
    colour = (colour + 1) % 14;
    bgi::floodfill(320, 240, bgi::WHITE);  // the whole screen: nothing is white
  });
  bgi::closegraph();
}

void BM_BarPattern(benchmark::State& state) {
  openHeadless();
  bgi::setfillstyle(static_cast<int>(state.range(0)), bgi::YELLOW);
  measure(state, kPixels, [] { bgi::bar(0, 0, 639, 479); });
  bgi::closegraph();
}

void putimagesFullScreen(benchmark::State& state) {
  std::vector<unsigned char> image(bgi::imagesize(0, 0, 639, 479));
  bgi::getimage(0, 0, 639, 479, image.data());
  int page = 0;
  measure(state, kPixels, [&] {
    // Draw on the hidden page, then show it: a page flip of a full-screen picture.
    bgi::setactivepage(1 - page);
    bgi::putimage(0, 0, image.data(), bgi::COPY_PUT);
    bgi::setvisualpage(1 - page);
    page = 1 - page;
  });
  // Flips a second against the 60 a second of a smooth animation.
  state.counters["vs_60_hz"] = state.counters["shapes_per_s"] / 60.0;
}

void BM_PutimageFullScreenFlipped(benchmark::State& state) {
  openHeadless();
  putimagesFullScreen(state);
  bgi::closegraph();
}

// Graphics mode in a window on the server; false (the benchmark skipped) without one.
bool openWindow(benchmark::State& state, brivel::testing::XvfbServer& server) {
  if (!server.start()) {
    state.SkipWithError("Xvfb is not available");
    return false;
  }
  unsetenv("WAYLAND_DISPLAY");
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(&driver, &mode, "");
  if (brivel::graphicsScreen().windowShown()) return true;
  state.SkipWithError("no window opened");
  return false;
}

void BM_PutimageFullScreenInWindow(benchmark::State& state) {
  brivel::testing::XvfbServer server;
  if (!openWindow(state, server)) return;
  putimagesFullScreen(state);
  bgi::closegraph();
}

// Single pixels with the window open: each call shows its pixel at once.
void BM_PutpixelInWindow(benchmark::State& state) {
  brivel::testing::XvfbServer server;
  if (!openWindow(state, server)) return;
  int i = 0;
  measure(state, 1, [&] {
    bgi::putpixel(i % 640, (i / 640) % 480, i & 15);
    ++i;
  });
  bgi::closegraph();
}

}  // namespace

BENCHMARK(BM_PutpixelInWindow);
BENCHMARK(BM_LineAcrossTheScreen);
BENCHMARK(BM_Circle)->Arg(10)->Arg(100);
BENCHMARK(BM_FillellipseSolid);
BENCHMARK(BM_FloodfillWholeScreen);
BENCHMARK(BM_BarPattern)->Arg(bgi::SOLID_FILL)->Arg(bgi::XHATCH_FILL);
BENCHMARK(BM_PutimageFullScreenFlipped);
BENCHMARK(BM_PutimageFullScreenInWindow)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Graphics mode in a real SDL window on a private Xvfb server: the window shows the
// framebuffer pixel for pixel, keys typed and mouse actions in the window reach the
// program, and the close button ends it. Everything polls until a deadline.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/font8x16.h"
#include "graphics/framebuffer.h"
#include "support/child_process.h"
#include "support/low_memory_scan.h"
#include "support/xvfb_server.h"

namespace brivel {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kDeadline{20};

bool programExists(const char* name) {
  std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Output of a shell command, or nullopt when it failed.
std::optional<std::string> capture(const std::string& command) {
  int status = -1;
  std::string output = testing::runCapture({"/bin/sh", "-c", command}, &status);
  return status == 0 ? std::optional<std::string>(output) : std::nullopt;
}

// The sanitizers' options for the probe: D-Bus's global data, left by SDL at exit, is not
// a leak of ours. The path is quoted for the options' parser, which splits at spaces.
const std::string kLsanOptions =
    std::string("suppressions=\"") + BRIVEL_LSAN_SUPPRESSIONS + "\":print_suppressions=0";

// The probe run by sh -c with the environment changes before it, its stderr and stdout
// together, input and the dump file /dev/null.
std::string probeCommand(const std::string& environment) {
  return "env " + environment + " " + testing::shellQuote("LSAN_OPTIONS=" + kLsanOptions) + " " +
         testing::shellQuote(BRIVEL_GRAPHICS_PROBE) + " /dev/null 2>&1 </dev/null";
}

// An X server or probe never outlives a killed test.
testing::ChildOptions dyingWithTheTest() {
  testing::ChildOptions options;
  options.dieWithParent = true;
  return options;
}

// Reads lines from a descriptor with a deadline.
class LineReader {
 public:
  explicit LineReader(int descriptor) : descriptor_(descriptor) {}
  // The next line (without its newline), or nullopt at the deadline or at end of file.
  std::optional<std::string> next(Clock::time_point deadline) {
    for (;;) {
      std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      pollfd wait{descriptor_, POLLIN, 0};
      if (poll(&wait, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[4096];
      ssize_t got = read(descriptor_, chunk, sizeof chunk);
      if (got <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }
  // Reads lines until one equals wanted; the lines read on the way are kept in seen.
  bool waitFor(const std::string& wanted, std::vector<std::string>* seen = nullptr) {
    auto deadline = Clock::now() + kDeadline;
    while (auto line = next(deadline)) {
      if (seen != nullptr) seen->push_back(*line);
      if (*line == wanted) return true;
    }
    return false;
  }

 private:
  int descriptor_;
  std::string buffer_;
};

// The probe program in its window; its stdin stays open (an empty script) so it waits.
class Probe {
 public:
  bool start(const std::string& dumpPath, const std::string& mode) {
    unsetenv("SDL_VIDEODRIVER");
    setenv("LSAN_OPTIONS", kLsanOptions.c_str(), 1);
    testing::ChildOptions options = dyingWithTheTest();
    options.output = testing::ChildStream::null();
    options.errors = testing::ChildStream::pipe();
    std::vector<std::string> arguments{BRIVEL_GRAPHICS_PROBE, dumpPath};
    if (!mode.empty()) arguments.push_back(mode);
    probe_ = testing::ChildProcess(arguments, options);
    if (!probe_.started()) return false;
    reader_ = std::make_unique<LineReader>(probe_.errors());
    std::optional<std::string> ready = reader_->next(Clock::now() + kDeadline);
    if (!ready || std::sscanf(ready->c_str(), "ready window=%lu shown=%d", &window_, &shown_) != 2) return false;
    return shown_ == 1 && window_ != 0;
  }
  std::string window() const { return std::to_string(window_); }
  LineReader& lines() { return *reader_; }
  // The exit status, or nullopt if it has not ended by the deadline.
  std::optional<int> waitExit() { return probe_.wait(kDeadline); }

 private:
  // Its input stays open (an empty script), so that it waits; killed if it is still
  // running at the end of the test.
  testing::ChildProcess probe_;
  unsigned long window_ = 0;
  int shown_ = 0;
  std::unique_ptr<LineReader> reader_;
};

class GraphicsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!programExists("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(xvfb_.start()) << "Xvfb did not start";
    char path[] = "/tmp/brivel_framebuffer_XXXXXX";
    int file = mkstemp(path);
    ASSERT_GE(file, 0);
    close(file);
    dumpPath_ = path;
    ASSERT_TRUE(probe_.start(dumpPath_, probeMode())) << "the probe did not show a window";
  }
  // The probe's picture: its own ("") or the drawing demo's ("demo").
  virtual std::string probeMode() const { return ""; }
  void TearDown() override {
    if (!dumpPath_.empty()) std::remove(dumpPath_.c_str());
  }
  static void requireTool(const char* name) {
    if (!programExists(name)) GTEST_SKIP() << name << " is not installed";
  }
  // Runs xdotool with the arguments; true when it succeeded.
  static bool xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
  }

  testing::XvfbServer xvfb_;
  Probe probe_;
  std::string dumpPath_;

  // Polls the window's screenshot until it shows the probe's dumped page in the colours
  // given, or the deadline passes; returns the last screenshot.
  std::string windowShowsTheDump(const std::uint32_t (&palette)[16]) {
    std::ifstream dump(dumpPath_, std::ios::binary);
    std::vector<unsigned char> indices((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
    EXPECT_EQ(indices.size(), static_cast<std::size_t>(SCREEN_WIDTH * SCREEN_HEIGHT));
    std::string expected;
    for (unsigned char index : indices) {
      std::uint32_t rgb = palette[index & 0x0F];
      expected += static_cast<char>(rgb >> 16);
      expected += static_cast<char>(rgb >> 8);
      expected += static_cast<char>(rgb);
    }
    // The window may be mapped after the first drawing; the probe redraws on expose. Poll
    // the screenshot until it matches.
    std::string shot;
    auto deadline = Clock::now() + kDeadline;
    while (Clock::now() < deadline) {
      shot = capture("import -window " + probe_.window() + " -depth 8 rgb:- 2>/dev/null").value_or("");
      if (shot == expected) break;
      poll(nullptr, 0, 100);
    }
    EXPECT_EQ(shot.size(), expected.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shot.size() && i < expected.size(); ++i) differing += shot[i] != expected[i];
    EXPECT_EQ(differing, 0u);
    return shot;
  }
};

TEST_F(GraphicsWindowTest, WindowShowsTheFramebufferPixelForPixel) {
  requireTool("import");
  std::string shot = windowShowsTheDump(VGA_PALETTE);
  // The picture's green bar is green on the screen too.
  std::size_t inside = (390 * SCREEN_WIDTH + 300) * 3;
  ASSERT_GE(shot.size(), inside + 3);
  EXPECT_EQ(shot.substr(inside, 3), std::string("\x00\xAA\x00", 3));
}

class DrawingDemoWindowTest : public GraphicsWindowTest {
 protected:
  std::string probeMode() const override { return "demo"; }
};

// The drawing demo, drawn on the hidden page and flipped into view, with one palette
// entry changed: the window shows the visual page in the palette's colours.
TEST_F(DrawingDemoWindowTest, WindowShowsTheFlippedDemoPageInThePalettesColours) {
  requireTool("import");
  std::uint32_t palette[16];
  std::copy(std::begin(VGA_PALETTE), std::end(VGA_PALETTE), palette);
  palette[7] = 0xAA0000;  // light grey turned to the EGA's red
  windowShowsTheDump(palette);
}

// The finish in graphics mode: the box with its message on the window, answered by a key
// typed in the window, then the window closes and the process ends with the code.
TEST_F(GraphicsWindowTest, FinishBoxShowsInTheWindowAndAKeyThereAnswersIt) {
  requireTool("xdotool");
  requireTool("import");
  ASSERT_TRUE(xdotool("windowfocus --sync " + probe_.window()));
  ASSERT_TRUE(xdotool("key f"));
  ASSERT_TRUE(probe_.lines().waitFor("finishing"));
  // The box from (248, 382) to (390, 400): white outline, black inside, the message in
  // light grey at pixels 256..383 x 384..399.
  const std::string message = "Press any key...";
  std::string expected;
  for (int y = 382; y <= 400; ++y)
    for (int x = 248; x <= 390; ++x) {
      std::uint32_t rgb = 0x000000;
      if (x == 248 || x == 390 || y == 382 || y == 400) rgb = 0xFFFFFF;
      else if (x >= 256 && x <= 383 && y >= 384 && y <= 399 &&
               (FONT_8X16[static_cast<unsigned char>(message[static_cast<std::size_t>((x - 256) / 8)])][y - 384] &
                (0x80 >> ((x - 256) % 8))))
        rgb = 0xAAAAAA;
      expected += static_cast<char>(rgb >> 16);
      expected += static_cast<char>(rgb >> 8);
      expected += static_cast<char>(rgb);
    }
  std::string box;
  auto deadline = Clock::now() + kDeadline;
  while (Clock::now() < deadline && box != expected) {
    box = capture("import -window " + probe_.window() + " -crop 143x19+248+382 -depth 8 rgb:- 2>/dev/null")
              .value_or("");
    if (box != expected) poll(nullptr, 0, 100);
  }
  EXPECT_TRUE(box == expected) << "the finish box on the window differs from the expected pixels";
  ASSERT_TRUE(xdotool("key x"));
  EXPECT_EQ(probe_.waitExit(), std::optional<int>(5));
}

TEST_F(GraphicsWindowTest, KeysTypedInTheWindowReachTheKeyQueueAsPcCodes) {
  requireTool("xdotool");
  ASSERT_TRUE(xdotool("windowfocus --sync " + probe_.window()));
  ASSERT_TRUE(xdotool("key --delay 20 a shift+b Return BackSpace Escape Tab F1 Left Delete KP_Left eacute ctrl+c"));
  std::vector<std::string> seen;
  ASSERT_TRUE(probe_.lines().waitFor("key 3", &seen));
  std::vector<std::string> keys;
  for (const std::string& line : seen)
    if (line.rfind("key ", 0) == 0) keys.push_back(line);
  EXPECT_EQ(keys, (std::vector<std::string>{"key 97", "key 66", "key 13", "key 8", "key 27", "key 9", "key 0",
                                            "key 59", "key 0", "key 75", "key 0", "key 83", "key 0", "key 75", "key 130", "key 3"}));
  ASSERT_TRUE(xdotool("key q"));
  EXPECT_TRUE(probe_.lines().waitFor("bye"));
  EXPECT_EQ(probe_.waitExit(), std::optional<int>(7));
}

TEST_F(GraphicsWindowTest, MotionAndClicksReachTheMouseInPixels) {
  requireTool("xdotool");
  ASSERT_TRUE(xdotool("mousemove --window " + probe_.window() + " 123 45"));
  EXPECT_TRUE(probe_.lines().waitFor("mouse 123 45 0"));
  ASSERT_TRUE(xdotool("mousedown 1"));
  EXPECT_TRUE(probe_.lines().waitFor("mouse 123 45 1"));
  ASSERT_TRUE(xdotool("mousemove --window " + probe_.window() + " 600 470"));
  EXPECT_TRUE(probe_.lines().waitFor("mouse 600 470 1"));
  ASSERT_TRUE(xdotool("mouseup 1 mousedown 3"));
  EXPECT_TRUE(probe_.lines().waitFor("mouse 600 470 2"));
  ASSERT_TRUE(xdotool("mouseup 3"));
  EXPECT_TRUE(probe_.lines().waitFor("mouse 600 470 0"));
  // A click whose press and release arrive together is still seen as both.
  ASSERT_TRUE(xdotool("click 1"));
  EXPECT_TRUE(probe_.lines().waitFor("mouse 600 470 1"));
  EXPECT_TRUE(probe_.lines().waitFor("mouse 600 470 0"));
}

// The pointer entering the window gives it the focus (no window manager here), and the
// press comes at once: the click that focuses a window is a click like any other.
TEST_F(GraphicsWindowTest, TheClickThatGivesTheWindowFocusIsNotLost) {
  requireTool("xdotool");
  ASSERT_TRUE(xdotool("mousemove --window " + probe_.window() + " 10 20 mousedown 1"));
  EXPECT_TRUE(probe_.lines().waitFor("mouse 10 20 1"));
  ASSERT_TRUE(xdotool("mouseup 1"));
  EXPECT_TRUE(probe_.lines().waitFor("mouse 10 20 0"));
}

TEST_F(GraphicsWindowTest, CloseButtonEndsTheProgramWithStatus0) {
#ifndef BRIVEL_SEND_CLOSE_REQUEST
  GTEST_SKIP() << "built without Xlib, no way to press the close button";
#else
  ASSERT_EQ(std::system((testing::shellQuote(BRIVEL_SEND_CLOSE_REQUEST) + " " + probe_.window()).c_str()), 0);
  EXPECT_EQ(probe_.waitExit(), std::optional<int>(0));
  std::vector<std::string> seen;
  probe_.lines().waitFor("(end of output)", &seen);
  for (const std::string& line : seen) EXPECT_NE(line, "bye");
#endif
}

// A display that does not answer means no window: the program draws into the framebuffer
// alone. Its one line on stderr says why, naming the display; nothing of SDL's or the
// display libraries' appears there. A Wayland name that cannot be reached without
// XDG_RUNTIME_DIR names no display at all, so nothing is tried and nothing said.
TEST(GraphicsWithoutWindowTest, UnreachableDisplayOpensNoWindowAndSaysSoOnce) {
  const struct {
    const char* variables;
    std::string stderrLines;
  } cases[] = {
      {"DISPLAY=:4321", "graphics_window_probe: cannot open a window on display :4321; the graphics go on without one\n"},
      {"WAYLAND_DISPLAY=brivel-no-such-display", ""},
  };
  for (const auto& c : cases) {
    std::string command =
        probeCommand(std::string("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR ") + c.variables);
    std::optional<std::string> output = capture(command);
    ASSERT_TRUE(output.has_value()) << c.variables;  // stdin at its end: the probe ends with status 0
    EXPECT_EQ(*output, c.stderrLines + "ready window=0 shown=0\n") << c.variables;
  }
}

// A display whose server is frozen (stopped, so its socket takes connections but nothing
// reads them) would hang SDL's open for ever: the program goes on without a window after
// the deadline, with the same one line as for a display that is not there.
TEST(GraphicsWithoutWindowTest, FrozenDisplayOpensNoWindowAndSaysSoOnce) {
  if (!programExists("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  testing::XvfbServer xvfb;
  ASSERT_TRUE(xvfb.start()) << "Xvfb did not start";
  xvfb.signal(SIGSTOP);
  std::string command = probeCommand("-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  testing::ChildOptions options = dyingWithTheTest();
  options.input = testing::ChildStream::null();
  testing::ChildProcess probe({"/bin/sh", "-c", command}, options);
  bool ended = probe.readToEnd(kDeadline);
  xvfb.signal(SIGCONT);
  ASSERT_TRUE(ended) << probe.seen();
  EXPECT_EQ(probe.wait(kDeadline), 0);
  EXPECT_EQ(probe.seen(), "graphics_window_probe: cannot open a window on display " + xvfb.display() +
                              "; the graphics go on without one\nready window=0 shown=0\n");
}

// Too little memory for the graphics screen (its framebuffer, the window's module) or the
// console: one line and status 71 at every limit below enough, never an abort.
TEST(GraphicsWithoutWindowTest, TooLittleMemoryForTheScreenEndsWithOneLineAndStatus71) {
#if BRIVEL_SANITIZED
  GTEST_SKIP() << "the sanitizers' runtime needs far more address space than any such limit";
#endif
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  int endedOutOfMemory = testing::scanMemoryLimits(
      testing::onPipes({BRIVEL_GRAPHICS_PROBE}, ""),
      {"graphics_window_probe: out of memory while opening the graphics screen\n",
       "graphics_window_probe: out of memory while starting\n"});  // its console comes after the screen
  EXPECT_GT(endedOutOfMemory, 0) << "no limit between the loader's and enough ended out of memory";
}

}  // namespace
}  // namespace brivel

namespace brivel {
namespace {

// A window destroyed by another client gives the program X errors, which Xlib reports on
// stderr from inside the window code. With stderr on the terminal too, that report is the
// program's own output, never the library's: it is written and the program ends (Xlib's
// handler ends it), with the terminal put back, instead of waiting on itself for good.
TEST(GraphicsWindowOnTerminal, AnXErrorReportedOnStderrDoesNotHangTheProgram) {
  if (!programExists("Xvfb") || !programExists("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  testing::XvfbServer xvfb;
  ASSERT_TRUE(xvfb.start()) << "Xvfb did not start";
  unsetenv("SDL_VIDEODRIVER");
  setenv("LSAN_OPTIONS", kLsanOptions.c_str(), 1);
  testing::ChildOptions options = dyingWithTheTest();
  options.onTerminal = true;
  testing::ChildProcess probe({BRIVEL_GRAPHICS_PROBE}, options);
  ASSERT_TRUE(probe.readUntilContains("shown=1")) << probe.seen();
  unsigned long window = 0;
  std::size_t at = probe.seen().find("ready window=");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(std::sscanf(probe.seen().c_str() + at, "ready window=%lu", &window), 1);
  ASSERT_EQ(std::system(("xdotool windowclose " + std::to_string(window) + " >/dev/null 2>&1").c_str()), 0);
  // A program waiting for keys may have no reason to talk to the server: a quit makes it
  // close graphics mode, and so use the window that is gone (one that met the error
  // already has ended, and the key finds no reader). The terminal's end of the output is
  // read meanwhile, so that a report is never held up by a full terminal.
  probe.send("q");
  probe.readToEnd(std::chrono::milliseconds(20000));
  std::optional<int> status = probe.wait(std::chrono::milliseconds(20000));
  EXPECT_TRUE(status.has_value()) << "the program hangs; it wrote:\n" << probe.seen();
  EXPECT_NE(probe.seen().find("X Error"), std::string::npos) << probe.seen();
}

}  // namespace
}  // namespace brivel

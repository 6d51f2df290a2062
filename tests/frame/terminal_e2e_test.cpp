// The terminal device in a real terminal emulator: tmux at 80 x 25 runs the probe
// program (tests/frame/terminal_probe.cpp) and the tests type, click and read the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <cstring>
#include <functional>
#include <iostream>

#include "support/tmux_fixture.h"

namespace brivel::testing {
namespace {

const std::string kProbe = BRIVEL_TERMINAL_PROBE;

// The screen's text without line breaks: the probe's long lines of key codes wrap.
bool screenHas(const TmuxSession& session, const std::string& text) {
  return session.waitForScreen([&](std::string screen) {
    screen.erase(std::remove(screen.begin(), screen.end(), '\n'), screen.end());
    return screen.find(text) != std::string::npos;
  });
}

using TerminalEndToEnd = TmuxTest;

TEST_F(TerminalEndToEnd, KeysArriveAsPcCodes) {
  TmuxSession session({kProbe, "keys"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("ready"));
  struct Press {
    const char* key;
    const char* codes;
  };
  const std::vector<Press> presses = {
      {"a", "[97]"},          {"Left", "[0][75]"},   {"Right", "[0][77]"},
      {"Up", "[0][72]"},      {"Down", "[0][80]"},   {"Home", "[0][71]"},
      {"End", "[0][79]"},     {"IC", "[0][82]"},     {"DC", "[0][83]"},
      {"PPage", "[0][73]"},   {"NPage", "[0][81]"},  {"F1", "[0][59]"},
      {"F10", "[0][68]"},     {"F12", "[0][134]"},   {"C-Left", "[0][115]"},
      {"BSpace", "[8]"},      {"C-c", "[3]"},        {"Enter", "[13]"},
      {"C-z", "[26]"},        {"Escape", "[27]"},
  };
  std::string expected;
  for (const Press& press : presses) {
    session.sendKey(press.key);
    expected += press.codes;
    // One at a time, so that the lone Esc is told by its timeout, not by what follows.
    ASSERT_TRUE(screenHas(session, expected)) << press.key << "\n" << session.capture();
  }
  session.sendText("\xc3\xa9\xe2\x82\xac!");  // é is CP437 130; € has no CP437 byte
  expected += "[130][33]";
  ASSERT_TRUE(screenHas(session, expected)) << session.capture();
  session.sendText("q");
  EXPECT_TRUE(session.waitForText("bye"));
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
}

TEST_F(TerminalEndToEnd, ExitProcessEndsWithItsCodeAndRestoresTheTerminal) {
  TmuxSession session({kProbe, "keys"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("ready"));
  EXPECT_TRUE(session.waitForTtySettings(session.ttySettingsBefore(), false)) << "not in raw mode";
  session.sendText("x");
  EXPECT_EQ(session.waitForExit(), 5);
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
}

TEST_F(TerminalEndToEnd, EverySignalThatEndsTheProcessRestoresTheTerminal) {
  // A sanitizer build reports a segmentation fault itself and ends with status 1 (an
  // abort it leaves alone).
  const bool sanitized = BRIVEL_SANITIZED != 0;
  auto sendSignal = [](int signalNumber) {
    return [signalNumber](TmuxSession& session) { return session.signalProgram(signalNumber); };
  };
  const struct {
    const char* name;
    int signalNumber;
    std::function<bool(TmuxSession&)> cause;
    bool sanitizerReports;
  } cases[] = {
      {"SIGTERM", SIGTERM, sendSignal(SIGTERM), false},
      {"SIGHUP", SIGHUP, sendSignal(SIGHUP), false},
      {"SIGINT", SIGINT, sendSignal(SIGINT), false},
      {"SIGQUIT", SIGQUIT, sendSignal(SIGQUIT), false},
      {"SIGUSR1", SIGUSR1, sendSignal(SIGUSR1), false},
      {"SIGUSR2", SIGUSR2, sendSignal(SIGUSR2), false},
      {"SIGPIPE", SIGPIPE, sendSignal(SIGPIPE), false},
      {"SIGALRM", SIGALRM, sendSignal(SIGALRM), false},
      {"SIGVTALRM", SIGVTALRM, sendSignal(SIGVTALRM), false},
      {"SIGPROF", SIGPROF, sendSignal(SIGPROF), false},
      {"SIGXCPU", SIGXCPU, sendSignal(SIGXCPU), false},
      {"SIGXFSZ", SIGXFSZ, sendSignal(SIGXFSZ), false},
      {"SIGSYS", SIGSYS, sendSignal(SIGSYS), false},
      {"SIGTRAP", SIGTRAP, sendSignal(SIGTRAP), false},
      {"SIGIO", SIGIO, sendSignal(SIGIO), false},
      {"SIGPWR", SIGPWR, sendSignal(SIGPWR), false},
      {"SIGSTKFLT", SIGSTKFLT, sendSignal(SIGSTKFLT), false},
      {"SIGRTMIN", SIGRTMIN, sendSignal(SIGRTMIN), false},
      {"SIGRTMAX", SIGRTMAX, sendSignal(SIGRTMAX), false},
      {"SIGSEGV", SIGSEGV, sendSignal(SIGSEGV), true},
      {"abort()", SIGABRT, [](TmuxSession& session) { session.sendText("#"); return true; }, false},
      {"stack overflow", SIGSEGV, [](TmuxSession& session) { session.sendText("o"); return true; },
       true},
  };
  for (const auto& c : cases) {
    TmuxSession session({kProbe, "keys"});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitForText("ready"));
    ASSERT_TRUE(session.waitForTtySettings(session.ttySettingsBefore(), false)) << c.name;
    ASSERT_TRUE(c.cause(session)) << c.name;
    std::optional<int> expected = sanitized && c.sanitizerReports ? 1 : 128 + c.signalNumber;
    EXPECT_EQ(session.waitForExit(), expected) << c.name;
    EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore()) << c.name;
  }
}

TEST_F(TerminalEndToEnd, LastColumnMovesTheCursorToTheNextRowAtOnce) {
  TmuxSession session({kProbe, "wrap"});
  ASSERT_TRUE(session.started());
  // The terminal's own cursor: column 1 of row 4 right after 'B' went into column 80.
  EXPECT_TRUE(session.waitForCursor(1, 4)) << session.cursor().first << "," << session.cursor().second;
  session.sendText(" ");
  ASSERT_TRUE(session.waitForText("model:1,4")) << session.capture();
  EXPECT_EQ(session.captureRow(3), std::string(78, ' ') + "AB") << session.capture();
  EXPECT_EQ(session.captureRow(4), "C");
  EXPECT_EQ(session.waitForExit(), 0);
}

// Below 80 columns a row still holds 80 columns, shown over the terminal's rows: column
// 79 of row 3 is column 39 of the terminal's second row of it, and 'B' in column 80 ends
// the row.
TEST_F(TerminalEndToEnd, ANarrowTerminalShowsAnEightyColumnRowOverTwoOfItsRows) {
  TmuxSession session({kProbe, "wrap"}, {}, 40, 12);
  ASSERT_TRUE(session.started());
  EXPECT_TRUE(session.waitForCursor(1, 5));
  session.sendText(" ");
  ASSERT_TRUE(session.waitForText("model:1,4")) << session.capture();
  EXPECT_EQ(session.captureRow(3), "");
  EXPECT_EQ(session.captureRow(4), std::string(38, ' ') + "AB");
  EXPECT_EQ(session.captureRow(5), "C");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST_F(TerminalEndToEnd, AResizeIsFollowed) {
  TmuxSession session({kProbe, "size"});
  ASSERT_TRUE(session.started());
  session.sendText(" ");
  ASSERT_TRUE(session.waitForText("size:80,25")) << session.capture();
  session.tmux({"resize-window", "-t", "main", "-x", "100", "-y", "30"});
  session.sendText(" ");
  EXPECT_TRUE(session.waitForText("size:100,30")) << session.capture();
  session.sendText("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST_F(TerminalEndToEnd, ClosedOrEmptyInputEndsTheProgramCleanly) {
  for (const char* redirect : {"<&-", "</dev/null"}) {
    TmuxSession session({"/bin/sh", "-c", std::string("exec \"$0\" keys ") + redirect, kProbe});
    ASSERT_TRUE(session.started());
    EXPECT_TRUE(session.waitForText("ready")) << redirect;
    EXPECT_EQ(session.waitForExit(), 0) << redirect;
    EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore()) << redirect;
    // Plain text: no escape sequence was sent for a cursor report.
    EXPECT_EQ(session.capture().find("R"), std::string::npos) << session.capture();
  }
}

TEST_F(TerminalEndToEnd, BoxDrawingBytesShowAsTheirCharacters) {
  TmuxSession session({kProbe, "box"});
  ASSERT_TRUE(session.started());
  EXPECT_TRUE(session.waitForText("\xe2\x94\x94\xe2\x94\x80\xe2\x94\x98")) << session.capture();
  session.sendText(" ");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST_F(TerminalEndToEnd, StartPositionComesFromTheCursorReport) {
  TmuxSession session({"/bin/sh", "-c", "printf 'abc\\r\\n12345'; exec \"$0\" start", kProbe});
  ASSERT_TRUE(session.started());
  EXPECT_TRUE(session.waitForText("start:6,2")) << session.capture();
  EXPECT_EQ(session.waitForExit(), 0);
}

// The first line goes out before the terminal has said where the cursor starts; wherever
// it starts, the line break lands where the PC's would, a row ending in column 80 included.
TEST_F(TerminalEndToEnd, TheFirstLineBreakLandsWhereThePcPutsItFromAnyStartColumn) {
  struct Case {
    const char* name;
    int newlines;  // written before the probe starts, then blanks up to its start column
    int blanks;
    int promptRow;
    int titleRow;
    const char* titleRowText;
  };
  const std::string ends80 = std::string(75, ' ') + "Title";
  const Case cases[] = {
      {"column 1", 0, 0, 2, 1, "Title"},
      {"the title ends in column 80", 0, 75, 3, 1, ends80.c_str()},
      {"the title wraps", 0, 77, 3, 2, "le"},
      {"the bottom row", 24, 75, 25, 23, ends80.c_str()},
  };
  for (const Case& c : cases) {
    std::string lineFeeds;
    for (int i = 0; i < c.newlines; ++i) lineFeeds += "\\n";
    const std::string before = "printf '" + lineFeeds + "%" + std::to_string(c.blanks) + "s' ''";
    TmuxSession session({"/bin/sh", "-c", before + "; exec \"$0\" title", kProbe});
    ASSERT_TRUE(session.started()) << c.name;
    EXPECT_TRUE(session.waitForCursor(3, c.promptRow)) << c.name << "\n" << session.capture();
    EXPECT_EQ(session.captureRow(c.titleRow), c.titleRowText) << c.name;
    EXPECT_EQ(session.captureRow(c.promptRow), ">") << c.name;
    if (c.promptRow - c.titleRow == 2) {
      EXPECT_EQ(session.captureRow(c.titleRow + 1), "") << c.name;
    }
    session.sendText(" ");
    EXPECT_TRUE(session.waitForText("model:3," + std::to_string(c.promptRow))) << c.name << "\n" << session.capture();
    EXPECT_EQ(session.waitForExit(), 0) << c.name;
  }
}

TEST_F(TerminalEndToEnd, MouseReportsReachTheDriverAndReportingIsOnlyOnWhileUsed) {
  {
    TmuxSession keys({kProbe, "keys"});
    ASSERT_TRUE(keys.started());
    ASSERT_TRUE(keys.waitForText("ready"));
    EXPECT_EQ(keys.tmux({"display-message", "-p", "-t", "main", "#{mouse_any_flag}"}), "0\n");
    keys.sendText("q");
    EXPECT_EQ(keys.waitForExit(), 0);
  }
  TmuxSession session({kProbe, "mouse"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("ready"));
  EXPECT_TRUE(session.waitForText("reset:65535,3"));
  EXPECT_EQ(session.tmux({"display-message", "-p", "-t", "main", "#{mouse_any_flag}#{mouse_sgr_flag}"}),
            "11\n");
  struct Report {
    const char* bytes;
    const char* shown;
  };
  const std::vector<Report> reports = {
      {"\x1b[<0;11;6M", "mouse:80,40,1"},   // left pressed at column 11, row 6
      {"\x1b[<2;11;6M", "mouse:80,40,3"},   // right pressed as well
      {"\x1b[<34;21;4M", "mouse:160,24,3"}, // dragged
      {"\x1b[<0;21;4m", "mouse:160,24,2"},  // left released
      {"\x1b[<2;21;4m", "mouse:160,24,0"},  // right released
      {"\x1b[<35;80;25M", "mouse:632,192,0"},
      {"\x1b[<1;1;1M", "mouse:0,0,4"},      // middle
  };
  for (const Report& report : reports) {
    session.sendBytes(report.bytes);
    ASSERT_TRUE(session.waitForText(report.shown)) << report.shown << "\n" << session.capture();
  }
  // Broken reports give no keys; the key after them does.
  session.sendBytes("\x1b[<0;1a;1M\x1b[<99999999;1;1M");
  session.sendText("k");
  ASSERT_TRUE(session.waitForText("key:107"));
  EXPECT_EQ(session.capture().find("key:", 0), session.capture().rfind("key:"));
  session.sendText("q");
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
  EXPECT_EQ(session.tmux({"display-message", "-p", "-t", "main", "#{mouse_any_flag}"}), "0\n");
}

TEST_F(TerminalEndToEnd, WaitingForAKeyUsesNoCpu) {
  TmuxSession session({kProbe, "cpu"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("waiting"));
  // The measured stretch: the probe waits this long for its key.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  session.sendText(" ");
  ASSERT_TRUE(session.waitForText("wall_ms:"));
  std::string row = session.capture();
  std::istringstream numbers(row.substr(row.find("cpu_us:") + 7));
  long cpuMicroseconds = -1;
  std::string wallText;
  numbers >> cpuMicroseconds >> wallText;
  long wallMs = std::stol(wallText.substr(wallText.find(':') + 1));
  RecordProperty("cpu_us", static_cast<int>(cpuMicroseconds));
  RecordProperty("wall_ms", static_cast<int>(wallMs));
  std::cout << "blocked key wait: " << cpuMicroseconds << " us CPU in " << wallMs << " ms\n";
  EXPECT_GE(wallMs, 900);
  // A poll loop would use most of the wall time; a blocked wait uses next to nothing.
  EXPECT_LT(cpuMicroseconds, wallMs * 1000 / 20);
  EXPECT_EQ(session.waitForExit(), 0);
}

}  // namespace
}  // namespace brivel::testing

namespace brivel::testing {
namespace {

// printf, puts, putchar, fwrite, std::cout, std::cerr and fprintf(stderr) mixed (UTF-8 on
// the error streams), then a number entry with '12x4': every "\n" starts the next row at
// column 1, and the marker stands under the 'x'.
using TerminalStdio = TmuxTest;

TEST_F(TerminalStdio, MixedOutputAndTheMarkerOnTheWholeScreen) {
  TmuxSession session({BRIVEL_TERMINAL_PROBE, "stdio"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("Number =")) << session.capture();
  session.sendText("12x4");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("[Invalid character]\n\nNumber =")) << session.capture();
  session.sendKey("Right");
  session.sendKey("Right");
  session.sendText("4");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("got 124")) << session.capture();
  EXPECT_EQ(session.capture(),
            "printf 1\nputs 2\n3\nfwrite 4\ncout 5\ncerr 6 Zo\xC3\xAB\nstderr 7 \xE2\x82\xAC\n"
            "no end of line, then cout: 8\nNumber =  12x4\n"
            "            └──[Invalid character]\n\nNumber =  124\ngot 124");
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
}

}  // namespace
}  // namespace brivel::testing

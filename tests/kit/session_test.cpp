// The test kit's scripted console session, as a test of some program would use it: only
// the public header of the kit and the library's public headers.
#include <brivel/testing.h>

#include <gtest/gtest.h>

#include <brivel.h>

#include <cstdio>
#include <iostream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brivel::testing::Cursor;
using brivel::testing::Key;
using brivel::testing::MouseButton;
using brivel::testing::Outcome;
using brivel::testing::Session;
using brivel::testing::SessionError;
using brivel::testing::Tone;

// The message run() or runToExit() threw, or "" when it threw nothing.
template <typename Run>
std::string failureOf(Run run) {
  // Only SessionError is caught; another exception leaves this helper and fails the test that
  // called it. The text is copied into the returned string, as the error object ends with its
  // handler.
  try {
    run();
  } catch (const SessionError& error) {
    return error.what();
  }
  return "";
}

// A program under test as a plain function. The brackets show just what readLine returned, without
// a line end.
void echoOneLine() {
  brivel::startProgram();
  std::cout << "Name?  ";
  brivel::String line = brivel::readLine();
  std::cout << "[" << line << "]";
}

// The program writes no line end itself: the echoed Enter is what moves "[Ada]" to row 2. Rows of
// screen() are joined by line ends, with the blank rows below the text left out.
TEST(SessionTest, TypedTextIsEchoedAndTheScreenReadsAsTrimmedUtf8Rows) {
  Session session;
  session.type("Ada\n");
  EXPECT_EQ(session.run(echoOneLine), Outcome::Returned);
  EXPECT_EQ(session.screen(), "Name?  Ada\n[Ada]");
  EXPECT_EQ(session.row(1), "Name?  Ada");
  EXPECT_EQ(session.row(2), "[Ada]");
  EXPECT_EQ(session.row(3), "");
  EXPECT_EQ(session.row(26), "");  // off the screen
  // "[Ada]" fills columns 1 to 5 of row 2, so the cursor waits in column 6.
  EXPECT_EQ(session.cursor().column, 6);
  EXPECT_EQ(session.cursor().row, 2);
}

// Each byte is one code page 437 cell, and screen() gives it back as the UTF-8 form of the same
// box-drawing character.
TEST(SessionTest, CodePage437CellsReadAsTheirUnicodeCharacters) {
  Session session;
  session.run([] { std::cout << "\xC0\xC4\xC4 \xB3"; });
  EXPECT_EQ(session.screen(), "└── │");
}

// On 10 columns the digits fill row 1 and "abc" wraps to row 2; "row two" takes row 3, and the
// next line end scrolls the digits off the top. A wrapped line reads as separate rows.
TEST(SessionTest, TheSizeIsChosenAndOutputWrapsAndScrollsThere) {
  Session session(10, 3);
  session.run([] { std::cout << "0123456789abc\nrow two\nrow three"; });
  EXPECT_EQ(session.screen(), "abc\nrow two\nrow three");
  EXPECT_EQ(session.cursor().row, 3);
}

// A row of the key table below. The type sits in an unnamed namespace, so it does not clash with a
// type of the same name in another test source.
struct NamedKey {
  Key key;
  int code;  // as readKey folds it: a byte, or 256 + the scan code
};

// Shown in test listings instead of the bytes of the struct.
void PrintTo(const NamedKey& named, std::ostream* out) { *out << "key code " << named.code; }

// The fixture only carries the parameter; the session is made in the test body, fresh for each
// key.
class SessionKeys : public ::testing::TestWithParam<NamedKey> {};

TEST_P(SessionKeys, EachNamedKeyReachesTheProgramAsThePcSendsIt) {
  Session session;
  session.press(GetParam().key);
  int code = 0;
  session.run([&code] { code = brivel::waitKey(); });
  EXPECT_EQ(code, GetParam().code);
  EXPECT_EQ(session.keysLeft(), 0u);
}

// The codes are written as numbers and not as the library's constants, so a changed constant
// cannot change the expectation with it. An extended key is 256 plus its scan code, for example Up
// as 256 + 72 = 328; Enter arrives as 13, not as the line end 10.
INSTANTIATE_TEST_SUITE_P(
    Table, SessionKeys,
    ::testing::Values(NamedKey{Key::Enter, 13}, NamedKey{Key::Esc, 27}, NamedKey{Key::CtrlC, 3},
                      NamedKey{Key::Backspace, 8}, NamedKey{Key::Tab, 9},
                      NamedKey{Key::Up, 256 + 72}, NamedKey{Key::Down, 256 + 80},
                      NamedKey{Key::Left, 256 + 75}, NamedKey{Key::Right, 256 + 77},
                      NamedKey{Key::Home, 256 + 71}, NamedKey{Key::End, 256 + 79},
                      NamedKey{Key::PageUp, 256 + 73}, NamedKey{Key::PageDown, 256 + 81},
                      NamedKey{Key::Insert, 256 + 82}, NamedKey{Key::Del, 256 + 83},
                      NamedKey{Key::F1, 256 + 59}, NamedKey{Key::F2, 256 + 60},
                      NamedKey{Key::F5, 256 + 63}, NamedKey{Key::F9, 256 + 67},
                      NamedKey{Key::F10, 256 + 68}));

// Right takes two reads, a 0 and its scan code 77, and the plain "a" takes one: three reads for
// two keys.
TEST(SessionTest, AnExtendedKeyIsTwoBytesForTheRawReader) {
  Session session;
  session.press(Key::Right).type("a");
  std::vector<int> bytes;
  session.run([&bytes] {
    for (int i = 0; i < 3; ++i) bytes.push_back(brivel::getRawKey());
  });
  EXPECT_EQ(bytes, (std::vector<int>{0, 77, 'a'}));
}

TEST(SessionTest, TheLineEditorsKeysWorkThroughTheScript) {
  Session session;
  // Three entries in one script: "abc", which the editor remembers; "xy" edited into "xbc" with
  // its help; and "gone", which Esc throws away. Esc also ends the entry, since no Enter follows
  // it.
  session.type("abc\n").type("xy").press(Key::Backspace).press(Key::Right).press(Key::Right);
  session.press(Key::Enter).type("gone").press(Key::Esc);
  std::vector<std::string> lines;
  session.run([&lines] {
    for (int i = 0; i < 3; ++i) lines.push_back(brivel::readLine().chars());
  });
  // Backspace erased the y; Right recalled the b and c of "abc" at positions 1 and 2.
  EXPECT_EQ(lines, (std::vector<std::string>{"abc", "xbc", ""}));
  // The flag tells of the last entry, the one that Esc ended.
  EXPECT_EQ(brivel::entryAborted, 1);
}

// After startProgram, std::getline and scanf read lines of the script with the line
// editor; UTF-8 text shows in the scripted console's code page 437 cells, '?' for a
// character it has none for.
TEST(SessionTest, StandardStreamsReadScriptedLinesAndUtf8ShowsInCodePage437Cells) {
  // Backspace takes the "x" off "Osx" and "lo" completes "Oslo", so std::getline gets the edited
  // line and not the raw keys.
  Session session;
  session.type("Osx").press(Key::Backspace).type("lo\n42\n");
  std::string city;
  int year = 0;
  int converted = 0;
  session.run([&] {
    brivel::startProgram();
    // The literal is split before the 5, a hex digit that would otherwise join the \xAC escape.
    // Code page 437 has the e with diaeresis but no euro sign, hence the "?" on the screen.
    std::cout << "Zo\xC3\xAB \xE2\x82\xAC" "5 ";
    std::getline(std::cin, city);
    converted = std::scanf("%d%*c", &year);  // %*c: the line end stays for no later test
  });
  EXPECT_EQ(city, "Oslo");
  // The suppressed %*c does not count as a conversion, so scanf returns 1.
  EXPECT_EQ(converted, 1);
  EXPECT_EQ(year, 42);
  EXPECT_EQ(session.screen(), "Zo\xC3\xAB ?5 Oslo\n42");
  // The Enter after 42 moved the cursor to row 3, though screen() leaves that empty row out.
  EXPECT_EQ(session.cursor().row, 3);
}

// The clock jumps to the time of the awaited key, and the end of the run does not move it further.
TEST(SessionTest, AKeyAtAVirtualTimeIsReadThenAndTheClockShowsIt) {
  Session session;
  session.press(Key::Enter, 1500);
  std::int64_t readAt = -1;
  session.run([&readAt, &session] {
    brivel::waitKey();
    readAt = session.nowMs();
  });
  EXPECT_EQ(readAt, 1500);
  EXPECT_EQ(session.nowMs(), 1500);
}

// startProgram drops keys typed ahead, but a key without a time is not there yet when it does so.
// The "7" and its Enter therefore reach inputInt, and the space stays for the pause of
// finishProgram.
TEST(SessionTest, KeysWithoutATimeAreNeverTypedAheadSoTheStartAndTheFinishKeepThem) {
  Session session;
  session.type("7\n");
  session.type(" ");  // answers "Press any key..."
  int exitCode = session.runToExit([] {
    brivel::startProgram();
    std::cout << brivel::inputInt("A number?  ") * 6;
    brivel::finishProgram();
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(session.screen(), "A number?  7\n42\nPress any key...");
  EXPECT_EQ(session.tones().size(), 1u);  // the pause's beep
  EXPECT_EQ(session.keysLeft(), 0u);
}

// The loop never sleeps, so the clock gets no help from the program; the key without a time has to
// turn up through the polling alone.
TEST(SessionTest, AProgramThatPollsForAKeyWithoutSleepingGetsIt) {
  Session session;
  session.type("k");
  int key = 0;
  session.run([&key] {
    brivel::startProgram();
    while (brivel::keyPressed() == 0) {
    }
    key = brivel::readKey();
  });
  EXPECT_EQ(key, 'k');
}

// An explicit time of 0 differs from no time at all: "x" is already waiting when startProgram
// drops typed-ahead keys, while "y" comes after that and is the key read.
TEST(SessionTest, AKeyTypedAheadAtTimeZeroIsDroppedByTheStart) {
  Session session;
  session.type("x", 0).type("y");
  int key = 0;
  session.run([&key] {
    brivel::startProgram();
    key = brivel::waitKey();
  });
  EXPECT_EQ(key, 'y');
}

// Each sample is taken before its delay, so sample n belongs to n * 100 ms and already includes an
// event set for that very time. The buttons are bits, 1 for left and 2 for right: left down gives
// 1, both give 3, and left released leaves 2.
TEST(SessionTest, MouseMovesAndButtonsFollowTheirVirtualTimes) {
  Session session;
  session.moveMouse(80, 16, 100).pressButton(MouseButton::Left, 200);
  session.pressButton(MouseButton::Right, 300).releaseButton(MouseButton::Left, 400);
  // The fields have the 16-bit type that getMouseStatus fills in directly.
  struct Sample {
    std::int16_t x, y, buttons;
  };
  std::vector<Sample> samples;
  std::int16_t found = 0;
  session.run([&] {
    found = brivel::detectMouse();
    for (int step = 0; step < 5; ++step) {
      Sample s{};
      brivel::getMouseStatus(s.x, s.y, s.buttons);
      samples.push_back(s);
      brivel::delayMs(100);
    }
  });
  // The asserts stop the test here, so the loop below does not index samples that were never
  // taken.
  ASSERT_EQ(found, 1);
  ASSERT_EQ(samples.size(), 5u);
  const int expectedButtons[] = {0, 0, 1, 3, 2};  // at 0, 100, 200, 300 and 400 ms
  for (int step = 0; step < 5; ++step) {
    EXPECT_EQ(samples[step].buttons, expectedButtons[step]) << "at " << step * 100 << " ms";
    EXPECT_EQ(samples[step].x, step == 0 ? 0 : 80);
    EXPECT_EQ(samples[step].y, step == 0 ? 0 : 16);
  }
}

// The wait ends with the release at 750 ms, not with the press at 700 ms.
TEST(SessionTest, AClickAtAVirtualTimeEndsAWaitForIt) {
  Session session;
  session.attachMouse().pressButton(MouseButton::Left, 700).releaseButton(MouseButton::Left, 750);
  std::int16_t clicked = 0;
  session.run([&clicked] {
    brivel::startProgram();
    clicked = brivel::waitClick();
  });
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(session.nowMs(), 750);
}

TEST(SessionTest, WithoutAnyMouseCallThereIsNoMouse) {
  Session session;
  // Starts as 1, so the expected 0 has to come from detectMouse.
  std::int16_t found = 1;
  session.run([&found] { found = brivel::detectMouse(); });
  EXPECT_EQ(found, 0);
}

// A tone lasts until the next tone or silence. 440 Hz starts at 10 ms and is replaced at 10 + 200
// = 210; 280 Hz runs from there for 50 ms until the silence at 260. Nothing ends the third tone,
// so its duration is -1.
TEST(SessionTest, TonesAreLoggedWithStartAndDurationOnTheVirtualClock) {
  Session session;
  session.run([] {
    brivel::delayMs(10);
    brivel::tone(440);
    brivel::delayMs(200);
    brivel::tone(280);
    brivel::delayMs(50);
    brivel::silence();
    brivel::tone(1000);
  });
  std::vector<Tone> tones = session.tones();
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(tones[0].hertz, 440);
  EXPECT_EQ(tones[0].startMs, 10);
  EXPECT_EQ(tones[0].durationMs, 200);
  EXPECT_EQ(tones[1].hertz, 280);
  EXPECT_EQ(tones[1].startMs, 210);
  EXPECT_EQ(tones[1].durationMs, 50);
  EXPECT_EQ(tones[2].durationMs, -1);  // still on when the run ended
}

// One way to end a program, with the exit code expected from it. The program is a plain function
// pointer, so the lambdas in the table must capture nothing.
struct EndCase {
  const char* name;
  void (*program)();
  int code;
};

void PrintTo(const EndCase& end, std::ostream* out) { *out << end.name; }

class SessionEnds : public ::testing::TestWithParam<EndCase> {};

// Ending the program inside run() must stop only the run, not the test process. The scripted space
// answers the pause that finishProgram makes before it ends.
TEST_P(SessionEnds, TheEndOfTheProgramIsReportedAndTheTestGoesOn) {
  Session session;
  session.type(" ");
  EXPECT_EQ(session.run(GetParam().program), Outcome::Exited);
  EXPECT_EQ(session.exitCode(), GetParam().code);
  EXPECT_EQ(session.stopReason(),
            "the program ended with exit code " + std::to_string(GetParam().code));
}

// The code -1 comes back as it is, not cut to 255 as a POSIX shell would show it. The names become
// part of the test names, so they must be unique and hold only letters and digits, hence "Minus1".
INSTANTIATE_TEST_SUITE_P(
    Table, SessionEnds,
    ::testing::Values(EndCase{"finishProgram", [] { brivel::finishProgram(); }, 0},
                      EndCase{"finishProgram1", [] { brivel::finishProgram(1); }, 1},
                      EndCase{"quitProgram", [] { brivel::quitProgram(); }, 0},
                      EndCase{"quitProgram7", [] { brivel::quitProgram(7); }, 7},
                      EndCase{"finishProgramMinus1", [] { brivel::finishProgram(-1); }, -1}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Ctrl-C ends the program from within readLine with exit code 1, though this program never called
// startProgram. The space answers the pause.
TEST(SessionTest, CtrlCInTheLineEditorEndsWithOneAfterItsPause) {
  Session session;
  session.type("ab").press(Key::CtrlC).type(" ");
  EXPECT_EQ(session.runToExit([] { brivel::readLine(); }), 1);
  EXPECT_EQ(session.screen(), "ab<Ctrl-C>\n\nPress any key...");
}

TEST(SessionTest, AFunctionThatReturnsIsReportedAsReturned) {
  Session session;
  EXPECT_EQ(session.outcome(), Outcome::NotRun);
  EXPECT_EQ(session.run([] { std::cout << "done"; }), Outcome::Returned);
  EXPECT_FALSE(session.exitCode().has_value());
  // Only a part of the message is looked for. An empty string from failureOf, meaning that nothing
  // was thrown, fails this check too.
  EXPECT_NE(failureOf([&] { session.runToExit([] {}); }).find("did not end (returned)"),
            std::string::npos);
}

// The second entry finds no key. run() reports this as an outcome and does not throw; the prompt
// stays on the screen, its trailing blanks trimmed.
TEST(SessionTest, AKeyAskedForAfterTheScriptStopsTheRunWithTheScreenKept) {
  Session session;
  session.type("12\n");
  Outcome outcome = session.run([] {
    brivel::inputInt("First?  ");
    brivel::inputInt("Second?  ");
  });
  EXPECT_EQ(outcome, Outcome::ScriptRanOut);
  EXPECT_EQ(session.stopReason(), "the program asked for a key after the last scripted key");
  EXPECT_EQ(session.screen(), "First?  12\nSecond?");
}

// Where run() would return ScriptRanOut, runToExit throws. The whole message is compared, so a
// change to its wording, the time or the layout of the screen fails here.
TEST(SessionTest, RunToExitFailsClearlyWhenTheScriptRanOut) {
  Session session;
  session.type("12\n");
  std::string message = failureOf([&] {
    session.runToExit([] {
      brivel::startProgram();
      brivel::inputInt("First?  ");
      brivel::finishProgram();  // its pause finds no key
    });
  });
  EXPECT_EQ(message,
            "brivel::testing: the program did not end (script ran out): the program waits for "
            "input (a key or a mouse change) that the script does not hold (at virtual time 250 "
            "ms). The screen:\nFirst?  12\n\nPress any key...");
}

// A mouse is attached but no click is scripted, so nothing could ever end the wait; the run stops
// instead of hanging.
TEST(SessionTest, AWaitForAClickThatNeverComesStopsTheRun) {
  Session session;
  session.attachMouse();
  EXPECT_EQ(session.run([] { brivel::waitClick(); }), Outcome::ScriptRanOut);
  EXPECT_EQ(session.stopReason(),
            "the program waits for input (a key or a mouse change) that the script does not hold");
}

// Polling without a pause leaves the clock at 0 ms, so a time limit could never end this loop. The
// count of polls in a row does, here at 500, and it throws instead of returning an outcome.
TEST(SessionTest, ASpinningProgramFailsWithAMessageThatSaysSo) {
  Session session;
  session.setSpinLimit(500);
  std::string message = failureOf([&] {
    session.run([] {
      std::cout << "busy";
      for (;;) brivel::consoleKeyWaiting();
    });
  });
  EXPECT_EQ(message,
            "brivel::testing: the program spins: it polled for input 500 times in a row without "
            "waiting, the virtual clock standing still (at virtual time 0 ms). The screen:\nbusy");
}

// After 60 delays the clock stands at exactly 60000 ms, which does not yet pass the limit; the
// 61st brings it to 61000, the time in the message.
TEST(SessionTest, AProgramThatSleepsWithoutEndFailsAtTheTimeLimit) {
  Session session;
  session.setTimeLimit(60000);
  std::string message = failureOf([&] {
    session.run([] {
      for (;;) brivel::delayMs(1000);
    });
  });
  EXPECT_EQ(message,
            "brivel::testing: the program's virtual clock passed the session's time limit: it "
            "keeps sleeping or waiting without end (at virtual time 61000 ms). The screen:\n");
}

// Key times count from the start of the session, not of the run: "b" is due at 200 ms, 100 ms
// after the first run ended. The second run writes on where the first left the cursor.
TEST(SessionTest, ASecondRunGoesOnWithTheSameScreenAndClock) {
  Session session;
  session.type("a", 100).type("b", 200);
  session.run([] { std::cout << static_cast<char>(brivel::waitKey()); });
  session.run([] { std::cout << static_cast<char>(brivel::waitKey()); });
  EXPECT_EQ(session.screen(), "ab");
  EXPECT_EQ(session.nowMs(), 200);
}

// std::cout is redirected for as long as the session lives, even after its run has returned, and
// gets its buffer back when the session is destroyed. The inner block is needed for that, and
// because the second session cannot start while the first exists. If the remembered line carried
// over, Right would recall its "r".
TEST(SessionTest, EachSessionStartsAsAProcessDoesAndGivesStdCoutBack) {
  std::streambuf* framework = std::cout.rdbuf();
  {
    Session first;
    first.type("remembered\n");
    first.run([] { brivel::readLine(); });
    EXPECT_NE(std::cout.rdbuf(), framework);
  }
  EXPECT_EQ(std::cout.rdbuf(), framework);
  Session second;
  second.press(Key::Right).press(Key::Enter);
  brivel::String line;
  second.run([&line] { line = brivel::readLine(); });
  EXPECT_STREQ(line.chars(), "");  // nothing to recall in a fresh session
  EXPECT_EQ(second.screen(), "");
}

// The zero width is reported although the first session still holds the console, so the size is
// checked before the console is claimed.
TEST(SessionTest, OnlyOneSessionHoldsTheConsoleAtATime) {
  Session first;
  EXPECT_THROW(Session second, std::logic_error);
  EXPECT_THROW(Session(0, 25), std::invalid_argument);
}

}  // namespace

namespace brivel::testing {
namespace {

// The C streams keep their descriptors in a session too, and everything written to them
// reaches the screen in the order written, among std::cout's text and the library's own.
TEST(SessionTest, EveryStandardStreamWritesToTheScreenInOrder) {
  // The descriptors start at -1 and must come back as the usual 1 and 2. No stream is flushed by
  // hand, so the expected screen depends on the session keeping the order of buffered C output,
  // C++ output and the library's prompt. puts adds its own line end, and the 7 bytes of fwrite are
  // six letters and one; the Enter after the 7 puts "after 1" on a new row.
  Session session;
  session.type("7\n");
  int outputDescriptor = -1;
  int errorDescriptor = -1;
  session.run([&] {
    brivel::startProgram();
    outputDescriptor = fileno(stdout);
    errorDescriptor = fileno(stderr);
    std::printf("printf ");
    std::puts("puts");
    std::fputs("fputs ", stdout);
    std::fwrite("fwrite\n", 1, 7, stdout);
    std::cout << "cout ";
    std::cerr << "cerr\n";
    std::fprintf(stderr, "stderr ");
    brivel::inputInt("n? ");
    std::printf("after %d\n", 1);
  });
  EXPECT_EQ(outputDescriptor, 1);
  EXPECT_EQ(errorDescriptor, 2);
  EXPECT_EQ(session.screen(), "printf puts\nfputs fwrite\ncout cerr\nstderr n? 7\nafter 1");
}

}  // namespace
}  // namespace brivel::testing

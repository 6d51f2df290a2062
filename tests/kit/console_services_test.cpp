// The console services a program reads through the test kit: text colours (by call and
// by the program's own sequences), the screen's size, the cursor's visibility and the
// millisecond clock, each as a test of some program would check it.
#include <brivel/testing.h>

#include <gtest/gtest.h>

#include <brivel.h>
#include <brivel/frame/platform/text_colours.h>

#include <cstdint>
#include <iostream>
#include <string>

namespace {

using brivel::testing::Session;

// Both colours of one screen cell, to be compared with brivel's colour constants.
struct Colours {
  int text;
  int background;
};

// Columns and rows count from 1, so (1, 1) is the top left cell and (80, 25) the last one of an 80
// by 25 screen.
Colours coloursAt(const Session& session, int column, int row) {
  return {session.textColour(column, row), session.backgroundColour(column, row)};
}

// One letter is written after each colour call, so the column of a letter tells which calls came
// before it. The text colour and the background are set apart from each other: "c" keeps the
// yellow of "b" when only the background turns blue, and the reset puts both back.
TEST(ConsoleServicesTest, TheColourCallsColourTheTextWrittenAfterThem) {
  Session session;
  session.run([] {
    std::cout << "a";
    brivel::setTextColour(brivel::YELLOW);
    std::cout << "b";
    brivel::setBackgroundColour(brivel::BLUE);
    std::cout << "c";
    brivel::setTextColour(brivel::LIGHT_RED);
    std::cout << "d";
    brivel::resetTextColours();
    std::cout << "e";
  });
  const struct {
    int column;
    int text;
    int background;
  } cells[] = {{1, brivel::LIGHT_GREY, brivel::BLACK}, {2, brivel::YELLOW, brivel::BLACK},
               {3, brivel::YELLOW, brivel::BLUE},      {4, brivel::LIGHT_RED, brivel::BLUE},
               {5, brivel::LIGHT_GREY, brivel::BLACK}};
  for (const auto& cell : cells) {
    SCOPED_TRACE("column " + std::to_string(cell.column));
    EXPECT_EQ(session.textColour(cell.column, 1), cell.text);
    EXPECT_EQ(session.backgroundColour(cell.column, 1), cell.background);
  }
  EXPECT_EQ(session.screen(), "abcde");
}

// Every case gets a session of its own, so no colour carries over from the case before. The "x"
// comes before the sequence and must stay light grey; the "y" comes after it and shows the effect.
TEST(ConsoleServicesTest, TheProgramsOwnColourSequencesColourTheTextAndMoveNoCursor) {
  // Defaults are light grey on black, which is why "reverse" expects black on light grey. In the
  // true colour case, 38;2;1;2;3 is consumed as one group: its 1, 2 and 3 must not be read as
  // renditions of their own, and the 41 after it still gives the red background.
  const struct {
    const char* what;
    std::string sequence;
    int text;
    int background;
  } cases[] = {
      {"red text", "\x1b[31m", brivel::RED, brivel::BLACK},
      {"yellow (ANSI 33) is the PC's brown", "\x1b[33m", brivel::BROWN, brivel::BLACK},
      {"bright blue", "\x1b[94m", brivel::LIGHT_BLUE, brivel::BLACK},
      {"bold green is bright", "\x1b[1;32m", brivel::LIGHT_GREEN, brivel::BLACK},
      {"cyan background", "\x1b[46m", brivel::LIGHT_GREY, brivel::CYAN},
      {"bright white background", "\x1b[107m", brivel::LIGHT_GREY, brivel::WHITE},
      {"reverse", "\x1b[7m", brivel::BLACK, brivel::LIGHT_GREY},
      {"indexed magenta", "\x1b[38;5;5m", brivel::MAGENTA, brivel::BLACK},
      {"true colour is skipped, the rest taken", "\x1b[38;2;1;2;3;41m", brivel::LIGHT_GREY, brivel::RED},
      {"reset", "\x1b[31;44m\x1b[0m", brivel::LIGHT_GREY, brivel::BLACK},
      {"reset, short form", "\x1b[35m\x1b[m", brivel::LIGHT_GREY, brivel::BLACK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session session;
    session.run([&c] { std::cout << "x" << c.sequence << "y"; });
    EXPECT_EQ(session.screen(), "xy");
    // "x" and "y" fill columns 1 and 2; any cell taken by the sequence would push the cursor
    // beyond 3.
    EXPECT_EQ(session.cursor().column, 3);
    EXPECT_EQ(coloursAt(session, 1, 1).text, brivel::LIGHT_GREY);
    EXPECT_EQ(coloursAt(session, 2, 1).text, c.text);
    EXPECT_EQ(coloursAt(session, 2, 1).background, c.background);
  }
}

// The number comes in an insertion of its own, so the console has to keep an unfinished sequence
// from one write to the next.
TEST(ConsoleServicesTest, ASequenceWrittenInPiecesStillTakesNoCell) {
  Session session;
  session.run([] {
    int colour = 32;
    std::cout << "\x1b[" << colour << "m" << "ok" << "\x1b[" << 0 << "m!";
    // "at " fills columns 1 to 3, so getColumn reports 4. This needs the call to come after the
    // text is written, an order that << guarantees since C++17.
    std::cout << std::endl << "at " << brivel::getColumn();
  });
  EXPECT_EQ(session.screen(), "ok!\nat 4");
  EXPECT_EQ(session.textColour(1, 1), brivel::GREEN);
  EXPECT_EQ(session.textColour(3, 1), brivel::LIGHT_GREY);
}

// Esc shows as the left arrow, its code page 437 character, and the bytes after it stay plain
// text. The first literal is split because "a" is a hex digit and would otherwise join the \x1b
// escape.
TEST(ConsoleServicesTest, OtherEscapeBytesStayTextAsBefore) {
  Session session;
  // Not a rendition: a lone Esc, another sequence (cursor up), one cut short by a letter.
  session.run([] { std::cout << "\x1b" "a|\x1b[2A|\x1b[3x"; });
  EXPECT_EQ(session.row(1), "\u2190a|\u2190[2A|\u2190[3x");
}

TEST(ConsoleServicesTest, ClearingTakesTheCurrentBackground) {
  Session session;
  session.run([] {
    brivel::setBackgroundColour(brivel::BLUE);
    brivel::clearScreen();
  });
  // Nothing was written, so the two opposite corners get their blue from the clearing alone.
  EXPECT_EQ(session.backgroundColour(80, 25), brivel::BLUE);
  EXPECT_EQ(session.backgroundColour(1, 1), brivel::BLUE);
}

TEST(ConsoleServicesTest, ColourValuesOutsideTheSixteenAreTakenModuloSixteen) {
  Session session;
  session.run([] {
    brivel::setTextColour(16 + brivel::CYAN);
    std::cout << "c";
    brivel::setTextColour(-4);
    std::cout << "d";
  });
  EXPECT_EQ(session.textColour(1, 1), brivel::CYAN);
  EXPECT_EQ(session.textColour(2, 1), brivel::LIGHT_GREY);
}

TEST(ConsoleServicesTest, TheScreenSizeIsTheSessionsOwn) {
  const struct {
    int columns;
    int rows;
  } sizes[] = {{80, 25}, {132, 43}, {40, 10}};
  for (const auto& size : sizes) {
    Session session(size.columns, size.rows);
    int columns = 0;
    int rows = 0;
    session.run([&] {
      columns = brivel::screenColumns();
      rows = brivel::screenRows();
    });
    EXPECT_EQ(columns, size.columns);
    EXPECT_EQ(rows, size.rows);
  }
}

TEST(ConsoleServicesTest, AHiddenCursorIsShownAgainWhenTheProgramEnds) {
  Session session;
  bool visibleWhileHidden = true;
  session.type("x");
  // The program ends through quitProgram instead of returning, hence runToExit. The flag starts as
  // true, so the test fails if the body never gets to read the hidden state.
  session.runToExit([&session, &visibleWhileHidden] {
    brivel::startProgram();
    brivel::hideCursor();
    visibleWhileHidden = session.cursorVisible();
    brivel::quitProgram(0);
  });
  EXPECT_FALSE(visibleWhileHidden);
  EXPECT_TRUE(session.cursorVisible());
}

TEST(ConsoleServicesTest, ShowCursorShowsItAgain) {
  Session session;
  session.run([] {
    brivel::hideCursor();
    brivel::showCursor();
  });
  EXPECT_TRUE(session.cursorVisible());
}

// The key is due at 1234 ms of the session's clock, and waitKey moves that clock on to it, so the
// exact difference can be expected.
TEST(ConsoleServicesTest, AReactionTimeFollowsTheVirtualClock) {
  Session session;
  session.type(" ", 1234);
  std::int64_t reaction = -1;
  session.run([&reaction] {
    std::int64_t shown = brivel::elapsedMs();
    brivel::waitKey();
    reaction = brivel::elapsedMs() - shown;
  });
  EXPECT_EQ(reaction, 1234);
}

// A delay of 0 adds nothing: 250 + 0 = 250.
TEST(ConsoleServicesTest, TheClockMovesWithTheDelays) {
  Session session;
  std::int64_t taken = -1;
  session.run([&taken] {
    std::int64_t start = brivel::elapsedMs();
    brivel::delayMs(250);
    brivel::delayMs(0);
    taken = brivel::elapsedMs() - start;
  });
  EXPECT_EQ(taken, 250);
}

}  // namespace

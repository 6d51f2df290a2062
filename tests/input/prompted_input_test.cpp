/*
 * Plays complete prompted entries on the scripted console: the prompt, the typed line, its check
 * and, after a fault, the marker row, the beep and the prompt again. A number function returns
 * only on an accepted number or Esc, so each script must also hold the keys that end the retries.
 * Most checks compare the whole screen, which also catches rows that should not be there.
 */
#include <brivel/input/prompted_input.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <brivel/frame/platform/console_platform.h>
#include <brivel/input/line_editor.h>
#include <brivel/input/number_validation.h>
#include "support/scripted_console_fixture.h"

namespace brivel {
namespace {

const std::string RIGHT = std::string(1, '\0') + char(SCAN_RIGHT);
// The menu is 39 characters long, so the entry after it starts in column 40, the first one whose
// marker is drawn to the left.
const std::string MENU = "1.Convert/2.Credits and Notes/3. Quit  ";

std::string spaces(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// A row as the screen shows it: trailing blanks are not part of rowText.
std::string trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

class PromptedInputTest : public testing::ScriptedConsoleTest {
 protected:
  void type(const std::string& keys, std::int64_t atMs = -1) { device().pressKeys(keys, atMs); }
  void expectScreen(const std::vector<std::string>& rows) {
    std::string expected;
    // Line ends go between rows and not after the last one. Expected rows are given without
    // trailing blanks, as the screen text has none.
    for (std::size_t i = 0; i < rows.size(); ++i) expected += (i ? "\n" : "") + rows[i];
    EXPECT_EQ(device().screenText(), expected);
  }
  void expectSilence() { EXPECT_TRUE(device().tones().empty()); }
};

TEST_F(PromptedInputTest, IntegersAreReturnedAsTyped) {
  type("  42 \r-7\r40000\r2147483648\r");
  EXPECT_EQ(inputInt("n = "), 42);
  EXPECT_EQ(inputInt("n = "), -7);
  EXPECT_EQ(inputInt("n = "), -25536);  // the low 16 bits, without any message
  // 2147483648 is one more than the 32-bit maximum and wraps to the minimum, again without a
  // message.
  EXPECT_EQ(inputLong("n = "), std::numeric_limits<std::int32_t>::min());
  expectScreen({"n =   42", "n = -7", "n = 40000", "n = 2147483648"});
  expectSilence();
}

TEST_F(PromptedInputTest, RealsAreReturnedInTheirPrecision) {
  type("1.5e3\r0.1\r0.1\r1e39\r-1e39\r");
  EXPECT_EQ(inputDouble("x = "), 1500.0);
  EXPECT_EQ(inputFloat("x = "), 0.1f);
  EXPECT_EQ(inputDouble("x = "), 0.1);
  // 1e39 is beyond the range of float, and the infinity it rounds to is accepted like any other
  // value.
  EXPECT_EQ(inputFloat("x = "), std::numeric_limits<float>::infinity());
  EXPECT_EQ(inputFloat("x = "), -std::numeric_limits<float>::infinity());
  expectSilence();
}

// Every entry function, its second name and its form without a prompt behave alike.
TEST_F(PromptedInputTest, SecondNamesAndPromptlessFormsBehaveAlike) {
  using Entry = std::function<double()>;
  // Each lambda converts its result to double, so that integer and real functions fit in one table
  // and are compared with the same 7.0.
  const std::vector<std::pair<Entry, std::string>> entries = {
      {[] { return inputInt(); }, ""},           {[] { return getInt(); }, ""},
      {[] { return getInt("> "); }, "> "},       {[] { return inputLong(); }, ""},
      {[] { return getLong(); }, ""},            {[] { return getLong("> "); }, "> "},
      {[] { return inputFloat(); }, ""},         {[] { return getFloat(); }, ""},
      {[] { return getFloat("> "); }, "> "},     {[] { return inputDouble(); }, ""},
      {[] { return getDouble(); }, ""},          {[] { return getDouble("> "); }, "> "}};
  for (const auto& [entry, prompt] : entries) {
    consoleClearScreen();
    // One script covers the three outcomes: "4x" is refused with a marker, the bare Enter asks
    // again silently, and 7 is returned.
    type("4x\r\r7\r");
    EXPECT_EQ(entry(), 7.0) << prompt;
    // The 'x' is the second character after the prompt, so the corner has the prompt's length plus
    // one blanks before it.
    std::string pad = spaces(static_cast<int>(prompt.size()) + 1);
    expectScreen({prompt + "4x", pad + "└──[Invalid character]", "", trimmed(prompt), prompt + "7"});
  }
}

// The Overview's typical event, at the level of the prompted entry.
TEST_F(PromptedInputTest, TheMarkerPointsAtTheFaultAndRecallRepairsTheEntry) {
  // The refused "12x4" is still the entry to recall: two Rights bring back "12" and the typed 4
  // makes it 124. The 'x' stood in column 8 + 3 = 11, hence the ten blanks before the corner.
  type("12x4\r" + RIGHT + RIGHT + "4\r");
  EXPECT_EQ(inputFloat("Mass =  "), 124.0f);
  expectScreen({"Mass =  12x4", spaces(10) + "└──[Invalid character]", "", "Mass =  124"});
  // The cells hold character codes, not UTF-8: 192 is the corner and 196 the horizontal line.
  EXPECT_EQ(device().cell(11, 2), 192);
  EXPECT_EQ(device().cell(12, 2), 196);
  EXPECT_EQ(device().cell(13, 2), 196);
}

TEST_F(PromptedInputTest, TheBeepIs440HzThen280Hz) {
  type("12x4\r", 0);
  // The retry is typed at 1000 ms, after the second tone has ended at 250 ms, so no key is waiting
  // while the beep sounds.
  type("5\r", 1000);
  EXPECT_EQ(inputFloat("Mass =  "), 5.0f);
  ASSERT_EQ(device().tones().size(), 2u);
  const ToneRecord& first = device().tones()[0];
  const ToneRecord& second = device().tones()[1];
  EXPECT_EQ(first.hertz, 440);
  EXPECT_EQ(first.startMs, 0);
  EXPECT_EQ(first.stopMs, 100);
  EXPECT_EQ(second.hertz, 280);
  EXPECT_EQ(second.startMs, 100);
  EXPECT_EQ(second.stopMs, 250);
}

struct MarkerCase {
  const char* name;
  std::string prompt;
  std::string typed;
  std::string markerRow;
};

// Shown in test listings instead of the bytes of the struct.
void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name; }

class MarkerPlacement : public PromptedInputTest,
                        public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerPlacement, CornerStandsUnderTheFault) {
  const MarkerCase& c = GetParam();
  // The 1 after the faulty entry is what lets the call return.
  type(c.typed + "\r1\r");
  EXPECT_EQ(inputInt(c.prompt.c_str()), 1);
  expectScreen({c.prompt + c.typed, c.markerRow, "", c.prompt + "1"});
}

// The corner stands under the faulty character or, when a number is missing, one column after the
// sign. With the menu the '-' is in column 40 and the corner in column 41: 20 blanks, 18
// characters of message and two line characters come before it. Spaces inside the entry count as
// columns, so the 'x' of "1 2 x" after "n=" is in column 7.
INSTANTIATE_TEST_SUITE_P(
    Table, MarkerPlacement,
    ::testing::Values(
        // Column 39 is still marked to the right, column 40 already to the left.
        MarkerCase{"Column39", std::string(38, '.'), "x", spaces(38) + "└──[Invalid character]"},
        MarkerCase{"Column40", MENU, "x", spaces(18) + "[Invalid character]──┘"},
        MarkerCase{"MissingAfterSign", MENU, "-", spaces(20) + "[Missing a number]──┘"},
        MarkerCase{"MissingShort", "n=", "+", "   └──[Missing a number]"},
        MarkerCase{"SpacesCount", "n=", "1 2 x", "      └──[Invalid character]"}),
    [](const ::testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

TEST_F(PromptedInputTest, TheStartColumnIsWhereThePromptBegins) {
  consoleOut() << "abc";
  type("5x\r9\r");
  EXPECT_EQ(inputInt("n="), 9);
  // Column 3 + 2 + 2: the 'x'. The retry's prompt starts in column 1, and counts from there.
  expectScreen({"abcn=5x", spaces(6) + "└──[Invalid character]", "", "n=9"});
}

TEST_F(PromptedInputTest, AnEmptyEntryAsksAgainSilently) {
  // An entry of spaces alone counts as empty, just like a bare Enter. Its row shows only the
  // prompt because the blanks are trailing.
  type("\r   \r3\r");
  EXPECT_EQ(inputInt("n = "), 3);
  expectScreen({"n =", "n =", "n = 3"});
  expectSilence();
}

TEST_F(PromptedInputTest, EscReturnsZeroWithEntryAbortedAndNoMarker) {
  // Esc ends the entry before any check, so the faulty "12x" brings neither marker nor beep, and
  // its text is erased from the row.
  type("12x\x1b");
  EXPECT_EQ(inputFloat("Mass =  "), 0.0f);
  EXPECT_EQ(entryAborted, 1);
  type("x\x1b");
  EXPECT_EQ(inputInt("n = "), 0);
  EXPECT_EQ(entryAborted, 1);
  expectScreen({"Mass =", "n ="});
  expectSilence();
  type("0\r");
  EXPECT_EQ(inputInt("n = "), 0);
  EXPECT_EQ(entryAborted, 0);  // a typed 0 is told from Esc only by the flag
}

TEST_F(PromptedInputTest, AnOverfullLineIsDroppedAndAskedAgainOnTheNextRow) {
  // The 72nd digit lands in column 80, and the line editor gives back an empty line without
  // setting entryAborted. That is handled as an empty entry, so the prompt returns without a
  // marker, and the 5 left unread answers it.
  type(std::string(72, '9') + "5\r");
  EXPECT_EQ(inputLong("Mass =  "), 5);
  expectScreen({"Mass =  " + std::string(72, '9'), "Mass =  5"});
  expectSilence();
}

TEST_F(PromptedInputTest, TextEntryNeitherChecksNorRetries) {
  type("hello 12x\r\rab\x1b");
  EXPECT_STREQ(inputString("Name: ").chars(), "hello 12x");
  // For text an empty line is a valid answer and is returned at once, where a number function
  // would ask again.
  EXPECT_STREQ(inputString().chars(), "");
  EXPECT_EQ(entryAborted, 0);
  EXPECT_STREQ(inputString("Name: ").chars(), "");
  EXPECT_EQ(entryAborted, 1);
  expectScreen({"Name: hello 12x", "", "Name:"});
  expectSilence();
}

TEST_F(PromptedInputTest, ShowEntryErrorDoesNothingForAnEmptyEntry) {
  showEntryError("Mass =  ", 0, ENTRY_EMPTY);
  // The transcript is checked rather than the screen, as it would also show a lone line end.
  EXPECT_EQ(device().transcript(), "");
  expectSilence();
}

}  // namespace
}  // namespace brivel

// The calculator on the scripted console: its dialogue, screen by screen.
#include "quellor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/scripted_console_fixture.h"

namespace brivel {
namespace {

const std::string MENU = "1.Convert/2.Credits and Notes/3. Quit";  // as shown, blanks trimmed
const std::string RIGHT = std::string(1, '\0') + char(SCAN_RIGHT);
const std::string ESC = "\x1b";
constexpr std::int64_t SCRIPT_START_MS = 1;  // after the start, which drops keys typed ahead
constexpr std::int64_t PAUSE_KEY_MS = 1000000;  // long after the script: ends the final pause

std::string spaces(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

std::string joined(const std::vector<std::string>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) text += (i ? "\n" : "") + rows[i];
  return text;
}

// The rows every session ends with: Quit, its empty line, the finish's end of line, pause.
const std::vector<std::string> QUIT_ROWS = {MENU + "  3", "", "", "Press any key..."};

class QuellorTest : public testing::ScriptedConsoleTest {
 protected:
  // Runs the calculator on these keys, then Quit and the key for the final pause.
  std::optional<int> run(const std::string& keys, const std::string& quit = "3\r") {
    device().pressKeys(keys + quit, SCRIPT_START_MS);
    device().pressKey(' ', PAUSE_KEY_MS);
    return runUntilExit([] { runQuellor(); });
  }
  void expectSession(const std::vector<std::string>& dialogue) {
    std::vector<std::string> rows = {"Quellor for Metric"};
    rows.insert(rows.end(), dialogue.begin(), dialogue.end());
    rows.insert(rows.end(), QUIT_ROWS.begin(), QUIT_ROWS.end());
    EXPECT_EQ(device().screenText(), joined(rows));
  }
  std::vector<ToneRecord> tonesBefore(std::int64_t ms) {
    std::vector<ToneRecord> early;
    for (const ToneRecord& t : device().tones())
      if (t.startMs < ms) early.push_back(t);
    return early;
  }
};

TEST_F(QuellorTest, ConvertsOneKilogramAndQuitsWithStatusZero) {
  EXPECT_EQ(run("1\r1\r"), 0);
  expectSession({MENU + "  1", "", "Mass =  1", "8.987551e+16 Joules"});
  EXPECT_EQ(device().keysLeft(), 0u);  // the pause read its key
}

struct MassCase {
  const char* typed;
  const char* line;
};

// Shown in test listings instead of the bytes of the struct.
void PrintTo(const MassCase& c, std::ostream* out) { *out << "'" << c.typed << "'"; }

class QuellorMass : public QuellorTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(QuellorMass, PrintsTheEnergyOfTheMass) {
  EXPECT_EQ(run(std::string("1\r") + GetParam().typed + "\r"), 0);
  expectSession({MENU + "  1", "", std::string("Mass =  ") + GetParam().typed, GetParam().line});
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuellorMass,
    ::testing::Values(MassCase{"1", "8.987551e+16 Joules"}, MassCase{"2", "1.79751e+17 Joules"},
                      MassCase{"0.5", "4.493776e+16 Joules"}, MassCase{"70", "6.291286e+18 Joules"},
                      MassCase{"0.001", "8.987551e+13 Joules"},
                      MassCase{"0.0000000001", "8987551 Joules"},
                      MassCase{"0.00000000015", "1.348133e+07 Joules"},
                      MassCase{"0.00000000001", "898755.125 Joules"},
                      MassCase{"0", "0 Joules"}, MassCase{"-0", "0 Joules"},
                      MassCase{"-1", "-8.987551e+16 Joules"},
                      MassCase{"124", "1.114456e+19 Joules"},
                      // The largest mass whose energy still fits a float, and beyond it.
                      MassCase{"3.786e21", "3.402687e+38 Joules"},
                      MassCase{"3.787e21", "Energy out of range: its size exceeds 3.402823e+38 Joules"},
                      MassCase{"-1e30", "Energy out of range: its size exceeds 3.402823e+38 Joules"},
                      MassCase{"1e39", "Energy out of range: its size exceeds 3.402823e+38 Joules"},
                      MassCase{"1e400", "Energy out of range: its size exceeds 3.402823e+38 Joules"}),
    [](const ::testing::TestParamInfo<MassCase>& info) {
      std::string name = "Mass" + std::to_string(info.index) + "_";
      for (const char* c = info.param.typed; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        else name += *c == '-' ? "minus" : "_";
      }
      return name;
    });

TEST(RestEnergyTest, IsFormedInExtendedPrecisionAndStoredAsAFloat) {
  EXPECT_EQ(SPEED_OF_LIGHT, 299792448.0f);
  EXPECT_EQ(restEnergy(1.0f), 89875514973487104.0f);
  EXPECT_EQ(static_cast<double>(restEnergy(1.0f)), 89875514973487104.0);
  EXPECT_EQ(restEnergy(0.5f), 44937757486743552.0f);
}

TEST_F(QuellorTest, OtherMenuNumbersBringTheMenuBackWithNothingInBetween) {
  EXPECT_EQ(run("4\r0\r-1\r32767\r"), 0);
  expectSession({MENU + "  4", MENU + "  0", MENU + "  -1", MENU + "  32767"});
  EXPECT_TRUE(device().tones().size() == 1u);  // only the final pause beeps
}

TEST_F(QuellorTest, CreditsTwiceEachAfterAnEmptyLine) {
  EXPECT_EQ(run("2\r2\r"), 0);
  const std::vector<std::string> credits = {
      "", "Quellor by the brivel maintainers, 2026.", "Accuracy is closest in Metric version."};
  std::vector<std::string> dialogue = {MENU + "  2"};
  dialogue.insert(dialogue.end(), credits.begin(), credits.end());
  dialogue.push_back(MENU + "  2");
  dialogue.insert(dialogue.end(), credits.begin(), credits.end());
  expectSession(dialogue);
}

// The Overview's typical event: a faulty mass, the marker, recall of two characters, '4'.
TEST_F(QuellorTest, TheTypicalEventOfAFaultyMassRepairedByRecall) {
  EXPECT_EQ(run("1\r12x4\r" + RIGHT + RIGHT + "4\r"), 0);
  expectSession({MENU + "  1", "", "Mass =  12x4", spaces(10) + "└──[Invalid character]", "",
                 "Mass =  124", "1.114456e+19 Joules"});
  std::vector<ToneRecord> beep = tonesBefore(PAUSE_KEY_MS);
  ASSERT_GE(beep.size(), 2u);
  EXPECT_EQ(beep[0].hertz, 440);
  EXPECT_EQ(beep[0].stopMs - beep[0].startMs, 100);
  EXPECT_EQ(beep[1].hertz, 280);
  EXPECT_EQ(beep[1].startMs, beep[0].stopMs);
  EXPECT_EQ(beep[1].stopMs - beep[1].startMs, 150);
}

// The menu prompt is 39 characters: a fault just after it is in column 40 or 41, and the
// marker lies to its left.
TEST_F(QuellorTest, MenuFaultsAreMarkedToTheLeft) {
  EXPECT_EQ(run("x\r-\r"), 0);
  expectSession({MENU + "  x", spaces(18) + "[Invalid character]──┘", "", MENU + "  -",
                 spaces(20) + "[Missing a number]──┘", ""});
}

TEST_F(QuellorTest, EscAtTheMassPromptCountsAsZeroAndAtTheMenuIsIgnored) {
  EXPECT_EQ(run("1\r12" + ESC + ESC), 0);
  expectSession({MENU + "  1", "", "Mass =", "0 Joules", MENU});
  EXPECT_EQ(device().tones().size(), 1u);  // no error beep; only the final pause's tone
}

TEST_F(QuellorTest, EmptyAndOverfullEntriesAskAgainSilently) {
  EXPECT_EQ(run("\r1\r\r" + std::string(72, '7') + "5\r"), 0);
  expectSession({MENU, MENU + "  1", "", "Mass =", "Mass =  " + std::string(72, '7'),
                 "Mass =  5", "4.493775e+17 Joules"});
  EXPECT_EQ(device().tones().size(), 1u);
}

TEST_F(QuellorTest, CtrlCEndsTheProgramWithStatusOne) {
  device().pressKeys("1\r12\x03", SCRIPT_START_MS);
  device().pressKey(' ', PAUSE_KEY_MS);
  EXPECT_EQ(runUntilExit([] { runQuellor(); }), 1);
  EXPECT_EQ(device().screenText(),
            joined({"Quellor for Metric", MENU + "  1", "", "Mass =  12<Ctrl-C>", "",
                    "Press any key..."}));
}

}  // namespace
}  // namespace brivel

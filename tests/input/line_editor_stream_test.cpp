// The line editor on the stream device, where a piped script's keys are read in ahead:
// the printable keys of a line come to the editor as one run and are echoed in one
// piece, and everything ends as it does key by key.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "frame/platform/console_device.h"
#include <brivel/frame/platform/console_platform.h>
#include "frame/platform/scripted/scripted_device.h"
#include "frame/platform/stream/stream_device.h"
#include <brivel/input/line_editor.h>
#include "support/stream_on_pipes.h"

namespace brivel {
namespace {

// A stream device between two pipes, in use as the console: the test writes its input
// and reads its output.
class LineEditorStreamTest : public ::testing::Test {
 protected:
  void start(int columns = 80) {
    ASSERT_TRUE(pipes_.open());
    auto device = std::make_unique<StreamDevice>(pipes_.input[0], pipes_.output[1], columns);
    device_ = device.get();
    installConsoleDevice(std::move(device));
  }
  void TearDown() override {
    device_ = nullptr;
    installConsoleDevice(std::make_unique<ScriptedDevice>());
  }

  void type(const std::string& bytes) { ASSERT_TRUE(pipes_.type(bytes)); }
  // Prints the prompt and reads one line.
  std::string enter(const std::string& prompt) {
    consoleOut() << prompt;
    return readLine().chars();
  }
  // Everything written so far.
  std::string written() {
    device_->flush();
    return pipes_.written();
  }

  testing::StreamPipes pipes_;
  StreamDevice* device_ = nullptr;
};

struct PipedLine {
  const char* name;
  std::string prompt;
  std::string keys;
  std::string line;
  std::string shown;  // the output, as UTF-8 plain text
  std::int16_t aborted = 0;
};

void PrintTo(const PipedLine& c, std::ostream* out) { *out << c.name; }

class PipedLines : public LineEditorStreamTest, public ::testing::WithParamInterface<PipedLine> {};

TEST_P(PipedLines, GiveTheLineAndTheEchoOfTypingKeyByKey) {
  const PipedLine& c = GetParam();
  start();
  type(c.keys);
  EXPECT_EQ(enter(c.prompt), c.line);
  EXPECT_EQ(entryAborted, c.aborted);
  EXPECT_EQ(written(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PipedLines,
    ::testing::Values(
        PipedLine{"AMassEntry", "Mass =  ", "123.5\n", "123.5", "Mass =  123.5\n"},
        PipedLine{"CrLfIsOneEnter", "> ", "ab\r\nc\n", "ab", "> ab\n"},
        // Backspace goes back a column; a stream cannot take back what it showed.
        PipedLine{"BackspaceInTheRun", "> ", "12\b3\n", "13", "> 12\b3\n"},
        PipedLine{"EraseWithNothingTyped", "> ", "\b\bx\n", "x", "> x\n"},
        // 127 is a key of the line, shown as the PC's glyph for it.
        PipedLine{"DeleteCharacterInTheRun", "> ", "a\x7f" "b\n", "a\x7f" "b", "> a\xe2\x8c\x82" "b\n"},
        PipedLine{"ControlAndHighBytesIgnored", "> ", "a\x01\t\x80\xff" "b\n", "ab", "> ab\n"},
        PipedLine{"EscErasesAndAborts", "> ", "ab\x1b", "", "> ab\b\b\n", 1}),
    [](const ::testing::TestParamInfo<PipedLine>& info) { return std::string(info.param.name); });

// "Mass =  " puts the text in column 9: 71 characters fit, the 72nd is echoed into column
// 80 and ends the entry there, with the keys after it left for the next read.
TEST_F(LineEditorStreamTest, TheSeventySecondCharacterFillsTheRowAndTheRestStaysUnread) {
  start();
  const std::string fits(71, 'a');
  type(fits + "\n");
  EXPECT_EQ(enter("Mass =  "), fits);
  const std::string overfull(72, 'b');
  type(overfull + "ccc\n");
  EXPECT_EQ(enter("Mass =  "), "");
  EXPECT_EQ(entryAborted, 0);
  EXPECT_EQ(readLine().chars(), std::string("ccc"));
  // The row is full in the model; the output has no line break the program did not write.
  EXPECT_EQ(written(), "Mass =  " + fits + "\nMass =  " + overfull + "ccc\n");
}

// On a row wider than a String join holds, the line stops growing at MAX_JOINED_LENGTH
// characters: the keys after that are ignored, not echoed.
TEST_F(LineEditorStreamTest, ALineHoldsNoMoreThanAJoinOnAWideRow) {
  start(300);
  const std::size_t most = static_cast<std::size_t>(MAX_JOINED_LENGTH);
  type(std::string(most + 10, 'w') + "\n");
  EXPECT_EQ(enter(""), std::string(most, 'w'));
  EXPECT_EQ(written(), std::string(most, 'w') + "\n");
}

// What one entry left behind: the line, the Esc flag and where the cursor stands.
struct Entry {
  std::string line;
  std::int16_t aborted;
  int column;
  int row;
  std::int64_t lines;
  bool operator==(const Entry& other) const {
    return line == other.line && aborted == other.aborted && column == other.column && row == other.row &&
           lines == other.lines;
  }
};

void PrintTo(const Entry& entry, std::ostream* out) {
  *out << "\"" << entry.line << "\" aborted " << entry.aborted << " at " << entry.column << "," << entry.row
       << " after " << entry.lines << " rows";
}

// Reads entries, each after a prompt of its own length, while keys are waiting.
std::vector<Entry> entriesOf(const std::vector<int>& promptLengths) {
  std::vector<Entry> entries;
  for (std::size_t i = 0; consoleKeyWaiting() != 0; ++i) {
    consoleOut() << std::string(static_cast<std::size_t>(promptLengths[i % promptLengths.size()]), 'p');
    std::string line = readLine().chars();
    entries.push_back({line, entryAborted, consoleColumn(), consoleRow(), consoleLineCount()});
  }
  return entries;
}

// The same keys typed into a pipe, where a line's printable keys come as one run, and
// into the scripted device, which gives them one at a time: the same entries.
TEST_F(LineEditorStreamTest, ARunOfKeysEndsEntriesAsKeysOneByOneDo) {
  // Ctrl-C ends the program and NUL has a meaning of its own on each device: neither is
  // typed. The script ends with Enter, so that every entry it starts ends.
  const std::string keys = std::string("ab9. ~\x7f\b\x1b\r\x01\t\xc4");
  std::mt19937 random(14);
  for (int round = 0; round < 100; ++round) {
    std::string script;
    const int length = static_cast<int>(random() % 300);
    for (int i = 0; i < length; ++i) {
      // Mostly printable, with an end or an erase now and then.
      const std::size_t pick = random() % 8 == 0 ? random() % keys.size() : random() % 6;
      script += keys[pick];
    }
    script += "\r";
    std::vector<int> promptLengths;
    for (int i = 0; i < 5; ++i) promptLengths.push_back(static_cast<int>(random() % 79));

    auto scripted = std::make_unique<ScriptedDevice>();
    scripted->pressKeys(script);
    installConsoleDevice(std::move(scripted));
    const std::vector<Entry> oneByOne = entriesOf(promptLengths);
    TearDown();
    start();
    type(script);
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(entriesOf(promptLengths), oneByOne);
    TearDown();
  }
}

}  // namespace
}  // namespace brivel

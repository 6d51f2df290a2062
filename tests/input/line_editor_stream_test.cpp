// The line editor on the stream device, where a piped script's keys are read in ahead:
// the printable keys of a line come to the editor as one run and are echoed in one
// piece, and everything ends as it does key by key.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frame/console_device.h"
#include "frame/console_platform.h"
#include "frame/scripted_device.h"
#include "frame/stream_device.h"
#include "input/line_editor.h"

namespace brivel {
namespace {

// A stream device between two pipes, in use as the console: the test writes its input
// and reads its output.
class LineEditorStreamTest : public ::testing::Test {
 protected:
  void start(int columns = 80) {
    ASSERT_EQ(pipe(input_), 0);
    ASSERT_EQ(pipe(output_), 0);
    fcntl(output_[0], F_SETFL, O_NONBLOCK);
    auto device = std::make_unique<StreamDevice>(input_[0], output_[1], columns);
    device_ = device.get();
    installConsoleDevice(std::move(device));
  }
  void TearDown() override {
    device_ = nullptr;
    installConsoleDevice(std::make_unique<ScriptedDevice>());
    for (int fd : {input_[0], input_[1], output_[0], output_[1]})
      if (fd >= 0) close(fd);
  }

  void type(const std::string& bytes) {
    ASSERT_EQ(::write(input_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Prints the prompt and reads one line.
  std::string enter(const std::string& prompt) {
    consoleOut() << prompt;
    return readLine().chars();
  }
  // Everything written so far.
  std::string written() {
    device_->flush();
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(output_[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    return text;
  }

  int input_[2] = {-1, -1};
  int output_[2] = {-1, -1};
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
  EXPECT_EQ(written(), "Mass =  " + fits + "\nMass =  " + overfull + "\nccc\n");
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

}  // namespace
}  // namespace brivel

// The standard streams keep the contracts of the C and C++ libraries after startProgram:
// the probe (tests/frame/stream_contract_probe.cpp) uses them as ordinary programs do,
// on pipes and in tmux at 80 x 25.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/tmux_fixture.h"

namespace brivel::testing {
namespace {

const std::string kProbe = BRIVEL_STREAM_CONTRACT_PROBE;
const std::string kMarker = "\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80[Invalid character]";

std::string onPipes(const std::vector<std::string>& argv, const std::string& input, int* status) {
  return runWithInput(argv, input, status);
}

// On a pipe the bytes out are the bytes written, by the program and by the library, in
// the order written: each case answers "4x" (faulty) then "7".
TEST(StreamContractOnPipes, TheBytesOutAreTheBytesWrittenInOrder) {
  const struct {
    const char* mode;
    std::string output;
  } cases[] = {
      {"descriptors", "fileno 0 1 2 tty 0 0\nn? 4x\n    " + kMarker + "\n\nn? 7\ngot 7\n"},
      // The line and the prompt come from a std::cout of the program's own, and the marker
      // still stands under the x.
      {"unsync", "unsynchronised\nn? 4x\n    " + kMarker + "\n\n7\ngot 7\n"},
      {"unsync-before", "unsynchronised\nn? 4x\n    " + kMarker + "\n\n7\ngot 7\n"},
      {"setvbuf", "buffered n? 4x\n             " + kMarker + "\n\n7\ngot 7\n"},
      {"fork", "before the fork\nand std::cout child 3\nn? 4x\n    " + kMarker + "\n\nn? 7\ngot 7\n"},
      // No line break after the 80th character: the model's row ends there, not the line.
      {"long", std::string(100, 'a') + "\nn? 4x\n    " + kMarker + "\n\nn? 7\ngot 7\n"},
  };
  for (const auto& c : cases) {
    int status = -1;
    EXPECT_EQ(onPipes({kProbe, c.mode}, "4x\n7\n", &status), c.output) << c.mode;
    EXPECT_EQ(status, 0) << c.mode;
  }
}

// Without startProgram the standard streams read through the console as well: the line
// after the entry is std::getline's, not taken by the library's reading ahead.
TEST(StreamContractOnPipes, WithoutTheStartGetlineReadsTheLineAfterAnEntry) {
  int status = -1;
  EXPECT_EQ(onPipes({kProbe, "nostart"}, "7\nhello there\n", &status), "n? 7\ngot 7 line=[hello there]\n");
  EXPECT_EQ(status, 0);
}

// Four threads write 8000 numbered lines with printf, std::cout and fwrite while the
// library writes 2000 of its own: every line comes out whole, once.
TEST(StreamContractOnPipes, LinesFromThreadsComeOutWholeAndOnce) {
  int status = -1;
  std::istringstream output(onPipes({kProbe, "threads"}, "7\n", &status));
  EXPECT_EQ(status, 0);
  std::map<int, std::set<int>> seen;
  std::string line;
  int lines = 0;
  while (std::getline(output, line)) {
    int thread = -1;
    int number = -1;
    char rest = 0;
    if (std::sscanf(line.c_str(), "T%d line %d%c", &thread, &number, &rest) != 2) continue;
    ++lines;
    EXPECT_TRUE(seen[thread].insert(number).second) << line;
  }
  EXPECT_EQ(lines, 10000);
  for (int thread = 0; thread < 5; ++thread) EXPECT_EQ(seen[thread].size(), 2000u) << thread;
}

// freopen moves stdout to a file and back, and stdin to a file and back, as in any program.
TEST(StreamContractOnPipes, FreopenMovesStdoutAndStdinToFilesAndBack) {
  char outputPath[] = "/tmp/brivel-freopen-out-XXXXXX";
  char inputPath[] = "/tmp/brivel-freopen-in-XXXXXX";
  close(mkstemp(outputPath));
  int input = mkstemp(inputPath);
  ASSERT_EQ(write(input, "from the file\n", 14), 14);
  close(input);
  int status = -1;
  std::string output = onPipes({kProbe, "freopen", outputPath, inputPath}, "7\n", &status);
  std::ifstream file(outputPath);
  std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  unlink(outputPath);
  unlink(inputPath);
  EXPECT_EQ(output, "to the screen\nback 1, read from the file\nn? 7\ngot 7\n");
  EXPECT_EQ(written, "to the file 1\n");
  EXPECT_EQ(status, 0);
}

using StreamContractInTmux = TmuxTest;

// In a terminal: the descriptors are terminals, the prompt written around the library is on
// the screen before the entry, the marker stands under the faulty character, and a child
// that ends leaves the terminal's modes to its parent.
// Without startProgram, std::getline after an entry reads the line as typed: echoed, and
// ended by Enter.
TEST_F(StreamContractInTmux, WithoutTheStartGetlineReadsATypedLine) {
  TmuxSession session({kProbe, "nostart"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("n?")) << session.capture();
  session.sendText("7");
  session.sendKey("Enter");
  session.sendText("hi there");
  ASSERT_TRUE(session.waitForText("n? 7\nhi there")) << session.capture();
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("got 7 line=[hi there]")) << session.capture();
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
}

TEST_F(StreamContractInTmux, ThePromptIsShownAndTheMarkerStandsUnderTheFaultyCharacter) {
  const struct {
    const char* mode;
    std::string before;  // the screen before the entry
    std::string prompt;  // the entry's row up to what is typed
  } cases[] = {
      {"descriptors", "fileno 0 1 2 tty 1 1\nn?", "n? "},
      {"unsync", "unsynchronised\nn?", "n? "},
      {"unsync-before", "unsynchronised\nn?", "n? "},
      {"setvbuf", "buffered n?", "buffered n? "},
      {"fork", "before the fork\nand std::cout child 3\nn?", "n? "},
      // The child's output moved the cursor, and it left the terminal in its normal mode:
      // the entry is raw again and the marker still stands under the x.
      {"child", "the child:\nlisted\nn?", "n? "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TmuxSession session({kProbe, c.mode});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitForText(c.before)) << session.capture();
    session.sendText("4x");
    session.sendKey("Enter");
    const std::string marker = std::string(c.prompt.size() + 1, ' ') + kMarker;
    ASSERT_TRUE(session.waitForText(c.prompt + "4x\n" + marker)) << session.capture();
    session.sendText("7");
    session.sendKey("Enter");
    ASSERT_TRUE(session.waitForText("got 7")) << session.capture();
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
  }
}

}  // namespace
}  // namespace brivel::testing

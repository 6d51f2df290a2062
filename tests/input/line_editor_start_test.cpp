// The line editor's state at program start. This file holds one test so that it runs in a
// process where no line has been read before, whichever way the tests are run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <brivel/frame/platform/console_platform.h>
#include <brivel/input/line_editor.h>
#include "support/scripted_console_fixture.h"

namespace brivel {
namespace {

using LineEditorStartTest = testing::ScriptedConsoleTest;

TEST_F(LineEditorStartTest, NothingToRecallUntilAnEntryEndsWithEnterOnANonEmptyLine) {
  EXPECT_EQ(entryAborted, 0);
  const std::string right = std::string(1, '\0') + char(SCAN_RIGHT);
  // Esc, an empty Enter and a line that filled its row all leave nothing to recall.
  device().pressKeys("ab\x1b" "\r" + std::string(80, 'f'));
  EXPECT_STREQ(readLine().chars(), "");
  EXPECT_STREQ(readLine().chars(), "");
  EXPECT_STREQ(readLine().chars(), "");
  consoleClearScreen();
  consoleOut() << "> ";
  device().pressKeys(right + right + "x\r");
  EXPECT_STREQ(readLine().chars(), "x");
  EXPECT_EQ(device().rowText(1), "> x");
}

}  // namespace
}  // namespace brivel

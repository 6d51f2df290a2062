// Colours on a pipe: the program's own colour sequences go out as written and take no
// column of the cursor model; the colour calls send nothing.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "frame/platform/console_device.h"
#include "frame/platform/stream/stream_device.h"
#include "support/stream_on_pipes.h"
#include <brivel/frame/platform/console_platform.h>
#include <brivel/frame/platform/text_colours.h>

namespace brivel {
namespace {

TEST(ColourOnAPipe, TheProgramsSequencesStayAsWrittenAndTheCallsSendNothing) {
  testing::StreamPipes pipes;
  ASSERT_TRUE(pipes.open());
  auto previous = installConsoleDevice(std::make_unique<StreamDevice>(pipes.input[0], pipes.output[1]));
  const std::string sequences = "A\x1b[31mred\x1b[0mB\x1b[1;" "33m";
  consoleOut() << sequences;
  setTextColour(YELLOW);
  setBackgroundColour(BLUE);
  consoleOut() << "c";
  resetTextColours();
  int column = consoleColumn();
  consoleDevice().flush();
  EXPECT_EQ(pipes.written(), sequences + "c");
  EXPECT_EQ(column, 7);  // "AredBc": six columns
  installConsoleDevice(std::move(previous));
}

}  // namespace
}  // namespace brivel

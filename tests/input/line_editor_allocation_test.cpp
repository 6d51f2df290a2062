// Heap work of the line editor, counted by replacing the global operator new of this
// test program: typing a key allocates nothing, on a pipe (where a line's printable keys
// come as one run) and on a terminal (key by key). The only allocation of a line is the
// String it returns, and only when that is too long to be kept inside the String.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "frame/platform/console_device.h"
#include <brivel/frame/platform/console_platform.h>
#include "frame/platform/scripted/scripted_device.h"
#include "frame/platform/stream/stream_device.h"
#include "frame/platform/terminal/terminal_device.h"
#include <brivel/input/line_editor.h>
#include "support/counting_allocator.h"
#include "support/pseudo_terminal.h"
#include "support/stream_on_pipes.h"
#include "support/terminal_on_pty.h"

namespace brivel {
namespace {

using testing::Pty;

constexpr int LINES = 20;

// A line of a given length of one character: a letter, which a pipe hands over with the
// rest of its line as one run, or 127, a key of the line that a pipe gives key by key.
struct LineShape {
  const char* name;
  std::size_t length;
  char key;
};

void PrintTo(const LineShape& shape, std::ostream* out) { *out << shape.name; }

// The allocations of a line made into a String: one when it does not fit inside.
std::size_t allocationsOfTheResult(const LineShape& shape) {
  return shape.length > String::LOCAL_CAPACITY ? 1 : 0;
}

const LineShape kShort{"Short", 5, 'a'};
const LineShape kInline{"AsLongAsKeptInside", String::LOCAL_CAPACITY, 'b'};
const LineShape kLong{"Long", 60, 'c'};
const auto kShapeName = [](const ::testing::TestParamInfo<LineShape>& info) { return std::string(info.param.name); };

// Reads LINES + 1 lines that are waiting; the allocations of all but the first (which may
// grow buffers kept from line to line, the previous entry's among them).
std::size_t allocationsAfterTheFirstLine() {
  readLine();
  const long before = testing::allocationsOnThisThread();
  for (int i = 0; i < LINES; ++i) readLine();
  return static_cast<std::size_t>(testing::allocationsOnThisThread() - before);
}

class PipedAllocations : public ::testing::TestWithParam<LineShape> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pipes_.open());
    installConsoleDevice(std::make_unique<StreamDevice>(pipes_.input[0], pipes_.output[1]));
  }
  void TearDown() override { installConsoleDevice(std::make_unique<ScriptedDevice>()); }
  testing::StreamPipes pipes_;
};

TEST_P(PipedAllocations, AKeyAllocatesNothing) {
  const LineShape& shape = GetParam();
  const std::string line = std::string(shape.length, shape.key) + "\n";
  std::string script;
  for (int i = 0; i <= LINES; ++i) script += line;
  ASSERT_TRUE(pipes_.type(script));
  EXPECT_EQ(allocationsAfterTheFirstLine(), LINES * allocationsOfTheResult(shape));
}

INSTANTIATE_TEST_SUITE_P(Lines, PipedAllocations,
                         ::testing::Values(kShort, kInline, kLong, LineShape{"ShortKeyByKey", 5, '\x7f'},
                                           LineShape{"LongKeyByKey", 60, '\x7f'}),
                         kShapeName);

class TerminalAllocations : public ::testing::TestWithParam<LineShape> {
 protected:
  void SetUp() override {
    auto device = testing::startTerminalOnPty(pty_);
    ASSERT_NE(device, nullptr);
    installConsoleDevice(std::move(device));
  }
  void TearDown() override { installConsoleDevice(std::make_unique<ScriptedDevice>()); }
  Pty pty_;
};

TEST_P(TerminalAllocations, AKeyAllocatesNothing) {
  const LineShape& shape = GetParam();
  // Each line starts a new row, so that no line fills its row; the terminal takes in the
  // output meanwhile.
  const std::string line = std::string(shape.length, shape.key) + "\r";
  std::thread terminal([&] {
    for (int i = 0; i <= LINES; ++i) {
      pty_.type(line);
      pty_.readUntil("\r\n");
    }
  });
  const std::size_t allocations = allocationsAfterTheFirstLine();
  terminal.join();
  EXPECT_EQ(allocations, LINES * allocationsOfTheResult(shape));
}

// A terminal gives every key on its own (and 127 is its Backspace).
INSTANTIATE_TEST_SUITE_P(Lines, TerminalAllocations, ::testing::Values(kShort, kInline, kLong), kShapeName);

}  // namespace
}  // namespace brivel

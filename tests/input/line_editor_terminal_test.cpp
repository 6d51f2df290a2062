// The line editor on the terminal device, on a pseudo-terminal of the test's own: what
// one key writes (its echo, or the moves and clearing of an erase, with the end of line
// of Enter or Esc) reaches the terminal in one write.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "frame/platform/console_device.h"
#include <brivel/frame/platform/console_platform.h>
#include "frame/platform/scripted/scripted_device.h"
#include "frame/platform/terminal/terminal_device.h"
#include <brivel/input/line_editor.h>
#include "support/pseudo_terminal.h"
#include "support/terminal_on_pty.h"

namespace brivel {
namespace {

using testing::Pty;

// A key as the terminal sends it, and what the line editor's answer to it looks like on
// the terminal (empty: nothing).
struct Keystroke {
  std::string typed;
  std::string shown;
};

class LineEditorTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = testing::startTerminalOnPty(pty_);
    ASSERT_NE(device, nullptr);
    device_ = device.get();
    installConsoleDevice(std::move(device));
  }
  void TearDown() override {
    device_ = nullptr;
    installConsoleDevice(std::make_unique<ScriptedDevice>());
  }

  // Prints the prompt, then reads a line while the user types one key at a time, each
  // only once the answer to the one before has arrived in full. Returns the line; sends
  // says how many writes the keys took.
  std::string enter(const std::string& prompt, const std::vector<Keystroke>& keys, std::size_t& sends) {
    consoleOut() << prompt;
    EXPECT_EQ(pty_.readUntil(prompt), prompt);
    const std::size_t before = device_->sends();
    std::thread user([&] {
      for (const Keystroke& key : keys) {
        pty_.type(key.typed);
        if (!key.shown.empty()) {
          EXPECT_EQ(pty_.readUntil(key.shown), key.shown);
        }
      }
    });
    String line = readLine();
    user.join();
    sends = device_->sends() - before;
    return line.chars();
  }

  Pty pty_;
  TerminalDevice* device_ = nullptr;
};

// CUB one column and EL: Backspace and Left arrow on a capable terminal.
const std::string ERASED_ONE = "\x1b[1D\x1b[K";
const std::string LINE_END = "\r\n";

std::size_t keysThatShowSomething(const std::vector<Keystroke>& keys) {
  std::size_t count = 0;
  for (const Keystroke& key : keys) count += key.shown.empty() ? 0 : 1;
  return count;
}

TEST_F(LineEditorTerminalTest, EachKeyIsOneWriteAndKeysWithoutMeaningWriteNothing) {
  const std::vector<Keystroke> keys = {
      {"1", "1"},        {"2", "2"},           {"\x7f", ERASED_ONE},  // Backspace
      {"3", "3"},        {"\x1b[D", ERASED_ONE},                       // Left arrow
      {"\x1b[A", ""},    {"4", "4"},                                   // Up arrow: ignored
      {"\r", LINE_END}};
  std::size_t sends = 0;
  EXPECT_EQ(enter("> ", keys, sends), "14");
  EXPECT_EQ(sends, keysThatShowSomething(keys));
  EXPECT_EQ(entryAborted, 0);
}

TEST_F(LineEditorTerminalTest, EscErasesAndEndsTheLineInOneWrite) {
  // CUB over the two characters typed, EL, and the end of line.
  const std::vector<Keystroke> keys = {{"a", "a"}, {"b", "b"}, {"\x1b", "\x1b[2D\x1b[K" + LINE_END}};
  std::size_t sends = 0;
  EXPECT_EQ(enter("Mass =  ", keys, sends), "");
  EXPECT_EQ(sends, keysThatShowSomething(keys));
  EXPECT_EQ(entryAborted, 1);
}

}  // namespace
}  // namespace brivel

// The terminal device on a pseudo-terminal of the test's own: the test plays the
// terminal on the master side, reading what the device sends and typing bytes.
#include "frame/platform/terminal/terminal_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/pseudo_terminal.h"
#include "support/terminal_on_pty.h"

namespace brivel {
namespace {

using Clock = std::chrono::steady_clock;
using testing::Pty;

bool isRaw(const termios& settings) { return (settings.c_lflag & (ICANON | ECHO | ISIG)) == 0; }

class TerminalDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.openSlave());
    original_ = pty_.slaveSettings();
  }
  // Starts the device; the terminal answers the cursor position request with the given
  // report (or not at all).
  void start(const std::string& answer = "\x1b[1;1R") {
    device_ = testing::startTerminalOnPty(pty_, answer);
    ASSERT_NE(device_, nullptr);
  }
  std::string show(const std::string& cp437) {
    device_->write(cp437.data(), cp437.size());
    return pty_.drain();
  }
  int key() { return device_->getKey(); }

  Pty pty_;
  termios original_{};
  std::unique_ptr<TerminalDevice> device_;
};

TEST_F(TerminalDeviceTest, RawModeWhileRunningAndTheSettingsBackAfterwards) {
  EXPECT_FALSE(isRaw(original_));
  start();
  termios raw = pty_.slaveSettings();
  EXPECT_TRUE(isRaw(raw));
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
  // Output keeps LF as CR LF, for what the program writes around the library.
  EXPECT_EQ(raw.c_oflag, static_cast<tcflag_t>(OPOST | ONLCR));
  device_.reset();
  termios after = pty_.slaveSettings();
  EXPECT_EQ(after.c_lflag, original_.c_lflag);
  EXPECT_EQ(after.c_iflag, original_.c_iflag);
  EXPECT_EQ(after.c_oflag, original_.c_oflag);
}

TEST_F(TerminalDeviceTest, StartPositionAndSizeFromTheTerminal) {
  pty_.setSize(100, 30);
  start("\x1b[7;12R");
  EXPECT_EQ(device_->column(), 12);
  EXPECT_EQ(device_->row(), 7);
  EXPECT_EQ(device_->columns(), 100);
  EXPECT_EQ(device_->rows(), 30);
}

TEST_F(TerminalDeviceTest, NoAnswerToTheCursorRequestStartsAtTheTopLeft) {
  start("");
  EXPECT_EQ(device_->column(), 1);
  EXPECT_EQ(device_->row(), 1);
  // A late answer is not typed: it tells where the cursor was when the request went out,
  // and the model follows on from there with what was written since.
  show("ab\ncd");
  pty_.type("\x1b[20;1R");
  device_->waitForInput(200, -1);
  EXPECT_FALSE(device_->keyWaiting());
  EXPECT_EQ(device_->column(), 3);
  EXPECT_EQ(device_->row(), 21);
  EXPECT_EQ(device_->outstandingReports(), 0u);
  // Moves within the row never needed the answer; a move to another row uses it.
  device_->moveCursor(1, 22);
  EXPECT_EQ(pty_.drain(), "\x1b[22;1H");
}

// A continue after a stop: the shell wrote meanwhile, so the row is drawn again from
// column 1 where the terminal's cursor now stands, and the position asked again; the end
// of graphics mode asks again too.
TEST_F(TerminalDeviceTest, ContinueDrawsTheRowAgainAndAsksWhereItIs) {
  start("\x1b[5;1R");
  show("Mass =  12");
  raise(SIGCONT);  // the pty is not this process's terminal: the handler runs, nothing stops
  device_->waitForInput(0, -1);
  EXPECT_EQ(pty_.drain(), "\r\x1b[KMass =  12\x1b[6n");
  pty_.type("\x1b[9;11R");
  device_->waitForInput(200, -1);
  EXPECT_EQ(device_->row(), 9);
  EXPECT_EQ(device_->column(), 11);
  device_->screenMayHaveChanged();
  EXPECT_EQ(pty_.drain(), "\x1b[6n");
  pty_.type("\x1b[12;11R");
  device_->waitForInput(200, -1);
  EXPECT_EQ(device_->row(), 12);
  EXPECT_FALSE(device_->keyWaiting());
}

// The start sends its position request with the first output and does not wait for the
// answer: lines go out at once, and the answer, taken in later, puts the model where the
// PC would be. A line break on the start row goes out after a blank and a backspace, which
// take a terminal waiting to wrap (the row ended in column 80) onto the next row.
TEST_F(TerminalDeviceTest, TheStartGoesOnBeforeTheAnswerAndTheAnswerPlacesTheModel) {
  struct Case {
    const char* name;
    const char* output;  // written before the answer
    const char* sent;    // what the terminal gets before it answers
    const char* answer;  // where the cursor was at the start
    const char* later;   // sent when the answer is taken in
    int column;
    int row;
  };
  const Case cases[] = {
      {"lines from column 1", "Title\n> ", "\x1b[6nTitle \b\r\n> ", "\x1b[4;1R", "", 3, 5},
      {"the title ends in column 80", "Title\n> ", "\x1b[6nTitle \b\r\n> ", "\x1b[4;76R", "", 3, 6},
      {"the title wraps", "Title\n> ", "\x1b[6nTitle \b\r\n> ", "\x1b[4;78R", "", 3, 6},
      {"the bottom row scrolls", "Title\n> ", "\x1b[6nTitle \b\r\n> ", "\x1b[25;76R", "", 3, 25},
      {"an empty start row", "\n> ", "\x1b[6n\r\n> ", "\x1b[4;40R", "", 3, 5},
      {"the answer on the start row", "Ti", "\x1b[6nTi", "\x1b[4;10R", "", 12, 4},
      {"the answer on the start row, which ended in column 80", "Title", "\x1b[6nTitle",
       "\x1b[4;76R", "\r\n", 1, 5},
  };
  for (const Case& c : cases) {
    Pty pty;
    ASSERT_TRUE(pty.openSlave());
    TerminalDevice device(pty.slave(), pty.slave());
    ASSERT_TRUE(device.ready());
    device.write(c.output, std::strlen(c.output));
    EXPECT_EQ(pty.readUntil(c.sent), c.sent) << c.name;
    pty.type(c.answer);
    testing::takeInPositionAnswers(device);
    EXPECT_EQ(device.column(), c.column) << c.name;
    EXPECT_EQ(device.row(), c.row) << c.name;
    EXPECT_EQ(pty.drain(), c.later) << c.name;
    EXPECT_FALSE(device.keyWaiting()) << c.name;
  }
}

// On the start row, what depends on the real column waits for the answer: here the
// column itself, then a continue draws the row again with the start's blanks before it.
TEST_F(TerminalDeviceTest, TheStartRowsColumnWaitsForTheAnswer) {
  TerminalDevice device(pty_.slave(), pty_.slave());
  ASSERT_TRUE(device.ready());
  device.write("Mass", 4);
  std::thread terminal([&] {
    pty_.readUntil("\x1b[6nMass");
    pty_.type("\x1b[3;10R");
  });
  EXPECT_EQ(device.column(), 14);
  terminal.join();
  EXPECT_EQ(device.row(), 3);
  raise(SIGCONT);
  device.waitForInput(0, -1);
  EXPECT_EQ(pty_.drain(), "\r\x1b[K         Mass\x1b[6n");
}

// Below 80 columns a row still holds 80 columns; moves within it go over the terminal's
// rows of it, relative to where the terminal's cursor is.
TEST_F(TerminalDeviceTest, NarrowTerminalRowsOfEightyColumns) {
  pty_.setSize(20, 10);
  start("\x1b[3;1R");
  EXPECT_EQ(device_->columns(), 80);
  EXPECT_EQ(device_->width(), 20);
  // The 20th character waits in the terminal's last column for its wrap.
  EXPECT_EQ(show(std::string(20, 'a')), std::string(20, 'a'));
  EXPECT_EQ(device_->column(), 21);
  device_->moveCursor(20, 3);
  device_->clearLineEnd();
  EXPECT_EQ(pty_.drain(), "\r\x1b[19C\x1b[K");
  // Column 26 is column 6 of the terminal's second row; clearing from column 5 blanks the
  // rest of both rows.
  show(std::string(6, 'b'));
  device_->moveCursor(5, 3);
  device_->clearLineEnd();
  EXPECT_EQ(pty_.drain(), "\x1b[1A\x1b[1D\x1b[K\x1b" "D\x1b[2K\x1b[1A");
  // A line feed goes below every terminal row the 80-column row took, from wherever in it
  // the cursor stands.
  device_->moveCursor(30, 3);
  EXPECT_EQ(show("c"), "\x1b" "D\x1b[5Cc");
  device_->moveCursor(1, 3);
  EXPECT_EQ(pty_.drain(), "\x1b[1A\r");
  EXPECT_EQ(show("\n"), "\r\n\r\n");
  EXPECT_EQ(device_->row(), 4);
}

// A dumb terminal: no escape sequence at all, not even at the start or the end.
TEST(TerminalDeviceDumb, PlainOutputAndRawKeys) {
  Pty pty;
  ASSERT_TRUE(pty.openSlave());
  auto device = std::make_unique<TerminalDevice>(pty.slave(), pty.slave(), TerminalKind::Dumb);
  ASSERT_TRUE(device->ready());
  device->write("Mass =  12x", 11);
  device->moveCursor(11, 1);  // Backspace: one left, then clear to the end of the row
  device->clearLineEnd();
  device->write("\n", 1);
  device->moveCursor(11, 2);  // the marker's column on the fresh row
  device->write("\xC0", 1);
  device->clearScreen();
  pty.type("a\x7f");
  EXPECT_EQ(device->getKey(), 'a');
  EXPECT_EQ(device->getKey(), 8);
  device.reset();
  std::string sent = pty.drain();
  EXPECT_EQ(sent, "Mass =  12x\b \b\r\n          \xe2\x94\x94\r\n");
  EXPECT_EQ(sent.find('\x1b'), std::string::npos);
}

TEST_F(TerminalDeviceTest, OutputFollowsTheCursorModel) {
  start();
  EXPECT_EQ(show("\xC0\xC4\xD9"), "\xe2\x94\x94\xe2\x94\x80\xe2\x94\x98");
  device_->moveCursor(79, 3);
  EXPECT_EQ(pty_.drain(), "\x1b[3;79H");
  // The last column: the device sends the line break itself.
  EXPECT_EQ(show("AB"), "AB\r\n");
  EXPECT_EQ(device_->column(), 1);
  EXPECT_EQ(device_->row(), 4);
  EXPECT_EQ(show("x\ny"), "x\r\ny");
  // Moves within the row are relative to the terminal's cursor.
  EXPECT_EQ(show("\tz"), "\x1b[7Cz");
  EXPECT_EQ(show("\b\b\r"), "\x1b[1D\x1b[1D\r");
  EXPECT_EQ(show(std::string("\x01\x7f\0", 3)), "\xe2\x98\xba\xe2\x8c\x82 ");
  device_->clearLineEnd();
  EXPECT_EQ(pty_.drain(), "\x1b[K");
  device_->clearScreen();
  EXPECT_EQ(pty_.drain(), "\x1b[H\x1b[2J");
  EXPECT_EQ(device_->column(), 1);
  EXPECT_EQ(device_->row(), 1);
  // The bottom row: the screen scrolls, the row stays, the line count goes on.
  device_->moveCursor(80, 25);
  pty_.drain();
  std::int64_t lines = device_->lineCount();
  EXPECT_EQ(show("w"), "w\r\n");
  EXPECT_EQ(device_->row(), 25);
  EXPECT_EQ(device_->lineCount(), lines + 1);
}

TEST_F(TerminalDeviceTest, KeysAndTheLoneEsc) {
  start();
  pty_.type("a\x1b[D\x7f\r\x03");
  EXPECT_EQ(key(), 'a');
  EXPECT_EQ(key(), 0);
  EXPECT_EQ(key(), 75);
  EXPECT_EQ(key(), 8);
  EXPECT_EQ(key(), 13);
  EXPECT_EQ(key(), 3);
  pty_.type("\x1b");
  EXPECT_FALSE(device_->keyWaiting());  // could still be the start of a sequence
  Clock::time_point before = Clock::now();
  EXPECT_EQ(key(), 27);                  // the wait ends when the Esc's time is up
  EXPECT_LT(Clock::now() - before, std::chrono::seconds(1));
  // A sequence in pieces.
  pty_.type("\x1b[");
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  pty_.type("1;5C");
  EXPECT_EQ(key(), 0);
  EXPECT_EQ(key(), 116);
}

TEST_F(TerminalDeviceTest, EscDelayFromTheEnvironmentHoldsASlowLinksSequenceTogether) {
  setenv("ESCDELAY", "200", 1);
  start();
  unsetenv("ESCDELAY");
  // A slow link: the arrow's last byte comes 60 ms after the first two. The device reads
  // them as they arrive, in this thread, while the link types in another.
  std::thread link([&] {
    pty_.type("\x1b[");
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    pty_.type("C");
  });
  EXPECT_EQ(key(), 0);
  EXPECT_EQ(key(), 77);
  link.join();
  EXPECT_FALSE(device_->keyWaiting());
}

TEST_F(TerminalDeviceTest, WaitsReturnOnTimeoutExtraDescriptorAndMouse) {
  start();
  device_->waitForInput(20, -1);
  EXPECT_FALSE(device_->keyWaiting());
  int extra[2];
  ASSERT_EQ(pipe(extra), 0);
  ASSERT_EQ(::write(extra[1], "e", 1), 1);
  device_->waitForInput(-1, extra[0]);
  close(extra[0]);
  close(extra[1]);
  EXPECT_FALSE(device_->keyWaiting());

  // Reporting is off: a report then was not asked for and changes nothing.
  pty_.type("\x1b[<0;11;6M");
  device_->waitForInput(100, -1);
  MouseRegisters status;
  status.ax = 3;
  device_->mouseInterrupt(status);
  EXPECT_EQ(status.bx, 0);
  device_->setMouseTracking(true);
  pty_.type("\x1b[<0;11;6M");
  device_->waitForInput(-1, -1);
  status.ax = 3;
  device_->mouseInterrupt(status);
  EXPECT_EQ(status.cx, 80);
  EXPECT_EQ(status.dx, 40);
  EXPECT_EQ(status.bx, 1);
  EXPECT_FALSE(device_->keyWaiting());
}

TEST_F(TerminalDeviceTest, MouseReportingOnlyWhileTrackedOrShown) {
  start();
  MouseRegisters reset;
  device_->mouseInterrupt(reset);
  EXPECT_EQ(reset.ax, 0xFFFF);
  EXPECT_EQ(reset.bx, 3);
  EXPECT_EQ(pty_.drain(), "");
  device_->setMouseTracking(true);
  EXPECT_EQ(pty_.drain(), "\x1b[?1003h\x1b[?1006h");
  MouseRegisters show;
  show.ax = 1;
  device_->mouseInterrupt(show);
  device_->setMouseTracking(false);
  EXPECT_EQ(pty_.drain(), "");  // the cursor is still shown
  MouseRegisters hide;
  hide.ax = 2;
  device_->mouseInterrupt(hide);
  EXPECT_NE(pty_.drain().find("\x1b[?1003l"), std::string::npos);
  device_->mouseInterrupt(show);
  EXPECT_EQ(pty_.drain(), "\x1b[?1003h\x1b[?1006h");
  // A button held when the use ends: reporting stays on until its release came.
  pty_.type("\x1b[<0;3;3M");
  device_->waitForInput(-1, -1);
  device_->mouseInterrupt(hide);
  EXPECT_EQ(pty_.drain(), "");
  pty_.type("\x1b[<0;3;3m");
  device_->waitForInput(-1, -1);
  EXPECT_NE(pty_.drain().find("\x1b[?1003l"), std::string::npos);
  device_->mouseInterrupt(show);
  pty_.drain();
  device_.reset();
  EXPECT_NE(pty_.drain().find("\x1b[?1003l"), std::string::npos);
}

TEST_F(TerminalDeviceTest, ResizeIsSeen) {
  start();
  pty_.setSize(120, 40);
  raise(SIGWINCH);  // the pty is not this process's terminal, so the kernel sends none
  device_->waitForInput(0, -1);
  EXPECT_EQ(device_->columns(), 120);
  EXPECT_EQ(device_->rows(), 40);
  // The position is asked again; a move to another row waits for the answer a while.
  device_->moveCursor(200, 200);
  EXPECT_EQ(pty_.drain(), "\x1b[6n\x1b[40;120H");
}

TEST(TerminalDeviceGone, TerminalGoneEndsTheProgramWithTheEndOfInputCode) {
  // The pty is made in the child, so closing its master there really hangs it up.
  EXPECT_EXIT(
      {
        auto pty = std::make_unique<Pty>();
        pty->openSlave();
        TerminalDevice device(pty->slave(), pty->slave());
        close(pty->master());
        consoleSetEndOfInputExitCode(4);
        device.getKey();
      },
      ::testing::ExitedWithCode(4), "");
}

// A stop (SIGTSTP) gives the terminal its settings back while stopped; SIGCONT puts raw
// mode back. Stopping needs a process group with a parent in the same session, so the
// device runs in a job of a small session of its own.
TEST(TerminalDeviceStop, StopAndContinue) {
  Pty pty;
  testing::ChildOptions ownStreams;
  ownStreams.input = ownStreams.output = ownStreams.errors = testing::ChildStream::keep();
  testing::ChildProcess leader([&pty] {
    setsid();
    int terminal = open(pty.name().c_str(), O_RDWR);  // becomes the controlling terminal
    pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(terminal, getpid());
      signal(SIGTTOU, SIG_DFL);
      TerminalDevice device(terminal, terminal);
      std::string ready = "ready " + std::to_string(getpid()) + "\n";
      device.write(ready.data(), ready.size());
      for (;;)
        if (device.getKey() == 'q') _exit(0);
    }
    int status = 0;
    waitpid(job, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  }, ownStreams);
  ASSERT_TRUE(leader.started());
  ASSERT_TRUE(pty.openSlave());
  std::string greeting = pty.readUntil("\n");
  std::size_t at = greeting.find("ready ");
  ASSERT_NE(at, std::string::npos) << greeting;
  pid_t job = std::atoi(greeting.c_str() + at + 6);
  ASSERT_GT(job, 0);
  auto waitFor = [&](bool raw) {
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (isRaw(pty.slaveSettings()) != raw && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return isRaw(pty.slaveSettings()) == raw;
  };
  // The job gives the settings back before it stops: a SIGCONT sent in between would be
  // spent before the stop, and nothing would continue the job. Its state in /proc tells.
  auto stopped = [job] {
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    for (;;) {
      std::ifstream stat("/proc/" + std::to_string(job) + "/stat");
      std::string line;
      std::getline(stat, line);
      std::size_t nameEnd = line.rfind(')');
      if (nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'T') return true;
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  EXPECT_TRUE(waitFor(true));
  kill(job, SIGTSTP);
  EXPECT_TRUE(waitFor(false)) << "still raw while stopped";
  EXPECT_TRUE(stopped()) << "the job did not stop";
  kill(job, SIGCONT);
  EXPECT_TRUE(waitFor(true)) << "not raw again after continue";
  pty.type("q");
  EXPECT_EQ(leader.wait(std::chrono::seconds(20)), 0);
}

}  // namespace
}  // namespace brivel

#include "frame/platform/stream/stream_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/stream_on_pipes.h"

namespace brivel {
namespace {

// A stream device between two pipes: the test writes its input and reads its output.
class StreamDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pipes_.open());
    device_ = std::make_unique<StreamDevice>(pipes_.input[0], pipes_.output[1]);
  }
  void TearDown() override { device_.reset(); }

  void type(const std::string& bytes) { ASSERT_TRUE(pipes_.type(bytes)); }
  void endInput() { pipes_.endInput(); }
  // What reached the output pipe so far.
  std::string written() { return pipes_.written(); }
  std::string show(const std::string& cp437) {
    device_->write(cp437.data(), cp437.size());
    device_->flush();
    return written();
  }
  std::vector<int> keys(int count) {
    std::vector<int> got;
    for (int i = 0; i < count; ++i) got.push_back(device_->getKey());
    return got;
  }

  testing::StreamPipes pipes_;
  std::unique_ptr<StreamDevice> device_;
};

TEST_F(StreamDeviceTest, KeysAreTheBytesWithLineEndsAsEnter) {
  type("ab\r\nc\nd\re\r");
  type(std::string("\n\x1b\x7f\0\xc0", 5));  // the LF of a CR LF split over two writes
  EXPECT_EQ(keys(11), (std::vector<int>{'a', 'b', 13, 'c', 13, 'd', 13, 'e', 13, 27, 0x7f}));
  EXPECT_EQ(keys(1), (std::vector<int>{0xc0}));  // NUL dropped: no extended keys on a pipe
  EXPECT_FALSE(device_->keysAreTypedAhead());
  EXPECT_FALSE(device_->keyWaiting());
}

TEST_F(StreamDeviceTest, OutputIsPlainTextWithMovesAsSpacesAndLineBreaks) {
  EXPECT_EQ(show("Mass =  "), "Mass =  ");
  device_->moveCursor(14, 1);
  EXPECT_EQ(show(""), "     ");
  EXPECT_EQ(show("\xC0\xC4\xC4[Invalid character]"), "\xe2\x94\x94\xe2\x94\x80\xe2\x94\x80[Invalid character]");
  device_->moveCursor(30, 1);
  EXPECT_EQ(show(""), std::string(6, '\b'));  // left on the same row
  device_->moveCursor(3, 3);
  EXPECT_EQ(show(""), "\n\n  ");              // further down
  device_->moveCursor(1, 2);
  EXPECT_EQ(show(""), "\n");                  // back up: a new line, nothing is lost
  EXPECT_EQ(show("a\a\tb\r\n"), "a\tb\r\n");  // BEL is not written
  // The model wraps after 80 columns; the output holds only what was written.
  EXPECT_EQ(show(std::string(81, 'x')), std::string(81, 'x'));
  EXPECT_EQ(device_->column(), 2);
  device_->clearLineEnd();
  device_->clearScreen();
  EXPECT_EQ(show("z"), "\nz");
  EXPECT_EQ(device_->row(), 1);
}

TEST_F(StreamDeviceTest, OutputWaitsInTheBufferUntilAReadOrSleep) {
  device_->write("Mass =  ", 8);
  EXPECT_EQ(written(), "");
  type("1");
  EXPECT_EQ(device_->getKey(), '1');
  EXPECT_EQ(written(), "Mass =  ");
  device_->write("?", 1);
  device_->sleepMs(0);
  EXPECT_EQ(written(), "?");
  device_->write("!", 1);
  device_->waitForInput(0, -1);
  EXPECT_EQ(written(), "!");
}

TEST_F(StreamDeviceTest, AnEndOfLineIsKeptAndAFullBufferIsSent) {
  device_->write("Energy\n", 7);
  device_->streamFlushed();
  EXPECT_EQ(written(), "");
  // Lines of 79 characters, so that no wrap adds a line break of its own.
  std::string line = std::string(79, 'e') + "\n";
  std::string all = "Energy\n";
  while (all.size() <= StreamDevice::kBufferSize) {
    device_->write(line.data(), line.size());
    all += line;
  }
  EXPECT_EQ(written(), all.substr(0, StreamDevice::kBufferSize));
  device_->flush();
  EXPECT_EQ(written(), all.substr(StreamDevice::kBufferSize));
}

TEST_F(StreamDeviceTest, RunsOfPrintableTextWrapAndMoveTheCursorAsSingleBytesDo) {
  struct Case {
    const char* name;
    int startColumn;
    std::string text;
    std::string shown;
    int column;
    int row;
  };
  const Case cases[] = {
      {"ends before the last column", 1, std::string(79, 'a'), std::string(79, 'a'), 80, 1},
      {"fills the last column", 1, std::string(80, 'a'), std::string(80, 'a'), 1, 2},
      {"control byte inside", 75, "ab\bcdefgh", "ab\bcdefgh", 2, 2},
      {"CP437 glyph at the last column", 79, "x\xC4y", "x\xe2\x94\x80y", 2, 2},
      // Runs are looked at eight bytes at a time: the edges of the printable range in
      // every place of such a word.
      {"space and tilde are printable", 1, " ~~~~~~~ ~~~~~~~ ", " ~~~~~~~ ~~~~~~~ ", 18, 1},
      {"a glyph deep in a long run", 1, std::string(19, 'a') + "\x7F" + "bc", std::string(19, 'a') + "\xe2\x8c\x82" "bc", 23, 1},
      {"a control byte at the end of a word", 1, std::string(7, 'a') + "\x1F" + std::string(9, 'b'),
       std::string(7, 'a') + "\xe2\x96\xbc" + std::string(9, 'b'), 18, 1},
      {"a high byte at the start of a word", 1, std::string(8, 'a') + "\xFF" + std::string(8, 'b'),
       std::string(8, 'a') + "\xc2\xa0" + std::string(8, 'b'), 18, 1},
      // The last bytes of a run are looked at as a word that ends with it.
      {"a short run stopped in its last bytes", 1, "abcde\x01", "abcde\xe2\x98\xba", 7, 1},
      {"a run stopped in the last byte of its second word", 1, std::string(11, 'a') + "\x02",
       std::string(11, 'a') + "\xe2\x98\xbb", 13, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device_ = std::make_unique<StreamDevice>(pipes_.input[0], pipes_.output[1]);
    device_->moveCursor(c.startColumn, 1);
    show("");
    EXPECT_EQ(show(c.text), c.shown);
    EXPECT_EQ(device_->column(), c.column);
    EXPECT_EQ(device_->row(), c.row);
  }
}

// Runs of printable text take a shorter path than single bytes: whatever a write holds,
// it shows what its bytes show when written one at a time, and leaves the cursor there.
TEST_F(StreamDeviceTest, AWholeWriteShowsWhatItsBytesShowOneByOne) {
  int byteOutput[2];
  ASSERT_EQ(pipe(byteOutput), 0);
  fcntl(byteOutput[0], F_SETFL, O_NONBLOCK);
  const std::string alphabet = std::string("abcXYZ019 ~.") + std::string("\n\b\t\x01\x1f\x7f\x80\xc4\xff\0", 10);
  std::mt19937 random(14);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      // Mostly printable, as output is.
      const std::size_t pick = random() % 4 == 0 ? random() % alphabet.size() : random() % 12;
      text += alphabet[pick];
    }
    const int column = static_cast<int>(random() % 80) + 1;
    auto whole = std::make_unique<StreamDevice>(pipes_.input[0], pipes_.output[1]);
    auto bytes = std::make_unique<StreamDevice>(pipes_.input[0], byteOutput[1]);
    whole->moveCursor(column, 1);
    bytes->moveCursor(column, 1);
    whole->write(text.data(), text.size());
    for (char byte : text) bytes->write(&byte, 1);
    whole->flush();
    bytes->flush();
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(testing::StreamPipes::readAvailable(pipes_.output[0]), testing::StreamPipes::readAvailable(byteOutput[0]));
    EXPECT_EQ(whole->column(), bytes->column());
    EXPECT_EQ(whole->row(), bytes->row());
  }
  device_.reset();
  close(byteOutput[0]);
  close(byteOutput[1]);
}

// The keys of a line handed over in one piece: the printable run from the next key on,
// at most as many as asked for and as fit before the last column; the rest stays, read
// one by one.
TEST_F(StreamDeviceTest, PrintableKeysReadInAreTakenAsARun) {
  struct Case {
    const char* name;
    int startColumn;
    std::string typed;
    std::size_t most;
    std::string taken;
    std::vector<int> thenKeys;
  };
  const Case cases[] = {
      {"up to the line end", 1, "12.5\n", 80, "12.5", {13}},
      {"up to a key that is not printable", 1, "ab\bc\n", 80, "ab", {8, 'c', 13}},
      {"127 is left to be read alone", 1, "a\x7f" "b\n", 80, "a", {0x7f, 'b', 13}},
      {"no more than asked for", 1, "abcdef\n", 4, "abcd", {'e', 'f', 13}},
      {"no more than fit before the last column", 76, "abcdef\n", 80, "abcd", {'e', 'f', 13}},
      {"none at the last column", 80, "ab\n", 80, "", {'a', 'b', 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device_ = std::make_unique<StreamDevice>(pipes_.input[0], pipes_.output[1]);
    device_->moveCursor(c.startColumn, 1);
    type(c.typed);
    EXPECT_EQ(device_->takePrintableKeys(nullptr, 0), 0u);  // nothing read in yet
    ASSERT_TRUE(device_->keyWaiting());
    char into[80];
    std::size_t taken = device_->takePrintableKeys(into, c.most);
    EXPECT_EQ(std::string(into, taken), c.taken);
    EXPECT_EQ(keys(static_cast<int>(c.thenKeys.size())), c.thenKeys);
  }
}

// Runs of printable keys, single keys and standard input take the same bytes in order:
// a run starts after the bytes that give no key (a NUL, the line feed of a CR LF read as
// Enter), and standard input after a CR read as Enter leaves out its line feed too.
TEST_F(StreamDeviceTest, PrintableRunsKeysAndStandardInputTakeTheBytesInOrder) {
  const char typed[] = "ab\r\ncd\0ef\r\ngh\nij\n";
  type(std::string(typed, sizeof typed - 1));
  ASSERT_TRUE(device_->keyWaiting());
  char into[80];
  auto run = [&] { return std::string(into, device_->takePrintableKeys(into, sizeof into)); };
  EXPECT_EQ(run(), "ab");
  EXPECT_EQ(keys(1), std::vector<int>{13});
  EXPECT_EQ(run(), "cd");
  EXPECT_EQ(run(), "ef");
  EXPECT_EQ(keys(1), std::vector<int>{13});
  char line[80];
  std::ptrdiff_t got = device_->readStandardInput(line, sizeof line);
  ASSERT_GT(got, 0);
  EXPECT_EQ(std::string(line, static_cast<std::size_t>(got)), "gh\n");
  EXPECT_EQ(run(), "ij");
  EXPECT_EQ(keys(1), std::vector<int>{13});
}

TEST_F(StreamDeviceTest, ASignalThatEndsTheProcessSendsTheBufferFirst) {
  EXPECT_EXIT(
      {
        device_->write("before the signal", 17);
        raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(written(), "before the signal");
  // Nobody reads and the pipe is full: the signal still ends the process.
  EXPECT_EXIT(
      {
        fcntl(pipes_.output[1], F_SETFL, O_NONBLOCK);
        std::string block(65536, 'f');
        while (::write(pipes_.output[1], block.data(), block.size()) > 0) {
        }
        fcntl(pipes_.output[1], F_SETFL, 0);
        device_->write("never read", 10);
        raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

TEST_F(StreamDeviceTest, AFailedWriteIsSaidOnceAndEndsWithANonZeroStatus) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const std::string said = "cannot write to standard output: No space left on device\n";
  struct Case {
    const char* name;
    int code;
    int status;
  };
  for (const Case& c : {Case{"status 0 becomes the failure's", 0, 74}, Case{"another status is kept", 3, 3}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          StreamDevice device(pipes_.input[0], full);
          device.write("lost", 4);
          device.flush();
          device.write("lost too", 8);
          device.flush();
          device.exitProcess(c.code);
        },
        ::testing::ExitedWithCode(c.status), "^[^\n]*: " + said + "$");
  }
  EXPECT_EXIT(
      {
        StreamDevice device(pipes_.input[0], full);
        device.write("lost at the return from main", 28);
        std::exit(0);
      },
      ::testing::ExitedWithCode(74), said);
  close(full);
}

TEST_F(StreamDeviceTest, AReaderThatWentAwayIsNoFailure) {
  close(pipes_.output[0]);
  pipes_.output[0] = -1;
  EXPECT_EXIT(
      {
        signal(SIGPIPE, SIG_IGN);
        device_->write("nobody reads this", 17);
        device_->exitProcess(0);
      },
      ::testing::ExitedWithCode(0), "^$");
}

TEST_F(StreamDeviceTest, WaitsEndOnInputOnTheExtraDescriptorOrTheTimeout) {
  device_->waitForInput(20, -1);  // nothing comes: returns after its time
  EXPECT_FALSE(device_->keyWaiting());
  int extra[2];
  ASSERT_EQ(pipe(extra), 0);
  ASSERT_EQ(::write(extra[1], "e", 1), 1);
  device_->waitForInput(-1, extra[0]);
  EXPECT_FALSE(device_->keyWaiting());
  close(extra[0]);
  close(extra[1]);
  type("k");
  device_->waitForInput(-1, -1);
  EXPECT_TRUE(device_->keyWaiting());
  // A lone LF after a CR is no key: the wait goes on to the next real one.
  EXPECT_EQ(device_->getKey(), 'k');
  type("\r");
  EXPECT_EQ(device_->getKey(), 13);
  type("\n");
  device_->waitForInput(20, -1);
  EXPECT_FALSE(device_->keyWaiting());
}

TEST_F(StreamDeviceTest, EndOfInputEndsEveryWaitAndTheKeyReadEndsTheProgram) {
  type("q");
  endInput();
  EXPECT_EQ(device_->getKey(), 'q');
  device_->waitForInput(-1, -1);  // returns at once: nothing can come any more
  EXPECT_TRUE(device_->keyWaiting());
  EXPECT_TRUE(device_->inputEnded());
  EXPECT_EXIT(device_->getKey(), ::testing::ExitedWithCode(0), "");
  consoleSetEndOfInputExitCode(7);
  EXPECT_EXIT(device_->getKey(), ::testing::ExitedWithCode(7), "");
  consoleSetEndOfInputExitCode(0);
}

TEST_F(StreamDeviceTest, OutputIsWrittenWhenTheProgramEnds) {
  EXPECT_EXIT(
      {
        device_->write("last words", 10);
        device_->exitProcess(3);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(written(), "last words");
  EXPECT_EXIT(
      {
        device_->write("at exit", 7);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(written(), "at exit");
}

TEST_F(StreamDeviceTest, NoMouseDriver) {
  MouseRegisters r;
  r.ax = 0;
  r.bx = 5;
  device_->mouseInterrupt(r);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bx, 0);
  r.ax = 3;
  r.bx = 1;
  r.cx = 2;
  r.dx = 3;
  device_->mouseInterrupt(r);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 2);
}

}  // namespace
}  // namespace brivel

// quellor with standard input and output on pipes: plain text, keys from the script, and a
// clean end when the script ends, whether or not it reached Quit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"

using brivel::testing::ChildOptions;
using brivel::testing::ChildProcess;
using brivel::testing::runWithInput;
using brivel::testing::ChildStream;

namespace {

struct Outcome {
  std::string output;
  std::optional<int> status;  // exit status; empty when it did not end by the deadline
};

constexpr std::chrono::seconds kDeadline{20};

// Runs quellor with the input on a pipe (closed after it) and collects its output until it
// ends or the deadline passes; a program still running then is killed.
Outcome runQuellor(const std::string& input, std::vector<std::string> arguments = {}) {
  arguments.insert(arguments.begin(), QUELLOR_PATH);
  int status = -1;
  Outcome outcome;
  outcome.output = runWithInput(arguments, input, &status, kDeadline);
  if (status >= 0) outcome.status = status;
  return outcome;
}

const std::string MENU = "1.Convert/2.Credits and Notes/3. Quit  ";
const std::string ONE_KILOGRAM_SESSION = "Quellor for Metric\n" + MENU + "1\n\nMass =  1\n" +
                                         "8.987551e+16 Joules\n" + MENU + "3\n\n\nPress any key...";

TEST(QuellorStreamTest, AScriptedSessionPrintsPlainTextAndEndsWithStatusZero) {
  Outcome run = runQuellor("1\n1\n3\n\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, ONE_KILOGRAM_SESSION);
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

TEST(QuellorStreamTest, ArgumentsAreIgnored) {
  Outcome run = runQuellor("1\n1\n3\n\n", {"--help", "2"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, ONE_KILOGRAM_SESSION);
}

TEST(QuellorStreamTest, InputEndingBeforeQuitEndsCleanlyWithTheOutputFlushed) {
  Outcome midway = runQuellor("1\n1\n");
  EXPECT_EQ(midway.status, 0);
  EXPECT_EQ(midway.output, "Quellor for Metric\n" + MENU + "1\n\nMass =  1\n8.987551e+16 Joules\n" + MENU);
  Outcome partLine = runQuellor("1\n12");
  EXPECT_EQ(partLine.status, 0);
  EXPECT_EQ(partLine.output, "Quellor for Metric\n" + MENU + "1\n\nMass =  12");
  Outcome nothing = runQuellor("");
  EXPECT_EQ(nothing.status, 0);
  EXPECT_EQ(nothing.output, "Quellor for Metric\n" + MENU);
}

TEST(QuellorStreamTest, AFaultyEntryIsMarkedInPlainText) {
  Outcome run = runQuellor("1\n12x4\n124\n3\n\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Mass =  12x4\n          \xe2\x94\x94\xe2\x94\x80\xe2\x94\x80"
                            "[Invalid character]\n\nMass =  124\n1.114456e+19 Joules\n"),
            std::string::npos)
      << run.output;
}

TEST(QuellorStreamTest, ANulByteInTheScriptIsDroppedAndTakesNoKeyWithIt) {
  const char script[] = "1\n5\0\n3\n\n";
  Outcome run = runQuellor(std::string(script, sizeof script - 1));
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Mass =  5\n4.493775e+17 Joules\n"), std::string::npos) << run.output;
}

TEST(QuellorStreamTest, CtrlCInTheScriptEndsWithStatusOne) {
  Outcome run = runQuellor("1\n12\x03\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Mass =  12<Ctrl-C>\n\nPress any key..."), std::string::npos) << run.output;
}

// quellor with its input on a pipe (written whole, then closed), standard output opened
// on outputPath or closed when it is empty, and standard error kept.
struct FailedOutput {
  std::string errors;
  std::optional<int> status;
};

FailedOutput runWithOutputOn(const std::string& input, const char* outputPath) {
  ChildOptions options;
  options.output = outputPath ? ChildStream::file(outputPath) : ChildStream::closed();
  options.errors = ChildStream::pipe();
  ChildProcess child({QUELLOR_PATH}, options);
  FailedOutput outcome;
  if (!child.started()) return outcome;
  child.send(input);
  child.closeInput();
  // The program ends at the end of its input: its standard error then reaches end of file.
  char buffer[4096];
  for (ssize_t got; (got = read(child.errors(), buffer, sizeof buffer)) > 0;)
    outcome.errors.append(buffer, static_cast<std::size_t>(got));
  std::optional<int> status = child.wait();
  if (status && child.endingSignal() == 0) outcome.status = status;
  return outcome;
}

TEST(QuellorStreamTest, FailedOutputIsSaidOnceAndTheStatusIsNotZero) {
  struct Case {
    const char* name;
    const char* outputPath;  // null: standard output closed
    const char* input;
    const char* error;
  };
  const Case cases[] = {
      {"full device, Quit", "/dev/full", "1\n1\n3\n\n", "No space left on device"},
      {"full device, input ends", "/dev/full", "1\n1\n", "No space left on device"},
      {"closed, Quit", nullptr, "1\n1\n3\n\n", "Bad file descriptor"},
      {"closed, input ends", nullptr, "", "Bad file descriptor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FailedOutput run = runWithOutputOn(c.input, c.outputPath);
    EXPECT_EQ(run.status, 74);
    EXPECT_EQ(run.errors, std::string("quellor: cannot write to standard output: ") + c.error + "\n");
  }
}

TEST(QuellorStreamTest, OutputCutByAClosedPipeStillEndsBySigpipe) {
  int fromChild[2];
  ASSERT_EQ(pipe(fromChild), 0);
  close(fromChild[0]);  // nobody reads: the first write meets a closed pipe
  // The test ignores SIGPIPE; the program gets the default action back, as from a shell.
  signal(SIGPIPE, SIG_IGN);
  ChildOptions options;
  options.output = ChildStream::from(fromChild[1]);
  ChildProcess child({QUELLOR_PATH}, options);
  close(fromChild[1]);
  ASSERT_TRUE(child.started());
  child.closeInput();
  ASSERT_TRUE(child.wait().has_value());
  EXPECT_EQ(child.endingSignal(), SIGPIPE);
}

// Each prompt reaches the pipe before the program waits for the answer, though an end of
// line alone sends nothing: the dialogue goes step by step, as a person or an expect
// script on the other end would hold it.
TEST(QuellorStreamTest, EveryPromptArrivesBeforeTheProgramWaits) {
  ChildProcess child({QUELLOR_PATH});
  ASSERT_TRUE(child.started());
  // Reads until the output ends with expected; false after the deadline or at its end.
  auto readUntilEnding = [&](const std::string& expected) {
    return child.readUntil([&expected](const std::string& seen) {
      return seen.size() >= expected.size() &&
             seen.compare(seen.size() - expected.size(), expected.size(), expected) == 0;
    }, kDeadline);
  };
  auto answer = [&](const char* line) { ASSERT_TRUE(child.send(line)); };
  EXPECT_TRUE(readUntilEnding("Quellor for Metric\n" + MENU)) << child.seen();
  answer("1\n");
  EXPECT_TRUE(readUntilEnding("1\n\nMass =  ")) << child.seen();
  answer("2\n");
  EXPECT_TRUE(readUntilEnding("2\n1.79751e+17 Joules\n" + MENU)) << child.seen();
  answer("3\n");
  EXPECT_TRUE(readUntilEnding("3\n\n\nPress any key...")) << child.seen();
  answer("\n");
  child.closeInput();
  EXPECT_FALSE(readUntilEnding("\x01the end of the output\x01"));
  EXPECT_EQ(child.wait(), 0);
  EXPECT_EQ(child.endingSignal(), 0);
}

}  // namespace

namespace {

using brivel::testing::ChildOptions;
using brivel::testing::ChildProcess;
using brivel::testing::ChildStream;

struct ReadOutcome {
  std::string output;
  std::string errors;
  std::optional<int> status;
};

// quellor with descriptor 0 as given (a descriptor of ours, or closed), its output and
// standard error read to their end.
ReadOutcome runWithInputOn(const ChildStream& input) {
  ChildOptions options;
  options.input = input;
  options.errors = ChildStream::pipe();
  ChildProcess child({QUELLOR_PATH}, options);
  ReadOutcome outcome;
  if (!child.started()) return outcome;
  child.readToEnd(kDeadline);
  outcome.output = child.seen();
  char buffer[4096];
  for (ssize_t got; (got = read(child.errors(), buffer, sizeof buffer)) > 0;)
    outcome.errors.append(buffer, static_cast<std::size_t>(got));
  outcome.status = child.wait(kDeadline);
  return outcome;
}

}  // namespace

// Standard input that cannot be read is said once and ends the program with 74; one that
// is closed is the empty input (it was opened on /dev/null), never the library's own pipe.
TEST(QuellorStreamTest, UnreadableOrClosedInputIsSaidOrEmpty) {
  int folder = open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int writeOnly = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_GE(writeOnly, 0);
  const struct {
    const char* name;
    ChildStream input;
    int status;
    std::string errors;
  } cases[] = {
      {"a folder", ChildStream::from(folder), 74, "quellor: cannot read standard input: Is a directory\n"},
      {"open for writing only", ChildStream::from(writeOnly), 74,
       "quellor: cannot read standard input: Bad file descriptor\n"},
      {"closed", ChildStream::closed(), 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReadOutcome run = runWithInputOn(c.input);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_NE(run.output.find("Quit"), std::string::npos) << run.output;
  }
  close(folder);
  close(writeOnly);
}

// A standard input left non-blocking by whoever started the program is waited on: the
// keys that come later are read, not taken for the end of the input.
TEST(QuellorStreamTest, ANonBlockingInputIsWaitedOn) {
  int toChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(fcntl(toChild[0], F_SETFL, fcntl(toChild[0], F_GETFL) | O_NONBLOCK), 0);
  ChildOptions options;
  options.input = ChildStream::from(toChild[0]);
  ChildProcess child({QUELLOR_PATH}, options);
  close(toChild[0]);
  ASSERT_TRUE(child.readUntilContains("Quit  ", kDeadline)) << child.seen();
  ASSERT_EQ(write(toChild[1], "3\n\n", 3), 3);
  close(toChild[1]);
  child.readToEnd(kDeadline);
  EXPECT_EQ(child.wait(kDeadline), 0);
  EXPECT_NE(child.seen().find("Quit  3"), std::string::npos) << child.seen();
  EXPECT_NE(child.seen().find("Press any key..."), std::string::npos) << child.seen();
}

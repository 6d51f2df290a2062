// quellor with standard input and output on pipes: plain text, keys from the script, and a
// clean end when the script ends, whether or not it reached Quit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
  std::string output;
  std::optional<int> status;  // exit status; empty when it did not end by the deadline
};

// Runs quellor with the input on a pipe (closed after it) and collects its output until it
// ends or the deadline passes; a program still running then is killed.
Outcome runQuellor(const std::string& input, std::vector<std::string> arguments = {}) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  arguments.insert(arguments.begin(), QUELLOR_PATH);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, QUELLOR_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  close(fromChild[1]);
  if (spawned != 0) return {};
  // The input is small: a pipe holds it whole, so writing it first cannot block.
  signal(SIGPIPE, SIG_IGN);
  ssize_t written = write(toChild[1], input.data(), input.size());
  (void)written;
  close(toChild[1]);

  Outcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd readable{fromChild[0], POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    ssize_t got = read(fromChild[0], buffer, sizeof buffer);
    if (got <= 0) break;
    outcome.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(fromChild[0]);
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return outcome;
    }
    usleep(1000);
  }
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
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
  int toChild[2], errors[2];
  if (pipe(toChild) != 0 || pipe(errors) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  if (outputPath)
    posix_spawn_file_actions_addopen(&actions, 1, outputPath, O_WRONLY, 0);
  else
    posix_spawn_file_actions_addclose(&actions, 1);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, errors[0]);
  char* argv[] = {const_cast<char*>(QUELLOR_PATH), nullptr};
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, QUELLOR_PATH, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  close(errors[1]);
  FailedOutput outcome;
  if (spawned == 0) {
    ssize_t written = write(toChild[1], input.data(), input.size());
    (void)written;
  }
  close(toChild[1]);
  // The program ends at the end of its input: its standard error then reaches end of file.
  char buffer[4096];
  ssize_t got;
  while (spawned == 0 && (got = read(errors[0], buffer, sizeof buffer)) > 0)
    outcome.errors.append(buffer, static_cast<std::size_t>(got));
  close(errors[0]);
  int status = 0;
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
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
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  close(fromChild[0]);  // nobody reads: the first write meets a closed pipe
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  // The test ignores SIGPIPE; the program gets the default action back, as from a shell.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  char* argv[] = {const_cast<char*>(QUELLOR_PATH), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, QUELLOR_PATH, &actions, &attributes, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(toChild[0]);
  close(fromChild[1]);
  close(toChild[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
}

// Each prompt reaches the pipe before the program waits for the answer, though an end of
// line alone sends nothing: the dialogue goes step by step, as a person or an expect
// script on the other end would hold it.
TEST(QuellorStreamTest, EveryPromptArrivesBeforeTheProgramWaits) {
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  char* argv[] = {const_cast<char*>(QUELLOR_PATH), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, QUELLOR_PATH, &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  close(fromChild[1]);
  std::string seen;
  // Reads until the output ends with expected; false after the deadline or at its end.
  auto readUntilEnding = [&](const std::string& expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.size() < expected.size() || seen.compare(seen.size() - expected.size(), expected.size(), expected) != 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd readable{fromChild[0], POLLIN, 0};
      if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[4096];
      ssize_t got = read(fromChild[0], buffer, sizeof buffer);
      if (got <= 0) return false;
      seen.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  };
  auto answer = [&](const char* line) {
    ASSERT_EQ(write(toChild[1], line, strlen(line)), static_cast<ssize_t>(strlen(line)));
  };
  EXPECT_TRUE(readUntilEnding("Quellor for Metric\n" + MENU)) << seen;
  answer("1\n");
  EXPECT_TRUE(readUntilEnding("1\n\nMass =  ")) << seen;
  answer("2\n");
  EXPECT_TRUE(readUntilEnding("2\n1.79751e+17 Joules\n" + MENU)) << seen;
  answer("3\n");
  EXPECT_TRUE(readUntilEnding("3\n\n\nPress any key...")) << seen;
  answer("\n");
  close(toChild[1]);
  EXPECT_FALSE(readUntilEnding("\x01the end of the output\x01"));
  close(fromChild[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace

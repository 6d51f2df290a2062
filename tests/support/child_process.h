// Child processes for tests and benchmarks: a program (or a function, in a forked copy of
// this process) with its standard streams on pipes, /dev/null, a file, a descriptor of
// ours or a new pseudo-terminal, its output read until what is expected shows, and its end
// waited for with a deadline. Nothing sleeps a fixed time: every wait polls the child's
// output or its end until a deadline.
//
// The child gets SIGPIPE back at its default action, as a program started from a shell
// does; a program keeps no descriptor of ours but its standard streams and those it is
// given (a function run in a fork keeps this process's).
// A ChildProcess that goes out of scope with its child still running kills and reaps it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brivel::testing {

// Where one standard stream of the child goes.
struct ChildStream {
  enum class Kind { Pipe, Null, Keep, Descriptor, File, Closed, SameAsOutput };
  Kind kind = Kind::Pipe;
  int descriptor = -1;  // Kind::Descriptor: a descriptor of ours, duplicated onto the stream
  std::string path;     // Kind::File: opened for writing (output streams only)

  // A pipe whose other end the parent holds (input(), output(), errors()).
  static ChildStream pipe() { return {Kind::Pipe, -1, {}}; }
  static ChildStream null() { return {Kind::Null, -1, {}}; }
  // The stream this process has.
  static ChildStream keep() { return {Kind::Keep, -1, {}}; }
  static ChildStream from(int descriptor) { return {Kind::Descriptor, descriptor, {}}; }
  static ChildStream file(const std::string& path) { return {Kind::File, -1, path}; }
  static ChildStream closed() { return {Kind::Closed, -1, {}}; }
  // Standard error only: the same pipe or place as standard output.
  static ChildStream sameAsOutput() { return {Kind::SameAsOutput, -1, {}}; }
};

struct ChildOptions {
  ChildStream input = ChildStream::pipe();
  ChildStream output = ChildStream::pipe();
  ChildStream errors = ChildStream::null();
  // All three streams on a new pseudo-terminal of this size, the child's controlling
  // terminal; input() and output() are then both its master side. The streams above are
  // not used.
  bool onTerminal = false;
  int columns = 80;
  int rows = 25;
  // Descriptors of ours that the child keeps open under their own numbers.
  std::vector<int> inherited;
  // The child is killed when this process dies (an X server must not outlive a test).
  bool dieWithParent = false;
};

class ChildProcess {
 public:
  static constexpr std::chrono::milliseconds kDefaultWait{20000};
  // A wait without a deadline.
  static constexpr std::chrono::milliseconds kForever{-1};

  // No child (started() is false); a child is moved in later.
  ChildProcess() = default;
  // Starts argv[0], looked up in PATH, with the rest of argv as its arguments.
  explicit ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options = {});
  // Runs body in a forked copy of this process; what it returns is the exit status.
  explicit ChildProcess(const std::function<int()>& body, const ChildOptions& options = {});
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // False when the child could not be started (then nothing else does anything).
  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Our ends of the pipes (or the terminal's master side), -1 where there is none.
  int input() const { return input_; }
  int output() const { return output_; }
  int errors() const { return errors_; }

  // Writes all of bytes to the child's input; false when that failed (a child that closed
  // its input fails the write; SIGPIPE does not end the caller).
  bool send(const std::string& bytes);
  // Closes our end of the input: the child reads the end of its input.
  void closeInput();
  void closeOutput();

  // Reads the output into seen() until accept(seen()) holds; false at the end of the
  // output or when the wait is over first. On a terminal, the cursor position requests
  // (ESC [ 6 n) in the output are answered as a terminal at row 1, column 1 would.
  bool readUntil(const std::function<bool(const std::string&)>& accept,
                 std::chrono::milliseconds wait = kDefaultWait);
  // readUntil the output contains text.
  bool readUntilContains(const std::string& text, std::chrono::milliseconds wait = kDefaultWait);
  // Reads until the output ends; false when the wait was over first.
  bool readToEnd(std::chrono::milliseconds wait = kDefaultWait);
  // Reads the output to its end as a pipe's reader that only counts it would (cat into
  // /dev/null): nothing is kept in seen(), and no cursor request is answered. Returns the
  // bytes read. For measuring a program's throughput without the cost of keeping its output.
  std::size_t discardToEnd();
  // All the output read so far.
  const std::string& seen() const { return seen_; }

  // Waits for the child to end: its exit status, or 128 + the signal that ended it; no
  // value when it was still running at the end of the wait (it is left running).
  std::optional<int> wait(std::chrono::milliseconds wait = kForever);
  // Ends the conversation: closes the input (on a terminal the terminal itself, which hangs
  // the child up), reads the rest of the output, and waits for the end as wait() does.
  std::optional<int> finish(std::chrono::milliseconds wait = kDefaultWait);
  // The signal that ended the child, 0 while it runs or when it exited.
  int endingSignal() const { return signal_; }
  // Sends the child a signal (nothing once it has been reaped).
  void kill(int signalNumber);

 private:
  void start(const std::function<void()>& run, const ChildOptions& options, bool runsAProgram);
  bool readSome(std::chrono::steady_clock::time_point deadline, bool forever);
  void release();

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
  bool terminal_ = false;
  bool reaped_ = false;
  int signal_ = 0;
  std::optional<int> status_;
  std::string seen_;
  std::size_t answered_ = 0;  // how far seen_ was searched for position requests
};

// Runs argv with input on a pipe, written whole and then closed (so it must fit in a pipe,
// 64 KiB), standard error dropped, until it ends or the wait is over; what it printed.
// status gets its exit status, -1 when it did not exit by itself in time (it is killed).
std::string runWithInput(const std::vector<std::string>& argv, const std::string& input, int* status,
                         std::chrono::milliseconds wait = ChildProcess::kDefaultWait);

// text as one word for the shell, whatever it holds (spaces, quotes, any byte), for the
// commands a test puts together for sh -c, std::system or a shell in tmux.
std::string shellQuote(const std::string& text);

// argv[0] (a path) started with its address space limited to limitKb KiB (as `ulimit -v`).
ChildProcess startWithMemoryLimit(const std::vector<std::string>& argv, std::size_t limitKb,
                                  const ChildOptions& options);

// runWithInput for argv[0] (a path) under a limit of its address space of limitKb KiB (as
// `ulimit -v`), with its standard output and error together. status gets the exit status,
// 128 + the signal that ended it, or -1 when it did not end in time (it is killed).
std::string runWithMemoryLimit(const std::vector<std::string>& argv, const std::string& input, std::size_t limitKb,
                               int* status, std::chrono::milliseconds wait = ChildProcess::kDefaultWait);

// Runs argv[0] (a path) with the environment entries added ("NAME=value"), input from
// /dev/null, standard output and error together, to its end; what it printed. With
// raisedRights its real user ID is nobody's (65534) while the effective one stays root's,
// so that the kernel starts it as it starts a set-user-ID program (AT_SECURE); that needs
// root. status gets the exit status (or 128 + the signal), -1 when it did not end in time.
std::string runWithRights(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                          bool raisedRights, int* status,
                          std::chrono::milliseconds wait = ChildProcess::kDefaultWait);

// Runs argv to its end, input from /dev/null, standard error dropped; what it printed.
// status (when given) gets its exit status, or -1 when it did not exit normally.
std::string runCapture(const std::vector<std::string>& argv, int* status = nullptr);

}  // namespace brivel::testing

/*
 * Forks a child, puts its standard streams on pipes, a pseudo-terminal or other places, and
 * follows it from the parent until it is reaped. Both starting constructors go through start() and
 * differ in what runs in the fork. Output gathers in seen_, which the read methods extend and
 * search. wait() sets reaped_, after which the pid is neither signalled nor waited for again,
 * since the kernel may reuse it. The functions at the end combine these steps: start, send, read,
 * then wait.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace brivel::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Both ends are close-on-exec from creation, so an exec drops them; the copies dup2 makes lose
// that flag. Until open() succeeds both stay -1, which closeIfOpen passes over.
struct Pipe {
  int read = -1;
  int write = -1;
  bool open() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    read = ends[0];
    write = ends[1];
    return true;
  }
};

void closeIfOpen(int& descriptor) {
  if (descriptor >= 0) close(descriptor);
  descriptor = -1;
}

// In the child: closes every descriptor from 3 on but the inherited ones, which lose
// their close-on-exec flag.
void closeAllBut(std::vector<int> inherited) {
  // The order lets one pass close the gaps between kept numbers. With {7, 5}: close 3 to 4, keep
  // 5, close 6, keep 7, then close everything from 8. A duplicate or a number below 3 is less than
  // from and is skipped.
  std::sort(inherited.begin(), inherited.end());
  int from = 3;
  for (int kept : inherited) {
    if (kept < from) continue;
    if (kept > from) close_range(static_cast<unsigned>(from), static_cast<unsigned>(kept - 1), 0);
    fcntl(kept, F_SETFD, 0);
    from = kept + 1;
  }
  closefrom(from);
}

// In the child: puts one standard stream in place; pipeEnd is the child's end of its pipe.
void placeStream(const ChildStream& stream, int target, int pipeEnd) {
  // Without O_CREAT an output file must already exist, and it is not truncated.
  int flags = target == 0 ? O_RDONLY : O_WRONLY;
  switch (stream.kind) {
    case ChildStream::Kind::Pipe:
      dup2(pipeEnd, target);
      break;
    case ChildStream::Kind::Null:
      dup2(open("/dev/null", flags), target);
      break;
    case ChildStream::Kind::Descriptor:
      dup2(stream.descriptor, target);
      break;
    case ChildStream::Kind::File:
      dup2(open(stream.path.c_str(), flags), target);
      break;
    case ChildStream::Kind::Closed:
      close(target);
      break;
    // Copies whatever descriptor 1 is by now, so start() has to place the output before the
    // errors.
    case ChildStream::Kind::SameAsOutput:
      dup2(1, target);
      break;
    case ChildStream::Kind::Keep:
      break;
  }
}

// In the child: makes the pseudo-terminal named slaveName the controlling terminal and
// all three standard streams.
void takeTerminal(const std::string& slaveName) {
  // Only a session leader without a terminal can take one as its controlling terminal, so the new
  // session comes before TIOCSCTTY.
  setsid();
  int slave = open(slaveName.c_str(), O_RDWR);
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, 0);
  dup2(slave, 1);
  dup2(slave, 2);
}

// Waits up to wait for the child to end, on a descriptor of the process (pidfd), so that
// the wait takes no polling. True when it ended.
bool endsWithin(pid_t pid, std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (process < 0) {
    // A kernel without process descriptors: look at the child every few milliseconds.
    for (siginfo_t info{}; Clock::now() < deadline; poll(nullptr, 0, 5)) {
      // With WNOHANG, waitid also returns 0 when nothing has ended; a si_pid still 0 tells that
      // case apart. WNOWAIT leaves the child for the waitpid in wait() to reap.
      info.si_pid = 0;
      if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
        return true;
    }
    return false;
  }
  bool ended = false;
  for (;;) {
    // Worked out anew each round, so that an interrupted poll does not lengthen the wait. The
    // clamp to 0 matters because poll takes a negative timeout as endless; with 0 it still notices
    // a child that has already ended.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd readable{process, POLLIN, 0};
    int ready = poll(&readable, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
    if (ready < 0 && errno == EINTR) continue;
    ended = ready > 0;
    break;
  }
  close(process);
  return ended;
}

// The pointers lead into argv's own strings, so argv must outlive the result and stay unchanged.
// The null at the end is what exec stops at.
std::vector<char*> argumentVector(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& argument : argv) args.push_back(const_cast<char*>(argument.c_str()));
  args.push_back(nullptr);
  return args;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options) {
  if (argv.empty()) return;
  std::vector<char*> args = argumentVector(argv);
  // execvp returns only on failure, and start() then exits the fork with 127. A program that
  // cannot be executed therefore shows as status 127, with started() still true.
  start([&args] { execvp(args[0], args.data()); }, options, true);
}

// _exit skips the exit handlers and the stdio flush that the fork copied from this process, so
// body must flush whatever it prints through stdio.
ChildProcess::ChildProcess(const std::function<int()>& body, const ChildOptions& options) {
  // The body runs on this process's own descriptors (its copies): none is closed for it.
  start([&body] { _exit(body()); }, options, false);
}

// Runs run in the fork only. A return before the fork leaves pid_ at -1, which is how started()
// reports the failure.
void ChildProcess::start(const std::function<void()>& run, const ChildOptions& options,
                         bool runsAProgram) {
  Pipe in, out, err;
  std::string slaveName;
  if (options.onTerminal) {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
      closeIfOpen(master);
      return;
    }
    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.columns);
    size.ws_row = static_cast<unsigned short>(options.rows);
    // Set before the fork, so the child finds the right size the first time it asks.
    ioctl(master, TIOCSWINSZ, &size);
    slaveName = ptsname(master);
    // One descriptor serves both directions; closeInput() and closeOutput() recognise this by the
    // two being equal, and so close it once.
    input_ = output_ = master;
    terminal_ = true;
  } else if ((options.input.kind == ChildStream::Kind::Pipe && !in.open()) ||
             (options.output.kind == ChildStream::Kind::Pipe && !out.open()) ||
             (options.errors.kind == ChildStream::Kind::Pipe && !err.open())) {
    // The conditions stop at the first failure. If the output pipe fails, the input's two ends are
    // open and get closed, while the others are still -1.
    for (int* end : {&in.read, &in.write, &out.read, &out.write, &err.read, &err.write}) closeIfOpen(*end);
    return;
  }
  // What this process buffered must not be written twice, by it and by a forked copy.
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // A fork does not inherit this setting, so the child makes it for itself.
    if (options.dieWithParent) prctl(PR_SET_PDEATHSIG, SIGKILL);
    // An ignored signal stays ignored across exec, so the default has to be restored here.
    signal(SIGPIPE, SIG_DFL);
    if (options.onTerminal) {
      takeTerminal(slaveName);
    } else {
      placeStream(options.input, 0, in.read);
      placeStream(options.output, 1, out.write);
      placeStream(options.errors, 2, err.write);
    }
    // Comes after the streams are placed, because until then the pipe ends and the caller's
    // descriptors are still needed as sources for dup2.
    if (runsAProgram) closeAllBut(options.inherited);
    run();
    _exit(127);
  }
  // The parent has to drop the child's ends: while it held out.write itself, reading the output
  // would never reach an end.
  closeIfOpen(in.read);
  closeIfOpen(out.write);
  closeIfOpen(err.write);
  if (!terminal_) {
    input_ = in.write;
    output_ = out.read;
    errors_ = err.read;
  }
  // After a failed fork this closes the pipe ends or the terminal just stored.
  if (pid_ < 0) release();
}

ChildProcess::~ChildProcess() { release(); }

ChildProcess::ChildProcess(ChildProcess&& other) noexcept { *this = std::move(other); }

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this == &other) return *this;
  release();
  // The -1 values left in other keep its destructor from killing the child or closing descriptors
  // that now belong here.
  pid_ = std::exchange(other.pid_, -1);
  input_ = std::exchange(other.input_, -1);
  output_ = std::exchange(other.output_, -1);
  errors_ = std::exchange(other.errors_, -1);
  terminal_ = other.terminal_;
  reaped_ = other.reaped_;
  signal_ = other.signal_;
  status_ = other.status_;
  seen_ = std::move(other.seen_);
  answered_ = other.answered_;
  return *this;
}

void ChildProcess::release() {
  // SIGKILL cannot be caught or ignored, so the wait without a deadline comes to an end. The test
  // for a positive pid matters too: kill with -1 would signal every process it may.
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    wait();
  }
  closeInput();
  closeOutput();
  closeIfOpen(errors_);
  pid_ = -1;
}

namespace {

// While it lives, SIGPIPE is blocked in this thread, and one that a write raised is taken
// when it ends: a child that closed its input makes the write fail with EPIPE instead of
// ending the test program.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE pending from before is not ours to take, so the destructor leaves it alone.
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;
  ~SigpipeBlocked() {
    sigset_t pending;
    sigpending(&pending);
    // Has to be taken before the old mask returns, or it would be delivered at that moment. The
    // zero timeout keeps this from blocking.
    if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
      const timespec none{};
      sigtimedwait(&pipe_, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }

 private:
  sigset_t pipe_{};
  sigset_t old_{};
  bool wasPending_ = false;
};

}  // namespace

bool ChildProcess::send(const std::string& bytes) {
  SigpipeBlocked blocked;
  std::size_t sent = 0;
  // A write may take only part of the bytes, so the loop goes on from sent. It blocks while the
  // pipe is full. With no input descriptor, only an empty string counts as sent.
  while (input_ >= 0 && sent < bytes.size()) {
    ssize_t wrote = write(input_, bytes.data() + sent, bytes.size() - sent);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    sent += static_cast<std::size_t>(wrote);
  }
  return sent == bytes.size();
}

void ChildProcess::closeInput() {
  // On a terminal the input is the output's descriptor too: closing it hangs the terminal up.
  if (terminal_ && input_ == output_) {
    input_ = -1;
    closeIfOpen(output_);
    return;
  }
  closeIfOpen(input_);
}

void ChildProcess::closeOutput() {
  if (terminal_ && input_ == output_) input_ = -1;
  closeIfOpen(output_);
}

// Reads what the output has, waiting for it until the deadline; false at its end or at
// the deadline.
bool ChildProcess::readSome(Clock::time_point deadline, bool forever) {
  // One poll and at most one read per call. True means the caller may try again, even if a signal
  // interrupted the call and nothing was added.
  if (output_ < 0) return false;
  int left = -1;
  if (!forever) {
    auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (rest.count() <= 0) return false;
    left = static_cast<int>(rest.count());
  }
  pollfd readable{output_, POLLIN, 0};
  // A hangup also makes poll return a positive count; the read below then reports the end.
  int ready = poll(&readable, 1, left);
  if (ready < 0 && errno == EINTR) return true;
  if (ready <= 0) return false;
  char buffer[65536];
  ssize_t got = read(output_, buffer, sizeof buffer);
  if (got < 0 && errno == EINTR) return true;
  // A terminal whose child side is gone reads EIO: that is its end of output.
  if (got <= 0) return false;
  seen_.append(buffer, static_cast<std::size_t>(got));
  // Searching from answered_ replies to each request once. A request split between two reads is
  // found when its last byte arrives, since answered_ moves only past whole matches, by their 4
  // bytes.
  for (std::size_t at; terminal_ && (at = seen_.find("\x1b[6n", answered_)) != std::string::npos;) {
    send("\x1b[1;1R");
    answered_ = at + 4;
  }
  return true;
}

std::size_t ChildProcess::discardToEnd() {
  std::size_t total = 0;
  std::vector<char> buffer(std::size_t{1} << 20);
  while (output_ >= 0) {
    ssize_t got = read(output_, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

bool ChildProcess::readUntil(const std::function<bool(const std::string&)>& accept,
                             std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  // accept sees everything read so far, and is asked before the first read, so output from earlier
  // calls can satisfy it without waiting.
  while (!accept(seen_))
    if (!readSome(deadline, wait.count() < 0)) return false;
  return true;
}

bool ChildProcess::readUntilContains(const std::string& text, std::chrono::milliseconds wait) {
  return readUntil([&text](const std::string& seen) { return seen.find(text) != std::string::npos; }, wait);
}

bool ChildProcess::readToEnd(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  while (readSome(deadline, wait.count() < 0)) {
  }
  return wait.count() < 0 || Clock::now() < deadline;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds wait) {
  if (pid_ <= 0) return std::nullopt;
  if (reaped_) return status_;
  int status = 0;
  // endsWithin leaves the child unreaped, so the waitpid below collects it at once. A negative
  // wait goes straight to the blocking waitpid.
  if (wait.count() >= 0 && !endsWithin(pid_, wait)) return std::nullopt;
  while (waitpid(pid_, &status, 0) < 0)
    if (errno != EINTR) return std::nullopt;
  reaped_ = true;
  if (WIFSIGNALED(status)) {
    signal_ = WTERMSIG(status);
    // SIGKILL, number 9, gives 137. A program that itself exits with 137 gives the same status,
    // but leaves signal_ at 0.
    status_ = 128 + signal_;
  } else {
    status_ = WEXITSTATUS(status);
  }
  return status_;
}

std::optional<int> ChildProcess::finish(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  closeInput();
  readToEnd(wait);
  closeOutput();
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // A negative rest would mean waiting forever, hence the 0, which still collects a child that has
  // already ended.
  return this->wait(std::max(left, std::chrono::milliseconds(0)));
}

void ChildProcess::kill(int signalNumber) {
  if (pid_ > 0 && !reaped_) ::kill(pid_, signalNumber);
}

std::string runWithInput(const std::vector<std::string>& argv, const std::string& input, int* status,
                         std::chrono::milliseconds wait) {
  ChildProcess child(argv);
  if (!child.started()) {
    *status = -1;
    return "(" + argv.front() + " did not start)";
  }
  // The result is ignored: a program may end without reading all its input, and its status and
  // output still count.
  child.send(input);
  std::optional<int> ended = child.finish(wait);
  *status = ended && child.endingSignal() == 0 ? *ended : -1;
  return child.seen();
}

std::string shellQuote(const std::string& text) {
  // Inside single quotes only the quote itself is special, so each one closes the quoting, adds an
  // escaped quote and reopens it: it's becomes 'it'\''s'. Empty text becomes '', still one word.
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

ChildProcess startWithMemoryLimit(const std::vector<std::string>& argv, std::size_t limitKb,
                                  const ChildOptions& options) {
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  // The limit is set in the fork, just before the program replaces it: this process and
  // the fork's own work stay unlimited.
  return ChildProcess(
      [&]() -> int {
        // Soft and hard limit are the same, so an unprivileged program cannot raise its own. A
        // limitKb of 1024 gives 1048576 bytes.
        rlimit limit{limitKb * 1024, limitKb * 1024};
        if (setrlimit(RLIMIT_AS, &limit) != 0) return 126;
        execv(words[0], words.data());
        return 127;
      },
      options);
}

std::string runWithMemoryLimit(const std::vector<std::string>& argv, const std::string& input, std::size_t limitKb,
                               int* status, std::chrono::milliseconds wait) {
  ChildOptions options;
  options.errors = ChildStream::sameAsOutput();
  ChildProcess child = startWithMemoryLimit(argv, limitKb, options);
  child.send(input);
  std::optional<int> ended = child.finish(wait);
  *status = ended ? *ended : -1;
  return child.seen();
}

std::string runWithRights(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                          bool raisedRights, int* status, std::chrono::milliseconds wait) {
  ChildOptions options;
  options.input = ChildStream::null();
  options.errors = ChildStream::sameAsOutput();
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  ChildProcess child(
      [&]() -> int {
        // Done in the fork, so this process's environment stays as it was. putenv keeps the
        // pointer itself; the strings live on in the fork until exec copies them.
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        if (raisedRights && setresuid(65534, 0, 0) != 0) return 126;
        execv(words[0], words.data());
        return 127;
      },
      options);
  child.readToEnd(wait);
  std::optional<int> ended = child.wait(wait);
  *status = ended ? *ended : -1;
  return child.seen();
}

std::string runCapture(const std::vector<std::string>& argv, int* status) {
  ChildOptions options;
  options.input = ChildStream::null();
  ChildProcess child(argv, options);
  // Reading comes before waiting: a child with more output than the pipe holds would otherwise
  // block in its write and not end.
  child.readToEnd(ChildProcess::kForever);
  std::optional<int> ended = child.wait();
  if (status) *status = ended && child.endingSignal() == 0 ? *ended : -1;
  return child.seen();
}

}  // namespace brivel::testing

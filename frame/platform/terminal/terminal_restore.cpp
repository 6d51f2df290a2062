#include "frame/platform/terminal/terminal_restore.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "frame/platform/terminal/escape_sequences.h"

namespace brivel {
namespace {

// Process-wide because signal handlers and atexit reach it; written before the handlers
// are installed, read by them.
struct termios savedSettings;
struct termios rawSettings;
volatile sig_atomic_t rawWanted = 0;  // raw mode is ours (until the final restore)
volatile sig_atomic_t rawActive = 0;  // the terminal is in raw mode now
volatile sig_atomic_t mouseWanted = 0;
volatile sig_atomic_t sequencesAllowed = 1;  // a dumb terminal gets no escape sequences
int inputDescriptor = 0;
// The process that changed the modes: a child forked from it (an exec that failed, a
// child that exits or crashes) leaves the terminal alone, since its parent still uses it.
volatile pid_t modesOwner = 0;
int outputDescriptor = 1;
int resizePipe[2] = {-1, -1};
void (*volatile signalExitHook)() = nullptr;
// Bytes written here (sequences, the resize pipe), handlers included, for the terminal
// device's count of what the program wrote around it. Lock-free, so handlers may add.
std::atomic<std::size_t> bytesWritten{0};

using escape::kColoursReset;
using escape::kCursorShown;
using escape::kMouseOff;
using escape::kMouseOn;
volatile sig_atomic_t coloursChanged = 0;  // the program's output changed the colours

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// The other signals whose default action ends the process. A program that handles one
// itself keeps its handler; these are taken only while their action is the default.
// The real-time signals (SIGRTMIN..SIGRTMAX, not constants in glibc) end it too.
constexpr int kOtherEndingSignals[] = {SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF,
                                       SIGXCPU, SIGXFSZ, SIGSYS,  SIGTRAP, SIGIO,     SIGPWR,
                                       SIGSTKFLT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousCrashActions[sizeof kCrashSignals / sizeof kCrashSignals[0]];

// A terminal whose output is stalled (nobody reads it, flow control, a frozen link) takes
// no more bytes: each write waits at most this long for room, so that a signal still ends
// the program at once, as it ends a program without the library.
constexpr int kStalledOutputMs = 50;

void writeAll(const char* text, std::size_t size) {
  while (size > 0) {
    pollfd room{outputDescriptor, POLLOUT, 0};
    if (poll(&room, 1, kStalledOutputMs) <= 0 || !(room.revents & POLLOUT)) return;
    ssize_t done = ::write(outputDescriptor, text, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    bytesWritten.fetch_add(static_cast<std::size_t>(done), std::memory_order_relaxed);
    text += done;
    size -= static_cast<std::size_t>(done);
  }
}

template <std::size_t N>
void writeText(const char (&text)[N]) {
  writeAll(text, N - 1);
}

void runSignalExitHook() {
  if (void (*hook)() = signalExitHook) hook();
}

volatile sig_atomic_t answersAwaited = 0;
// How long an answer to a position request still on its way is waited for at the end.
constexpr int kAnswerWaitMs = 100;

// An answer to a position request still on its way would be typed into the shell: it is
// waited for (a bounded time) and read while raw mode is still on, then whatever the
// terminal sent is discarded. Async-signal-safe: poll, read, tcflush.
// A background job (SIGTTIN ignored) cannot read the terminal at all: its read fails,
// and the answer that came is flushed from the terminal's input instead.
void discardPendingAnswers() {
  if (answersAwaited <= 0) return;
  char buffer[256];
  for (int left = answersAwaited; left > 0;) {
    pollfd in{inputDescriptor, POLLIN, 0};
    if (poll(&in, 1, kAnswerWaitMs) <= 0) break;
    ssize_t got = ::read(inputDescriptor, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i)
      if (buffer[i] == 'R') --left;
  }
  tcflush(inputDescriptor, TCIFLUSH);
  answersAwaited = 0;
}

// Async-signal-safe: write, getpid, poll, read, tcflush and tcsetattr only.
void leaveRawMode() {
  if (!rawActive || getpid() != modesOwner) return;
  discardPendingAnswers();
  if (mouseWanted && sequencesAllowed) writeText(kMouseOff);
  if (sequencesAllowed) writeText(kCursorShown);
  if (coloursChanged && sequencesAllowed) writeText(kColoursReset);
  tcsetattr(inputDescriptor, TCSANOW, &savedSettings);
  rawActive = 0;
}

void enterRawModeAgain() {
  if (!rawWanted || rawActive || getpid() != modesOwner) return;
  if (tcsetattr(inputDescriptor, TCSANOW, &rawSettings) != 0) return;
  rawActive = 1;
  if (mouseWanted && sequencesAllowed) writeText(kMouseOn);
}

// A stack overflow raises SIGSEGV with no stack left to run the handler on: the crash
// handler runs on this one instead.
alignas(16) char alternateStack[64 * 1024];

void setUpAlternateStack() {
  stack_t current;
  // One set up already (a sanitizer's) is kept.
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  stack_t stack;
  std::memset(&stack, 0, sizeof stack);
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);
}

// Which earlier actions a handler takes the place of.
enum class Replace {
  Always,
  UnlessIgnored,  // a signal the parent told us to ignore (nohup) stays ignored
  OnlyDefault,    // a program that handles the signal itself keeps its handler
};

// One call puts the handler in and yields the action before it; an action that is not to
// be replaced is put back with a second. installHandlersOnce blocks every signal
// meanwhile, so that none reaches a handler that is there only for that moment.
void install(int signalNumber, void (*handler)(int), Replace replace) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  struct sigaction previous;
  if (sigaction(signalNumber, &action, &previous) != 0) return;
  const bool isDefault = !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_DFL;
  const bool keep = (replace == Replace::UnlessIgnored && previous.sa_handler == SIG_IGN) ||
                    (replace == Replace::OnlyDefault && !isDefault);
  if (keep) sigaction(signalNumber, &previous, nullptr);
}

void onTermination(int signalNumber) {
  runSignalExitHook();
  leaveRawMode();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);  // delivered with the default action when this handler returns
}

void onCrash(int signalNumber, siginfo_t* info, void*) {
  int saved = errno;
  runSignalExitHook();
  leaveRawMode();
  for (std::size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
    if (kCrashSignals[i] == signalNumber) sigaction(signalNumber, &previousCrashActions[i], nullptr);
  // A fault raised by the processor comes again when the instruction is retried; a signal
  // sent by a process or by abort() has to be raised again.
  if (info == nullptr || info->si_code <= 0) raise(signalNumber);
  errno = saved;
}

void onStop(int) {
  int saved = errno;
  leaveRawMode();
  signal(SIGTSTP, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(SIGTSTP);  // the process stops here until SIGCONT
  install(SIGTSTP, onStop, Replace::Always);
  enterRawModeAgain();
  errno = saved;
}

constexpr char kResized = 1;
constexpr char kContinued = 2;

void notifyScreenChange(char what) {
  if (resizePipe[1] >= 0 && ::write(resizePipe[1], &what, 1) == 1)
    bytesWritten.fetch_add(1, std::memory_order_relaxed);
  // A full pipe: a change is already waiting to be read.
}

void onContinue(int) {
  int saved = errno;
  enterRawModeAgain();
  notifyScreenChange(kContinued);
  errno = saved;
}

void onResize(int) {
  int saved = errno;
  notifyScreenChange(kResized);
  errno = saved;
}

void restoreAtExit() { terminalRestore(); }

void installHandlersOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (pipe2(resizePipe, O_NONBLOCK | O_CLOEXEC) != 0) resizePipe[0] = resizePipe[1] = -1;
  setUpAlternateStack();
  sigset_t everySignal;
  sigset_t previousMask;
  sigfillset(&everySignal);
  sigprocmask(SIG_SETMASK, &everySignal, &previousMask);
  for (int signalNumber : kTerminationSignals) install(signalNumber, onTermination, Replace::UnlessIgnored);
  for (int signalNumber : kOtherEndingSignals) install(signalNumber, onTermination, Replace::OnlyDefault);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber)
    install(signalNumber, onTermination, Replace::OnlyDefault);
  install(SIGTSTP, onStop, Replace::UnlessIgnored);
  install(SIGCONT, onContinue, Replace::Always);
  install(SIGWINCH, onResize, Replace::Always);
  for (std::size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = onCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(kCrashSignals[i], &action, &previousCrashActions[i]);
  }
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  std::atexit(restoreAtExit);
  std::at_quick_exit(restoreAtExit);
}

}  // namespace

bool terminalEnterRawMode(int inputFd, int outputFd) {
  // The settings are taken afresh unless raw mode is still ours: after the final restore
  // a new start may be on another terminal.
  if (!rawWanted) {
    if (tcgetattr(inputFd, &savedSettings) != 0) return false;
    inputDescriptor = inputFd;
    outputDescriptor = outputFd;
    rawSettings = savedSettings;
    // Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-Z arrive as bytes, CR is not made LF, nothing is
    // echoed, and bytes come one at a time. Output keeps one processing step of the
    // terminal's normal mode, LF sent as CR LF, so that a line that printf, a thread or a
    // child process writes starts at column 1 as it would without the library; nothing
    // else is changed on the way out.
    rawSettings.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    rawSettings.c_oflag = OPOST | ONLCR;
    rawSettings.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    rawSettings.c_cflag &= ~(CSIZE | PARENB);
    rawSettings.c_cflag |= CS8;
    rawSettings.c_cc[VMIN] = 1;
    rawSettings.c_cc[VTIME] = 0;
  }
  installHandlersOnce();
  modesOwner = getpid();
  rawWanted = 1;
  enterRawModeAgain();
  if (!rawActive) rawWanted = 0;  // the settings cannot be changed: not ours to restore
  return rawActive != 0;
}

void terminalKeepRawMode() {
  if (!rawActive || getpid() != modesOwner) return;
  struct termios now;
  if (tcgetattr(inputDescriptor, &now) != 0) return;
  bool same = now.c_iflag == rawSettings.c_iflag && now.c_oflag == rawSettings.c_oflag &&
              now.c_lflag == rawSettings.c_lflag && now.c_cc[VMIN] == rawSettings.c_cc[VMIN] &&
              now.c_cc[VTIME] == rawSettings.c_cc[VTIME];
  if (!same) tcsetattr(inputDescriptor, TCSANOW, &rawSettings);
}

void terminalInstallSignalHandlers() { installHandlersOnce(); }

void terminalSetSignalExitHook(void (*hook)()) { signalExitHook = hook; }

void terminalRestore() {
  rawWanted = 0;
  leaveRawMode();
  mouseWanted = 0;  // a later raw mode starts without mouse reporting
}

void terminalSetMouseReporting(bool on) {
  if (mouseWanted == (on ? 1 : 0)) return;
  mouseWanted = on ? 1 : 0;
  if (rawActive && sequencesAllowed) {
    if (on)
      writeText(kMouseOn);
    else
      writeText(kMouseOff);
  }
}

int terminalResizeDescriptor() { return resizePipe[0]; }

ScreenChanges terminalTakeScreenChanges() {
  ScreenChanges changes;
  if (resizePipe[0] < 0) return changes;
  char buffer[64];
  ssize_t got;
  while ((got = ::read(resizePipe[0], buffer, sizeof buffer)) > 0) {
    for (ssize_t i = 0; i < got; ++i) {
      changes.resized = changes.resized || buffer[i] == kResized;
      changes.continued = changes.continued || buffer[i] == kContinued;
    }
  }
  return changes;
}

void terminalAwaitAnswers(int count) { answersAwaited = count; }

std::size_t terminalTakeBytesWritten() { return bytesWritten.exchange(0, std::memory_order_relaxed); }

void terminalAllowSequences(bool allowed) { sequencesAllowed = allowed ? 1 : 0; }

void terminalNoteColoursChanged() { coloursChanged = 1; }

}  // namespace brivel

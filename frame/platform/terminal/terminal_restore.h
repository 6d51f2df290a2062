// Leaves the terminal as it was found, on every way out of the process.
//
// The terminal device puts the terminal into raw mode and may switch mouse reporting on.
// This keeps the settings found at the start and puts them back (termios, mouse reporting
// off, cursor shown, colours reset once the program changed them) from exit paths that never reach the device:
//   - atexit and at_quick_exit (a return from main, std::exit, std::quick_exit),
//   - SIGTERM, SIGHUP, SIGINT and SIGQUIT sent from outside: restore, then the signal's
//     default action, so the exit status still tells the signal,
//   - the other signals whose default action ends the process (SIGUSR1, SIGUSR2, SIGPIPE,
//     SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP, SIGIO, SIGPWR,
//     SIGSTKFLT and the real-time signals), unless the program set an action of its own
//     for them: the same,
//   - crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT): restore, then the handler
//     that was there before (a sanitizer's report), or the default action. They run on
//     an alternate signal stack, so a stack overflow is restored too,
//   - SIGTSTP: restore, stop; on SIGCONT raw mode and mouse reporting come back.
// The handlers of the signals that end the process first call the exit hook, if one is
// set: the stream device sends its buffered output there.
// Only async-signal-safe calls (tcsetattr, write) run in the handlers. The sound device is
// not closed from a signal handler, since that is not safe there; the kernel closes it
// with the process.
#pragma once

#include <cstddef>

namespace brivel {

// Saves the settings of the terminal on inputFd (unless raw mode is already on and
// not yet finally restored), installs the handlers (once), and
// puts the terminal into raw mode: no echo, no line editing, no signals from keys (Ctrl-C
// arrives as 3), no output processing, reads return as soon as one byte is there.
// False when fd is not a terminal whose settings can be read.
bool terminalEnterRawMode(int inputFd, int outputFd);
// Puts raw mode back when something else changed the terminal's settings while raw mode
// is ours (a child such as system("stty sane"), or an editor that crashed): called before
// the device reads keys.
void terminalKeepRawMode();
// Installs the handlers (once) without touching the terminal, for a process whose output
// is not a terminal: its signals end it as before, after the exit hook.
void terminalInstallSignalHandlers();
// The function the handlers of ending signals call before anything else. It must be
// async-signal-safe.
void terminalSetSignalExitHook(void (*hook)());
// Puts the saved settings back and switches mouse reporting off. Raw mode can be entered
// again afterwards.
void terminalRestore();
// Switches mouse reporting (SGR coordinates, any motion) on or off at the terminal. The
// restore switches it off; a continue after a stop switches it on again if it was on.
void terminalSetMouseReporting(bool on);
// A descriptor that becomes readable when the terminal was resized (SIGWINCH) or the
// process continued after a stop (SIGCONT), for poll.
int terminalResizeDescriptor();
// What happened since the last call; empties the descriptor.
struct ScreenChanges {
  bool resized = false;
  bool continued = false;
};
ScreenChanges terminalTakeScreenChanges();
// How many answers to position requests are still on their way: the restore waits for
// them (a bounded time) and discards them, so that none reaches the shell.
void terminalAwaitAnswers(int count);
// How many bytes this part wrote (mouse and cursor sequences, the resize pipe) since the
// last call: the terminal device counts them as its own.
std::size_t terminalTakeBytesWritten();
// False for a terminal that cannot take escape sequences: the restore then sends none.
void terminalAllowSequences(bool allowed);
// The output changed the text's colours or look (a rendition sequence, a colour call):
// the restore then sends the reset (ESC [ 0 m), so that the shell's prompt comes back in
// the terminal's own colours.
void terminalNoteColoursChanged();

}  // namespace brivel

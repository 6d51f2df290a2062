// brivel::testing: runs a program written on brivel on a scripted console, headless and on
// a virtual clock, so that a test of any framework (or none) can type keys into it, move
// the mouse, and read back the screen, the cursor, the tones and the exit code.
//
// A Session installs a console of its own size (80 x 25 by default) in place of the
// terminal for as long as it lives. The test scripts the keys and mouse events first, then
// runs the code under test with run() or runToExit(), then reads what it left:
//
//   brivel::testing::Session session;
//   session.type("12x4\n");
//   session.run([] { myProgram(); });
//   // session.screen(), session.row(3), session.tones(), session.exitCode() ...
//
// Nothing waits in real time: sleeps, tones and timed waits move the virtual clock, which
// starts at 0 ms. finishProgram and quitProgram do not end the test process; they end the
// run, and the session keeps their exit code. A run also ends when the program asks for a
// key after the last one scripted (the script ran out). A program that polls for input
// without ever waiting (it spins), or whose virtual clock passes the time limit, makes
// run() throw SessionError with a message that says so and shows the screen.
//
// Thread safety: as the library itself, one thread and one Session at a time. A Session
// takes over the library's console and its process-wide state (the previous entry of the
// line editor, the mouse flags, the end-of-input exit code), resetting them as at the start
// of a process, and gives the console back when destroyed. While it lives, std::cout
// writes to the session's screen; the stream the test framework had is restored after.
// While run() or runToExit() runs, descriptors 1 and 2 write into a file in memory whose
// text the screen shows in order with the rest (printf, puts, fwrite, std::cerr); they
// are the test's own again once the run is over.
//
// After startProgram, std::cin, std::getline, scanf, fgets and getchar read the script's
// keys a line at a time through the line editor, as on a terminal. What stdio keeps of a
// line it did not read (the line end after scanf("%d")) stays for the next read of the
// process, in the next session too. UTF-8 text shows in the screen's code page 437 cells:
// a character code page 437 has as that cell, any other as '?' (a wide one as "? ").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brivel {
namespace testing {

// Keys a script can press by name, besides the plain characters that type() takes.
enum class Key {
  Enter,      // byte 13
  Esc,        // byte 27
  CtrlC,      // byte 3
  Backspace,  // byte 8
  Tab,        // byte 9
  Up,         // extended key: 0, then scan code 72
  Down,       // extended key: 0, then scan code 80
  Left,       // extended key: 0, then scan code 75
  Right,      // extended key: 0, then scan code 77
  Home,       // extended key: 0, then scan code 71
  End,        // extended key: 0, then scan code 79
  PageUp,     // extended key: 0, then scan code 73
  PageDown,   // extended key: 0, then scan code 81
  Insert,     // extended key: 0, then scan code 82
  Del,        // extended key: 0, then scan code 83
  F1,         // extended key: 0, then scan code 59
  F2,         // extended key: 0, then scan code 60
  F3,         // extended key: 0, then scan code 61
  F4,         // extended key: 0, then scan code 62
  F5,         // extended key: 0, then scan code 63
  F6,         // extended key: 0, then scan code 64
  F7,         // extended key: 0, then scan code 65
  F8,         // extended key: 0, then scan code 66
  F9,         // extended key: 0, then scan code 67
  F10,        // extended key: 0, then scan code 68
  F11,        // extended key: 0, then scan code 133
  F12,        // extended key: 0, then scan code 134
  ShiftF1,    // extended key: 0, then scan code 84
  ShiftF2,    // extended key: 0, then scan code 85
  ShiftF3,    // extended key: 0, then scan code 86
  ShiftF4,    // extended key: 0, then scan code 87
  ShiftF5,    // extended key: 0, then scan code 88
  ShiftF6,    // extended key: 0, then scan code 89
  ShiftF7,    // extended key: 0, then scan code 90
  ShiftF8,    // extended key: 0, then scan code 91
  ShiftF9,    // extended key: 0, then scan code 92
  ShiftF10,   // extended key: 0, then scan code 93
  ShiftF11,   // extended key: 0, then scan code 135
  ShiftF12,   // extended key: 0, then scan code 136
  CtrlF1,     // extended key: 0, then scan code 94
  CtrlF2,     // extended key: 0, then scan code 95
  CtrlF3,     // extended key: 0, then scan code 96
  CtrlF4,     // extended key: 0, then scan code 97
  CtrlF5,     // extended key: 0, then scan code 98
  CtrlF6,     // extended key: 0, then scan code 99
  CtrlF7,     // extended key: 0, then scan code 100
  CtrlF8,     // extended key: 0, then scan code 101
  CtrlF9,     // extended key: 0, then scan code 102
  CtrlF10,    // extended key: 0, then scan code 103
  CtrlF11,    // extended key: 0, then scan code 137
  CtrlF12,    // extended key: 0, then scan code 138
  AltF1,      // extended key: 0, then scan code 104
  AltF2,      // extended key: 0, then scan code 105
  AltF3,      // extended key: 0, then scan code 106
  AltF4,      // extended key: 0, then scan code 107
  AltF5,      // extended key: 0, then scan code 108
  AltF6,      // extended key: 0, then scan code 109
  AltF7,      // extended key: 0, then scan code 110
  AltF8,      // extended key: 0, then scan code 111
  AltF9,      // extended key: 0, then scan code 112
  AltF10,     // extended key: 0, then scan code 113
  AltF11,     // extended key: 0, then scan code 139
  AltF12,     // extended key: 0, then scan code 140
  ShiftUp,    // as Up: 0, then scan code 72 (the PC sends no Shift-arrow)
  ShiftDown,  // as Down: 0, then scan code 80 (the PC sends no Shift-arrow)
  ShiftLeft,  // as Left: 0, then scan code 75 (the PC sends no Shift-arrow)
  ShiftRight, // as Right: 0, then scan code 77 (the PC sends no Shift-arrow)
  CtrlUp,     // extended key: 0, then scan code 141
  CtrlDown,   // extended key: 0, then scan code 145
  CtrlLeft,   // extended key: 0, then scan code 115
  CtrlRight,  // extended key: 0, then scan code 116
  AltUp,      // extended key: 0, then scan code 152
  AltDown,    // extended key: 0, then scan code 160
  AltLeft,    // extended key: 0, then scan code 155
  // extended key: 0, then scan code 157
  AltRight
};

// The buttons of the scripted mouse, as bits of the driver's button mask.
enum class MouseButton {
  Left = 1,   // bit 0 of the button mask
  Right = 2,  // bit 1 of the button mask
  // bit 2 of the button mask
  Middle = 4
};

// A tone the program played on the speaker, on the virtual clock.
struct Tone {
  int hertz;               // the frequency asked for
  std::int64_t startMs;    // when it started
  std::int64_t durationMs; // how long it sounded; -1 when it was still on as the run ended
};

// The text cursor, 1-based.
struct Cursor {
  int column;  // 1 to the session's width
  int row;     // 1 to the session's height
};

// How the last run ended.
enum class Outcome {
  NotRun,        // run() was not called yet
  Exited,        // the program ended through finishProgram or quitProgram: see exitCode()
  Returned,      // the function under test returned without ending the program
  // the program asked for a key (or waited for input) the script does not hold
  ScriptRanOut
};

// What run() throws when the program can never be brought to a stop by the script: it
// polls for input without waiting, or its virtual clock passed the session's time limit.
// The message says which, at what virtual time, and shows the screen.
class SessionError : public std::runtime_error {
 public:
  // An error with this message.
  explicit SessionError(const std::string& message);
};

// A scripted console session. Script it, run the code under test, then read the results.
class Session {
 public:
  // "No time given": the key is then typed when the program waits for a key.
  static constexpr std::int64_t WHEN_ASKED = -1;

  // Installs a console of this many columns and rows, blank, the cursor at column 1 of
  // row 1, the virtual clock at 0, no mouse; the library's state as at a process start.
  // Throws std::logic_error while another Session lives, std::invalid_argument for a
  // size below 1 x 1.
  explicit Session(int columns = 80, int rows = 25);
  // Gives the console back to what was in place before (std::cout included).
  ~Session();
  // Not copyable: a session stands for the one console of the process.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // --- The script -------------------------------------------------------------------
  // Keys are read in the order they are scripted. A key without a time is typed when the
  // program waits for a key: when it reads a key and none is waiting, blocks for input,
  // sleeps after it looked for a key and found none (a poll loop), or looks a hundred
  // times in a row without finding one (a busy poll loop). The program never
  // finds such a key typed ahead: startProgram and the finish, which drop keys typed
  // ahead, leave it alone, and a key scripted after the last entry answers
  // "Press any key...". A key given a virtual time is typed at that time, and is dropped
  // like a real key if the program discards waiting keys after it.

  // Types each character of text, one key each; '\n' types Enter (13).
  Session& type(const std::string& text, std::int64_t atMs = WHEN_ASKED);
  // Presses one named key.
  Session& press(Key key, std::int64_t atMs = WHEN_ASKED);
  // Connects a mouse driver with this many buttons; the mouse calls below connect a
  // two-button one when this was not called. Without a mouse, detectMouse answers 0.
  Session& attachMouse(int buttons = 2);
  // From virtual time atMs on, the mouse stands at (x, y) in the driver's units (8 a text
  // cell: column c is x = 8 * (c - 1)), the buttons held as they were. The driver reports
  // it as on a terminal: within the screen, in whole cells.
  Session& moveMouse(int x, int y, std::int64_t atMs);
  // From virtual time atMs on, the button is held, where the mouse stands.
  Session& pressButton(MouseButton button, std::int64_t atMs);
  // From virtual time atMs on, the button is up again.
  Session& releaseButton(MouseButton button, std::int64_t atMs);
  // How many polls for input in a row, with the clock standing still, count as spinning
  // (default 100000; a waiting program polls a few times per virtual time step).
  Session& setSpinLimit(std::int64_t polls);
  // The virtual time the program may run to (default one day, 86400000 ms).
  Session& setTimeLimit(std::int64_t ms);

  // --- Running --------------------------------------------------------------------------
  // Runs the code under test on this session's console until it ends the program, returns,
  // or asks for input beyond the script. Throws SessionError when it spins or passes the
  // time limit. May be called again: the next run goes on with the same screen and clock.
  Outcome run(const std::function<void()>& program);
  // As run(), and returns the exit code; throws SessionError (showing the screen) unless
  // the program ended through finishProgram or quitProgram.
  int runToExit(const std::function<void()>& program);

  // --- Reading ----------------------------------------------------------------------
  // The whole screen as UTF-8 text: every row with its trailing blanks removed, joined
  // with '\n', the empty rows at the bottom left out. Box drawing shows as in the console
  // (for example └── for the entry error marker).
  std::string screen() const;
  // One row (1-based) as UTF-8, trailing blanks removed; a row off the screen is "".
  std::string row(int row) const;
  // The text cursor.
  Cursor cursor() const;
  // Whether the text cursor is shown (hideCursor hides it; the end of the program shows it).
  bool cursorVisible() const;
  // The PC colours (0 to 15, <brivel/frame/platform/text_colours.h>) a cell (1-based)
  // shows its character and its background in: as setTextColour, setBackgroundColour and the
  // program's own colour sequences (ESC [ ... m: 30-37, 90-97, 40-47, 100-107, bold as
  // bright text, reverse) left them when it was written or cleared. The screen starts
  // light grey (7) on black (0); a cell off the screen reads so too.
  int textColour(int column, int row) const;
  int backgroundColour(int column, int row) const;
  // Every tone played so far, in order.
  std::vector<Tone> tones() const;
  // The virtual clock, in milliseconds.
  std::int64_t nowMs() const;
  // How the last run ended.
  Outcome outcome() const;
  // Why the last run stopped, in words (what the program waited for, or how it ended).
  std::string stopReason() const;
  // The code the program ended with (as given to finishProgram or quitProgram; the
  // process's exit status would be its low 8 bits), or no value when it did not end.
  std::optional<int> exitCode() const;
  // Scripted keys the program has not read yet.
  std::size_t keysLeft() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace testing
}  // namespace brivel

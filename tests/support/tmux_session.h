// A program run in a real terminal emulator for end-to-end tests: tmux, detached, on a
// private server socket, one window of 80 x 25 without a status line.
//
// The program runs under a small shell wrapper that records the terminal settings
// (`stty -g`) before it starts and after it ends, and its exit status (128 + signal
// number when a signal ended it). The pane stays after the program ended, so the final
// screen can still be captured. Everything that waits polls until a deadline, so the tests
// hold on a loaded machine; nothing sleeps a fixed time.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace brivel::testing {

class TmuxSession {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kDefaultWait{10000};

  // True when a tmux binary can be run here.
  static bool available();

  // Starts argv[0] with the given arguments (and extra environment variables, NAME=value).
  // started() tells whether tmux came up.
  explicit TmuxSession(const std::vector<std::string>& argv,
                       const std::vector<std::string>& environment = {}, int columns = 80,
                       int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }

  // --- input --------------------------------------------------------------------------
  // Types the text as it stands (no key names).
  void sendText(const std::string& text);
  // Presses keys by tmux name: "Enter", "Escape", "Left", "F1", "BSpace", "C-c", ...
  void sendKey(const std::string& name);
  // Writes these bytes to the program's terminal input, as a terminal would send them.
  void sendBytes(const std::string& bytes);

  // --- screen -------------------------------------------------------------------------
  // The pane's visible text, rows joined with '\n' (UTF-8; trailing blanks removed by tmux).
  std::string capture() const;
  // One row of the capture, 1-based; empty when the row does not exist.
  std::string captureRow(int row) const;
  // The visible text with rows that the terminal wrapped joined into one line.
  std::string captureJoined() const;
  // Polls the screen (wrapped rows joined) until it contains text; false when the
  // deadline passed first.
  bool waitForText(const std::string& text, std::chrono::milliseconds wait = kDefaultWait) const;
  // Polls the screen (as captureJoined gives it) until accept returns true.
  bool waitForScreen(const std::function<bool(const std::string&)>& accept,
                     std::chrono::milliseconds wait = kDefaultWait) const;
  // The cursor as tmux sees it, 1-based column and row.
  std::pair<int, int> cursor() const;
  // Polls until the cursor stands at (column, row); false when the deadline passed first.
  bool waitForCursor(int column, int row, std::chrono::milliseconds wait = kDefaultWait) const;

  // --- process ------------------------------------------------------------------------
  // The program's process id, once it runs (waits for it up to the deadline); -1 if none.
  pid_t programPid(std::chrono::milliseconds wait = kDefaultWait) const;
  // Sends a signal to the program. False when there is no program to signal.
  bool signalProgram(int signalNumber);
  // Waits for the program to end; its exit status, or nothing if the deadline passed.
  std::optional<int> waitForExit(std::chrono::milliseconds wait = kDefaultWait) const;
  // `stty -g` of the terminal before the program started and after it ended (the wrapper
  // records both; "after" exists once waitForExit returned a status).
  std::string ttySettingsBefore() const;
  std::string ttySettingsAfter() const;
  // `stty -g` of the pane's terminal now, while the program runs.
  std::string ttySettingsNow() const;
  // Polls until ttySettingsNow() equals (or, with equal false, differs from) the given
  // settings; false when the deadline passed first.
  bool waitForTtySettings(const std::string& settings, bool equal,
                          std::chrono::milliseconds wait = kDefaultWait) const;

  // Runs one tmux command against this session's server; its standard output.
  std::string tmux(const std::vector<std::string>& arguments, int* status = nullptr) const;

 private:
  std::string file(const std::string& name) const;

  std::string socket_;
  std::string directory_;
  bool started_ = false;
};

}  // namespace brivel::testing

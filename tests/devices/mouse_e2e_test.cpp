// The waits with the mouse in a real terminal emulator: tmux at 80 x 25 runs
// tests/devices/mouse_wait_probe.cpp, and the test writes xterm SGR mouse reports to its
// input as the terminal would, then reads the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tmux_fixture.h"

namespace brivel::testing {
namespace {

const std::string kProbe = BRIVEL_MOUSE_WAIT_PROBE;

class MouseEndToEnd : public TmuxTest {
 protected:
  // Whether the program has asked the terminal for mouse reports (any motion, SGR form).
  static std::string reporting(const TmuxSession& session) {
    return session.tmux({"display-message", "-p", "-t", "main", "#{mouse_any_flag}#{mouse_sgr_flag}"});
  }
  // Polls until the reporting flags read as wanted; false when the deadline passed.
  static bool waitForReporting(const TmuxSession& session, const std::string& wanted) {
    auto deadline = TmuxSession::Clock::now() + TmuxSession::kDefaultWait;
    while (TmuxSession::Clock::now() < deadline) {
      if (reporting(session) == wanted + "\n") return true;
      session.waitForText("\x01", std::chrono::milliseconds(20));  // a short pause that polls
    }
    return false;
  }
  // The screen line that starts with prefix, or "".
  static std::string lineStartingWith(const TmuxSession& session, const std::string& prefix) {
    std::string screen = session.capture();
    std::size_t at = screen.find(prefix);
    if (at == std::string::npos) return "";
    return screen.substr(at, screen.find('\n', at) - at);
  }
};

TEST_F(MouseEndToEnd, ReportsBecomeClicksAndMovementsOnlyWhileAWaitTakesThem) {
  TmuxSession session({kProbe});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("keys only")) << session.capture();
  EXPECT_TRUE(session.waitForText("mouse 1"));
  // A wait for keys alone leaves the terminal's own mouse handling alone.
  EXPECT_EQ(reporting(session), "00\n");
  session.sendText("a");
  ASSERT_TRUE(session.waitForText("waiting for events"));
  ASSERT_TRUE(waitForReporting(session, "11")) << reporting(session);

  int events = 0;
  // Sends bytes and waits for the event line they cause.
  auto expectEvent = [&](const std::string& bytes, const std::string& shown) {
    session.sendBytes(bytes);
    std::string line = "event#" + std::to_string(++events) + " " + shown;
    return session.waitForText(line) ? ::testing::AssertionSuccess()
                                     : ::testing::AssertionFailure() << line << "\n" << session.capture();
  };
  // Presses buttons and makes sure the program has polled them held, so that the state
  // shown is the one with the press. Each key p sent is an event; the one after a poll
  // that saw the press shows the state.
  auto press = [&](const std::string& bytes, int mask) {
    session.sendBytes(bytes);
    for (int ping = 0; ping < 3; ++ping) {
      std::string line = "event#" + std::to_string(++events) + " 112 ";
      session.sendText("p");
      if (!session.waitForText(line)) return ::testing::AssertionFailure() << session.capture();
      if (lineStartingWith(session, line).find("state " + std::to_string(-mask)) != std::string::npos)
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the press was never polled\n" << session.capture();
  };

  // A left click at column 11, row 6: nothing on the press, the click on the release.
  ASSERT_TRUE(press("\x1b[<0;11;6M", 1));
  ASSERT_TRUE(expectEvent("\x1b[<0;11;6m", "-1 at 80,40 buttons 0"));
  // Movement with no button held.
  ASSERT_TRUE(expectEvent("\x1b[<35;21;4M", "-8 at 160,24 buttons 0"));
  // A right-button drag: the movement during the press is not an event, and the release
  // position is the new reference, so no movement follows the click.
  ASSERT_TRUE(press("\x1b[<2;21;4M\x1b[<34;31;4M", 2));
  ASSERT_TRUE(expectEvent("\x1b[<2;31;4m", "-2 at 240,24 buttons 0"));
  ASSERT_TRUE(expectEvent("z", "122 at 240,24 buttons 0"));
  // Broken reports give neither keys nor events; the key after them does.
  ASSERT_TRUE(expectEvent("\x1b[<0;1a;1M\x1b[<99999999;1;1Mk", "107 at 240,24 buttons 0"));
  // The right button goes down while waitKey (-1) polls, and comes up during
  // waitClick (0): the event memory is shared, so the click is waitClick's.
  ASSERT_TRUE(press("\x1b[<2;40;10M", 2));
  ASSERT_TRUE(expectEvent("c", "99"));
  ASSERT_TRUE(session.waitForText("click?"));
  session.sendBytes("\x1b[<2;40;10m");
  ASSERT_TRUE(session.waitForText("click 2")) << session.capture();
  ASSERT_TRUE(session.waitForText("Press any key..."));
  // The pause waits for a key: reporting is off again.
  EXPECT_TRUE(waitForReporting(session, "00")) << reporting(session);
  session.sendText(" ");
  EXPECT_EQ(session.waitForExit(), 2);
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
}

// A press and its release in one write reach the program in one read, as every click over
// ssh does: each is still a click, for waitKey (-1) and for waitClick alike.
TEST_F(MouseEndToEnd, APressAndReleaseReadTogetherAreAClick) {
  TmuxSession session({kProbe});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("keys only")) << session.capture();
  session.sendText("a");
  ASSERT_TRUE(session.waitForText("waiting for events"));
  ASSERT_TRUE(waitForReporting(session, "11")) << reporting(session);
  session.sendBytes("\x1b[<0;11;6M\x1b[<0;11;6m");
  ASSERT_TRUE(session.waitForText("event#1 -1 at 80,40 buttons 0")) << session.capture();
  session.sendBytes("\x1b[<2;21;4M\x1b[<2;21;4m");
  ASSERT_TRUE(session.waitForText("event#2 -2 at 160,24 buttons 0")) << session.capture();
  session.sendText("c");
  ASSERT_TRUE(session.waitForText("click?"));
  session.sendBytes("\x1b[<0;30;8M\x1b[<0;30;8m");
  ASSERT_TRUE(session.waitForText("click 1")) << session.capture();
  ASSERT_TRUE(session.waitForText("Press any key..."));
  session.sendText(" ");
  EXPECT_EQ(session.waitForExit(), 1);
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
}

TEST_F(MouseEndToEnd, EscapeDuringTheClickWaitQuitsWithStatusZero) {
  TmuxSession session({kProbe});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("keys only"));
  session.sendText("a");
  ASSERT_TRUE(session.waitForText("waiting for events"));
  session.sendText("c");
  ASSERT_TRUE(session.waitForText("click?"));
  session.sendKey("Escape");
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.capture().find("Press any key..."), std::string::npos);
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
}

// The program ends while a button is held whose release never comes (the terminal lost
// it): the end waits for the release, and Ctrl-C gets out of that wait.
TEST_F(MouseEndToEnd, CtrlCEndsTheWaitForAReleaseThatNeverComes) {
  TmuxSession session({kProbe});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("keys only"));
  session.sendText("a");
  ASSERT_TRUE(session.waitForText("waiting for events"));
  ASSERT_TRUE(waitForReporting(session, "11")) << reporting(session);
  session.sendBytes("\x1b[<0;11;6M");
  session.sendText("p");
  ASSERT_TRUE(session.waitForText("event#1 112 at 80,40 buttons 1")) << session.capture();
  session.sendText("c");
  ASSERT_TRUE(session.waitForText("click?"));
  session.sendKey("Escape");  // quits, and the quit waits for the release
  EXPECT_FALSE(session.waitForExit(std::chrono::milliseconds(300)).has_value());
  // Sent after that pause, so that the Esc stands alone and is not read as Alt-x.
  session.sendText("xyz");  // ordinary keys do not end the wait
  EXPECT_FALSE(session.waitForExit(std::chrono::milliseconds(300)).has_value());
  session.sendKey("C-c");
  EXPECT_EQ(session.waitForExit(), 0) << session.capture();
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
}

}  // namespace
}  // namespace brivel::testing

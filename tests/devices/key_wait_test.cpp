/*
 * Tests the key and mouse waits against a scripted console with a virtual clock, so that both the
 * value returned and the exact millisecond can be compared. A test queues key presses and mouse
 * states for given times, then calls a wait, which moves the clock on as it polls. Calls that may
 * end the program run inside runUntilExit, which gives the exit code, or nullopt when the call
 * simply returned. Mouse events need detectMouse first, and movement is judged against the
 * position of the previous poll, so the tests set a reference position before they expect any.
 */
#include <brivel/devices/key_wait.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <brivel/devices/mouse.h>
#include "support/scripted_console_fixture.h"
#include <brivel/frame/platform/console_platform.h>

namespace brivel {
namespace {

// Times passed to the device are points on the virtual clock, not delays, so a test that has
// already waited must add now() or a saved start to a relative time.
class KeyWaitTest : public testing::ProbeConsoleTest {
 protected:
  // A mouse that the library has detected, standing at (x, y) with no button held.
  void mouseAt(int x, int y) {
    device().attachMouse();
    device().moveMouse(x, y, 0, 0);
    detectMouse();
  }
  // A fresh mouse state, a mouse standing idle at (40, 40) from 1000 ms on, then these
  // states at times counted from then; the clock is moved there and the mouse detected.
  // The start's virtual time.
  std::int64_t detectedMouseWith(const std::vector<MouseSample>& states) {
    // Clears what an earlier case in the same test left behind, since the tables run many cases on
    // one device and the first poll of each must again be a first poll.
    testing::resetMouseState();
    device().attachMouse();
    // Lies 1000 ms ahead so that the whole script is queued before the clock reaches its first
    // state.
    std::int64_t start = now() + 1000;
    device().moveMouse(40, 40, 0, start);
    for (const MouseSample& s : states) device().moveMouse(s.x, s.y, s.buttons, start + s.atMs);
    // Brings the clock to the start, when the idle state at (40, 40) takes effect, before the
    // mouse is detected. Callers add their own offsets to the returned start.
    sleepMs(static_cast<std::int32_t>(start - now()));
    detectMouse();
    return start;
  }
  // A press of these buttons at (x, y) from pressMs, released at releaseMs.
  void click(int buttons, std::int64_t pressMs, std::int64_t releaseMs, int x = 0, int y = 0) {
    // The press also moves the pointer to (x, y), which is (0, 0) unless given. That matches
    // mouseAt(0, 0), so a default click there brings no movement with it.
    device().moveMouse(x, y, buttons, pressMs);
    device().moveMouse(x, y, 0, releaseMs);
  }
};

// An extended key becomes 256 plus its scan code: F1 is 59, so readKey gives 315, and Up gives 256
// + 72 = 328. The raw calls return the same key as two reads, first 0 and then 59. Plain keys keep
// their character code, and readKey gives 0 when nothing waits.
TEST_F(KeyWaitTest, KeysAreFoldedIntoOneCodeAndTheRawFamilySeesBytes) {
  device().pressExtended(SCAN_F1);
  device().pressKey('a');
  device().pressExtended(SCAN_UP);
  device().pressKey(27);
  EXPECT_EQ(keyPressed(), 1);
  EXPECT_EQ(readKey(), 315);
  EXPECT_EQ(readKey(), 'a');
  EXPECT_EQ(readKey(), 328);
  EXPECT_EQ(readKey(), KEY_ESCAPE);
  EXPECT_EQ(readKey(), 0);
  EXPECT_EQ(keyPressed(), 0);

  device().pressExtended(SCAN_F1);
  EXPECT_EQ(getRawKey(), 0);
  EXPECT_EQ(getRawKey(), 59);
  EXPECT_EQ(readRawKey(), 0);
  device().pressKeys("xy");
  EXPECT_EQ(rawKeyIs('y'), 0);  // 'x' read and dropped
  EXPECT_EQ(rawKeyIs('y'), 1);
  EXPECT_EQ(rawKeyIs('y'), 0);  // nothing waiting
  // Both keys arrive at 30. The wait drops 'p' and goes on to 'q' without the clock moving
  // further.
  device().pressKeys("pq", 30);
  EXPECT_EQ(waitRawKey('q'), 'q');
  EXPECT_EQ(now(), 30);
}

// A selector above 0 is a key code (65 is 'A'), 0 accepts any key, and a negative one accepts keys
// and mouse events. Each check consumes the key it looks at even when it returns 0, so a caller
// cannot get a mismatched key back afterwards.
TEST_F(KeyWaitTest, CheckKeyDropsAKeyThatIsNotTheSelectedOne) {
  device().pressKeys("BAc");
  EXPECT_EQ(checkKey(65), 0);  // "B" is gone
  EXPECT_EQ(checkKey(65), 65);
  EXPECT_EQ(checkKey(0), 'c');
  EXPECT_EQ(checkKey(0), 0);
  EXPECT_EQ(checkKey(-1), 0);  // no mouse: nothing
  EXPECT_EQ(device().keysLeft(), 0u);
}

TEST_F(KeyWaitTest, CheckKeyWithANegativeSelectorReturnsTheKeyBeforeTheMouse) {
  mouseAt(0, 0);
  // Spent on recording (0, 0) as the reference; without it the move to (8, 0) would fall on the
  // first poll and go unreported.
  EXPECT_EQ(checkKey(-1), 0);  // first poll
  device().moveMouse(8, 0, 0, 10);
  device().pressKey('k', 10);
  sleepMs(10);
  // Key and movement are both due at 10. The key is returned first and the movement stays for the
  // next check. Selector -3 acts here as -1 does: the number does not pick out a button.
  EXPECT_EQ(checkKey(-3), 'k');
  EXPECT_EQ(checkKey(-3), MOUSE_MOVED);
  EXPECT_EQ(checkKey(-3), 0);
}

TEST_F(KeyWaitTest, QuitIfKeyQuitsOnTheSelectedKeyAndReturnsOthers) {
  device().pressKey('B');
  // Unlike checkKey, a key other than the selected one is handed back: 'B' comes out as 66 and the
  // program goes on, hence nullopt.
  EXPECT_EQ(runUntilExit([] { EXPECT_EQ(quitIfKey(65), 66); }), std::nullopt);
  EXPECT_EQ(quitIfKey(65), 0);
  device().pressKey('A');
  EXPECT_EQ(runUntilExit([] { quitIfKey(65); }), 0);

  EXPECT_EQ(quitIfKey(), 0);
  EXPECT_EQ(quitIfKey(-1), 0);
  device().pressExtended(SCAN_LEFT);
  EXPECT_EQ(runUntilExit([] { quitIfKey(); }), 0);
  EXPECT_EQ(device().keysLeft(), 0u);  // left for the finish, which drops it
}

TEST_F(KeyWaitTest, QuitIfKeyWithANegativeSelectorQuitsOnAMouseEvent) {
  mouseAt(16, 16);
  EXPECT_EQ(quitIfKey(-1), 0);  // the first poll never reports movement
  device().moveMouse(24, 16, 0, 5);
  sleepMs(5);
  EXPECT_EQ(runUntilExit([] { quitIfKey(-1); }), 0);
}

// When a key is pressed during waitKeyFor (0, ms): what it returns and when.
struct TimedCase {
  // With 120 the remainder of 50 is 20, so the checks fall at 20, 70 and 120. A key at 21 has just
  // missed the first and is returned at 70. A multiple of 50 has no remainder: 100 with a key at 1
  // ends at 50.
  std::int32_t ms;
  std::int64_t keyAt;  // -1: no key
  std::int16_t result;
  // Counted from the start of the wait, like keyAt. It is the time of the check that found the
  // key, not of the press.
  std::int64_t endsAt;
};

TEST_F(KeyWaitTest, WaitKeyForChecksAfterTheRemainderThenEveryFiftyMilliseconds) {
  const std::vector<TimedCase> cases = {
      {120, 0, 'k', 20},   {120, 20, 'k', 20}, {120, 21, 'k', 70}, {120, 70, 'k', 70},
      {120, 101, 'k', 120}, {120, 121, 0, 120}, {120, -1, 0, 120},  {40, 39, 'k', 40},
      {40, -1, 0, 40},     {100, 1, 'k', 50},  {0, 0, 'k', 0},     {0, -1, 0, 0},
      {-70, 0, 'k', 0},    {-70, -1, 0, 0},
      // Times beyond 16 bits are honoured in full.
      {40000, -1, 0, 40000}, {40000, 39951, 'k', 40000}, {40000, 20001, 'k', 20050},
      {32768, -1, 0, 32768}, {70001, -1, 0, 70001},      {-40000, -1, 0, 0},
  };
  for (const TimedCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ms << " ms, key at " << c.keyAt);
    std::int64_t start = now();
    if (c.keyAt >= 0) device().pressKey('k', start + c.keyAt);
    EXPECT_EQ(waitKeyFor(0, c.ms), c.result);
    EXPECT_EQ(now() - start, c.endsAt);
    // A key can be due after its case has ended, as with the press at 121 in a wait of 120. The
    // pause lets it arrive so that discardKeys removes it before the next case.
    sleepMs(1000);
    discardKeys();
  }
}

TEST_F(KeyWaitTest, WaitKeyForWithAKeySelectorDropsOtherKeys) {
  // The checks fall at 20, 70 and 120: the first drops 'B', the second finds nothing, the third
  // returns 'A' although it was pressed at 80.
  device().pressKey('B', 0);
  device().pressKey('A', 80);
  EXPECT_EQ(waitKeyFor(65, 120), 65);
  EXPECT_EQ(now(), 120);
  // This wait starts at 120 and checks at 140, 190 and 240, so 'B' is dropped by the last check
  // and the result is 0.
  device().pressKey('B', 230);
  EXPECT_EQ(waitKeyFor(65, 120), 0);
  EXPECT_EQ(now(), 240);
  EXPECT_EQ(device().keysLeft(), 0u);
}

TEST_F(KeyWaitTest, WaitKeyForPollsTheMouseAtEachCheckWithReportingOn) {
  mouseAt(0, 0);
  EXPECT_EQ(waitKeyFor(-1, 120), 0);
  EXPECT_EQ(device().statusTimes(), (std::vector<std::int64_t>{20, 70, 120}));
  for (const testing::MouseCallRecord& call : device().calls) {
    // Function 3 reads the mouse status. Reporting must be on at each such read, while the check
    // after the loop expects it off once the wait is over.
    if (call.in.ax == 3) {
      EXPECT_TRUE(call.reporting);
    }
  }
  EXPECT_FALSE(device().mouseTracking());

  device().moveMouse(8, 8, 0, 160);
  device().pressKey('m', 300);
  EXPECT_EQ(waitKeyFor(-1, 120), MOUSE_MOVED);  // checks at 140, 190
  EXPECT_EQ(now(), 190);
  EXPECT_EQ(waitKeyFor(-1, 200), 'm');  // the key is looked at before the mouse
}

// The order is the reverse of waitKeyFor: 120 ms gives checks at 0, 50 and 100, then 20 ms of
// waiting with no check. A key at 100 quits at 100, but one at 101 stays in the queue and the call
// returns at 120.
TEST_F(KeyWaitTest, DelayOrQuitChecksFromTheStartAndWaitsTheRemainderLast) {
  struct Case {
    std::int16_t key;
    std::int32_t ms;
    std::int64_t keyAt;
    // The expected exit code, or nullopt when the delay runs out and the call returns.
    std::optional<int> exit;
    std::int64_t endsAt;
    // Tells a late key that was left unread (1) from one that was consumed (0).
    std::size_t keysLeft;
  };
  const std::vector<Case> cases = {
      {0, 120, 0, 0, 0, 0},          {0, 120, 1, 0, 50, 0},
      {0, 120, 100, 0, 100, 0},      {0, 120, 101, std::nullopt, 120, 1},  // too late: not read
      {0, 120, -1, std::nullopt, 120, 0}, {0, 0, 0, 0, 0, 0},
      {0, -5, -1, std::nullopt, 0, 0},    {-1, 120, 60, 0, 100, 0},
      {-1, 120, 110, std::nullopt, 120, 1},
      // A time of -50 ms or less still looks once, without waiting.
      {0, -50, 0, 0, 0, 0},               {0, -120, 0, 0, 0, 0},
      {-1, -32768, 0, 0, 0, 0},           {0, -120, -1, std::nullopt, 0, 0},
      // Times beyond 16 bits are honoured in full.
      {0, 40000, -1, std::nullopt, 40000, 0}, {0, 40000, 39951, 0, 40000, 0},
      {0, 40010, 40001, std::nullopt, 40010, 1},
      {0, 40000, 20001, 0, 20050, 0},         {0, 70001, -1, std::nullopt, 70001, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << ", " << c.ms << " ms, key at " << c.keyAt);
    std::int64_t start = now();
    if (c.keyAt >= 0) device().pressKey('k', start + c.keyAt);
    // The comparison with 0 is reached only when the delay returns; a quit leaves the lambda
    // before it.
    std::optional<int> exit = runUntilExit([&] { EXPECT_EQ(delayOrQuit(c.key, c.ms), 0); });
    EXPECT_EQ(exit, c.exit);
    EXPECT_EQ(now() - start, c.endsAt);
    EXPECT_EQ(device().keysLeft(), c.keysLeft);
    sleepMs(1000);
    discardKeys();
  }
}

TEST_F(KeyWaitTest, DelayOrQuitWithAKeyReturnsTheKeyOfTheLastCheck) {
  device().pressKey('B', 10);   // dropped at the check at 50
  device().pressKey('C', 100);  // read at the last check, returned
  EXPECT_EQ(delayOrQuit(65, 120), 'C');
  EXPECT_EQ(now(), 120);
  device().pressKey('D', 120);
  EXPECT_EQ(delayOrQuit(65, -100), 'D');  // looked once, at once
  EXPECT_EQ(now(), 120);
  // The delay starts at 120, so its checks come at 120 and 170, and the press at 160 quits at 170.
  device().pressKey('A', 160);
  EXPECT_EQ(runUntilExit([] { delayOrQuit(65, 120); }), 0);
  EXPECT_EQ(now(), 170);
}

TEST_F(KeyWaitTest, DelayOrQuitPollsTheMouseAtTheChecks) {
  mouseAt(0, 0);
  EXPECT_EQ(delayOrQuit(-2, 120), 0);
  EXPECT_EQ(device().statusTimes(), (std::vector<std::int64_t>{0, 50, 100}));
  EXPECT_EQ(now(), 120);
  click(1, 130, 140);  // pressed and released between two checks: not seen
  click(1, 200, 260);
  // The release at 260 is acted on only at the next check, so the quit comes at 270.
  EXPECT_EQ(runUntilExit([] { delayOrQuit(-1, 1000); }), 0);
  EXPECT_EQ(now(), 270);  // checks at 120, 170, 220 (held), 270 (released)
}

// Mouse states at virtual times and what mouseEvent returns when polled at given times.
struct Poll {
  std::int64_t atMs;
  std::int16_t event;
};

// A click is reported on release as minus the button mask, so masks 1 to 7 give -1 to -7 and -8 is
// free for movement. Movement counts only with no button held.
TEST_F(KeyWaitTest, MouseEventTurnsPolledStatesIntoClicksAndMovements) {
  struct Case {
    const char* name;
    std::vector<MouseSample> states;
    std::vector<Poll> polls;
  };
  // In the changing-mask case the polls at 10, 20 and 30 see masks 1, 3 and 2, and the release at
  // 40 gives -2, the last one held. In the movement case two moves, at 12 and 20, lie between the
  // polls at 11 and 20 and yield a single -8.
  const std::vector<Case> cases = {
      {"left click without movement",
       {{10, 40, 40, 1}, {20, 40, 40, 0}},
       {{0, 0}, {10, 0}, {15, 0}, {20, -1}, {30, 0}}},
      {"movement during a press is never reported",
       {{10, 40, 40, 1}, {15, 64, 48, 1}, {20, 64, 48, 0}},
       {{0, 0}, {10, 0}, {15, 0}, {20, -1}, {30, 0}}},
      {"the first poll never reports movement", {{0, 80, 80, 0}}, {{5, 0}, {6, 0}}},
      {"one movement per poll at a new position",
       {{10, 48, 40, 0}, {12, 56, 40, 0}, {20, 40, 40, 0}},
       {{0, 0}, {10, -8}, {11, 0}, {20, -8}, {30, 0}}},
      {"the click has the mask of the last poll with a button held",
       {{10, 40, 40, 1}, {20, 40, 40, 3}, {30, 40, 40, 2}, {40, 40, 40, 0}},
       {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, -2}}},
      {"middle and left", {{10, 40, 40, 5}, {20, 40, 40, 0}}, {{0, 0}, {10, 0}, {20, -5}}},
      {"a press and release between two polls: held at the next, the click after it",
       {{10, 40, 40, 1}, {12, 40, 40, 0}},
       {{0, 0}, {20, 0}, {21, -1}, {30, 0}}},
      {"two clicks between two polls are one", {{10, 40, 40, 2}, {11, 40, 40, 0}, {12, 40, 40, 2}, {13, 40, 40, 0}},
       {{0, 0}, {20, 0}, {21, -2}, {30, 0}}},
      {"the release position is the new reference",
       {{10, 40, 40, 1}, {20, 72, 40, 0}, {30, 72, 40, 0}},
       {{0, 0}, {10, 0}, {20, -1}, {30, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int64_t start = detectedMouseWith(c.states);
    for (const Poll& poll : c.polls) {
      // Sleeps only for what is left until the poll's time, so the polls of a case must be listed
      // in ascending order.
      sleepMs(static_cast<std::int32_t>(start + poll.atMs - now()));
      EXPECT_EQ(mouseEvent(), poll.event) << "at " << poll.atMs;
    }
  }
}

TEST_F(KeyWaitTest, WithoutAMouseTheEventIsAlwaysNothing) {
  device().attachMouse();
  device().moveMouse(8, 8, 1, 0);  // a driver exists but was never detected
  EXPECT_EQ(mouseEvent(), 0);
  device().moveMouse(16, 8, 0, 10);
  sleepMs(10);
  EXPECT_EQ(mouseEvent(), 0);
}

// Detection alone leaves reporting off; a direct mouseEvent call switches it on and leaves it on.
// A wait that follows must not switch it off when it ends.
TEST_F(KeyWaitTest, MouseEventOutsideAWaitKeepsReportingOn) {
  mouseAt(0, 0);
  EXPECT_FALSE(device().mouseTracking());
  mouseEvent();
  EXPECT_TRUE(device().mouseTracking());
  EXPECT_EQ(waitKeyFor(-1, 100), 0);
  EXPECT_TRUE(device().mouseTracking());  // the wait gave back only its own request
}

TEST_F(KeyWaitTest, WaitKeyBlocksUntilTheSelectedKey) {
  device().pressKeys("xyz", 100);
  device().pressKey('A', 300);
  EXPECT_EQ(waitKey(65), 65);
  EXPECT_EQ(now(), 300);
  EXPECT_EQ(device().keysLeft(), 0u);
  // Right has scan code 77, so the expected code is 256 + 77 = 333.
  device().pressExtended(SCAN_RIGHT, 500);
  EXPECT_EQ(waitKey(), 333);
  EXPECT_EQ(now(), 500);
  EXPECT_EQ(device().calls.size(), 0u);  // keys only: the mouse is never asked
  EXPECT_FALSE(device().mouseTracking());
}

TEST_F(KeyWaitTest, WaitKeyWithANegativeSelectorTakesMouseEventsToo) {
  mouseAt(0, 0);
  device().moveMouse(8, 0, 0, 250);
  device().pressKey('k', 400);
  EXPECT_EQ(waitKey(-1), MOUSE_MOVED);
  EXPECT_EQ(now(), 250);
  // The press at (0, 0) also moves the pointer back from (8, 0). That shift happens under a held
  // button and the release sets the new reference, so the next wait returns 'k' and no movement.
  click(2, 300, 350);
  EXPECT_EQ(waitKey(-1), -2);
  EXPECT_EQ(now(), 350);
  EXPECT_EQ(waitKey(-1), 'k');
  for (const testing::MouseCallRecord& call : device().calls) {
    if (call.in.ax == 3) {
      EXPECT_TRUE(call.reporting);
    }
  }
  EXPECT_FALSE(device().mouseTracking());
}

// Detection, not the presence of a driver, decides whether mouse events count. The queued movement
// and click are passed over and the key at 90 ends the wait.
TEST_F(KeyWaitTest, WithoutADetectedMouseANegativeSelectorWaitsForKeysOnly) {
  device().attachMouse();  // a driver that the program never detected
  device().moveMouse(8, 8, 0, 20);
  device().moveMouse(8, 8, 1, 30);
  device().moveMouse(8, 8, 0, 40);
  device().pressKey('q', 90);
  EXPECT_EQ(waitKey(-5), 'q');
  EXPECT_EQ(now(), 90);
  EXPECT_EQ(checkKey(-1), 0);
  EXPECT_EQ(mouseEvent(), 0);
  // Reports would only ever read as zeros: the terminal is never asked for them.
  EXPECT_EQ(device().trackingSwitchedOn, 0);
}

TEST_F(KeyWaitTest, WaitKeyThenQuitEndsTheProgramOnTheSelectedKeyOrEvent) {
  // 'B' and 'C' are dropped at 10 and the wait goes on until 'A' at 70. With no argument, any key
  // quits.
  device().pressKeys("BC", 10);
  device().pressKey('A', 70);
  EXPECT_EQ(runUntilExit([] { waitKeyThenQuit(65); }), 0);
  EXPECT_EQ(now(), 70);

  device().pressKey('z', 120);
  EXPECT_EQ(runUntilExit([] { waitKeyThenQuit(); }), 0);
  EXPECT_EQ(now(), 120);
  EXPECT_EQ(device().keysLeft(), 0u);

  mouseAt(0, 0);
  click(1, 200, 260);
  std::int16_t anything = -1;
  EXPECT_EQ(runUntilExit([&] { waitKeyThenQuit(anything); }), 0);
  EXPECT_EQ(now(), 260);
  EXPECT_FALSE(device().mouseTracking());
}

// waitClick (button) given the mouse script; what it returns and when.
TEST_F(KeyWaitTest, WaitClickEndsAsItsTableSays) {
  struct Case {
    std::int16_t button;
    std::vector<MouseSample> states;  // from 1000 ms after the start, at (40, 40) idle
    std::int16_t result;
    std::int64_t endsAt;
  };
  // In the row for 3, mask 7 does not match. The next press shows 3 and then 1 before the release
  // at 40, and still counts as 3, so the buttons need not come up together.
  const std::vector<Case> cases = {
      {0, {{10, 40, 40, 2}, {20, 40, 40, 0}}, 2, 20},
      {0, {{10, 40, 40, 1}, {10, 40, 40, 0}}, 1, 10},  // press and release together
      {2, {{10, 40, 40, 1}, {10, 40, 40, 0}, {30, 40, 40, 2}, {30, 40, 40, 0}}, 2, 30},
      {0, {{10, 40, 40, 1}, {15, 40, 40, 3}, {20, 40, 40, 0}}, 3, 20},
      {0, {{10, 40, 40, 4}, {20, 40, 40, 0}, {30, 40, 40, 1}, {40, 40, 40, 0}}, 1, 40},
      {0, {{10, 48, 40, 0}, {30, 48, 40, 1}, {40, 48, 40, 0}}, 1, 40},
      {1, {{10, 40, 40, 2}, {20, 40, 40, 0}, {25, 80, 40, 0}, {30, 80, 40, 1}, {40, 80, 40, 0}},
       1, 40},
      {2, {{10, 40, 40, 1}, {20, 40, 40, 0}, {30, 40, 40, 2}, {40, 40, 40, 0}}, 2, 40},
      {3, {{10, 40, 40, 7}, {20, 40, 40, 0}, {30, 40, 40, 3}, {35, 40, 40, 1}, {40, 40, 40, 0}},
       3, 40},
      {4, {{10, 40, 40, 4}, {20, 40, 40, 0}}, 4, 20},
      {4, {{10, 40, 40, 1}, {20, 40, 40, 0}, {30, 56, 40, 0}}, 0, 30},
      {7, {{10, 40, 40, 7}, {20, 40, 40, 0}}, 7, 20},
      {8, {{10, 40, 40, 7}, {20, 40, 40, 0}, {30, 48, 40, 0}}, 0, 30},  // one cell to the right
      {-1, {{10, 40, 40, 1}, {20, 40, 40, 0}, {30, 40, 48, 0}}, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "waitClick(" << c.button << ") ending at " << c.endsAt);
    std::int64_t start = detectedMouseWith(c.states);
    // The first poll reports no movement, so it is used up here at (40, 40); a later shift to (56,
    // 40) is then seen as one.
    mouseEvent();  // the reference position
    EXPECT_EQ(waitClick(c.button), c.result);
    EXPECT_EQ(now() - start, c.endsAt);
  }
}

TEST_F(KeyWaitTest, WaitClickOnBothButtonsLeavesTheEventMemoryAlone) {
  mouseAt(0, 0);
  // Mask 3 is left (1) plus right (2). waitClick returns it as 3, where mouseEvent would give -3.
  click(3, 10, 20);
  EXPECT_EQ(waitClick(3), 3);
  EXPECT_EQ(mouseEventState, 0);
}

TEST_F(KeyWaitTest, WaitClickDropsKeysAndQuitsOnEscape) {
  mouseAt(0, 0);
  device().pressKeys("ab", 5);
  // Folded, this key is 256 + 27 = 283, which differs from the plain 27 that quits.
  device().pressExtended(27, 6);  // an extended key never equals Esc
  click(1, 10, 20);
  EXPECT_EQ(waitClick(1), 1);
  EXPECT_EQ(device().keysLeft(), 0u);
  // Esc at 100 comes before the next click at 200, so the program ends with 0 at 100 and the click
  // is not waited for.
  device().pressKey(27, 100);
  click(1, 200, 210);
  EXPECT_EQ(runUntilExit([] { waitClick(); }), 0);
  EXPECT_EQ(now(), 100);
  EXPECT_FALSE(device().mouseTracking());
}

TEST_F(KeyWaitTest, WaitClickWithoutAMouseEndsOnlyThroughEscape) {
  device().pressKey(27, 5000);
  EXPECT_EQ(runUntilExit([] { waitClick(3); }), 0);
  EXPECT_EQ(now(), 5000);
  device().pressKey(' ', 6000);
  // The space is dropped and the script holds nothing more, so the device throws instead of
  // letting the test hang.
  EXPECT_THROW(waitClick(1), ScriptExhausted);  // nothing else could ever end it
}

}  // namespace
}  // namespace brivel

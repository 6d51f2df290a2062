// The named keys of the test kit beyond the plain ones: F11, F12, and the Shift, Ctrl and
// Alt forms of the function keys and the arrows, each read by the program as the code the
// library's own key names give it.
#include <brivel/testing.h>

#include <gtest/gtest.h>

#include <brivel.h>

#include <string>

namespace {

using brivel::testing::Key;
using brivel::testing::Session;

// A key to press and the number waitKey must return for it: the extended key offset plus the key's
// scan code.
struct NamedKey {
  Key key;
  int code;
};

// The Shift forms of the arrows expect the plain SCAN_UP, SCAN_DOWN, SCAN_LEFT and SCAN_RIGHT, so
// by this code a program cannot tell a shifted arrow by a scan code of its own. The Ctrl and Alt
// arrows, and the function keys under each of the three modifiers, have separate constants. A new
// row needs only the key and its code; the test below walks the whole table.
const NamedKey kNamedKeys[] = {
    {Key::F11, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_F11},
    {Key::F12, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_F12},
    {Key::ShiftF1, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_SHIFT_F1},
    {Key::ShiftF2, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_SHIFT_F2},
    {Key::ShiftF3, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_SHIFT_F3},
    {Key::ShiftF4, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_SHIFT_F4},
    {Key::ShiftF5, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_SHIFT_F5},
    {Key::ShiftF6, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_SHIFT_F6},
    {Key::ShiftF7, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_SHIFT_F7},
    {Key::ShiftF8, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_SHIFT_F8},
    {Key::ShiftF9, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_SHIFT_F9},
    {Key::ShiftF10, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_SHIFT_F10},
    {Key::ShiftF11, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_SHIFT_F11},
    {Key::ShiftF12, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_SHIFT_F12},
    {Key::CtrlF1, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_F1},
    {Key::CtrlF2, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_F2},
    {Key::CtrlF3, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_F3},
    {Key::CtrlF4, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_F4},
    {Key::CtrlF5, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_F5},
    {Key::CtrlF6, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_F6},
    {Key::CtrlF7, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_F7},
    {Key::CtrlF8, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_F8},
    {Key::CtrlF9, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_F9},
    {Key::CtrlF10, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_F10},
    {Key::CtrlF11, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_F11},
    {Key::CtrlF12, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_F12},
    {Key::AltF1, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_F1},
    {Key::AltF2, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_F2},
    {Key::AltF3, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_F3},
    {Key::AltF4, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_F4},
    {Key::AltF5, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_F5},
    {Key::AltF6, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_F6},
    {Key::AltF7, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_F7},
    {Key::AltF8, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_F8},
    {Key::AltF9, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_F9},
    {Key::AltF10, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_F10},
    {Key::AltF11, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_F11},
    {Key::AltF12, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_F12},
    {Key::ShiftUp, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_UP},
    {Key::ShiftDown, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_DOWN},
    {Key::ShiftLeft, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_LEFT},
    {Key::ShiftRight, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_RIGHT},
    {Key::CtrlUp, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_UP},
    {Key::CtrlDown, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_DOWN},
    {Key::CtrlLeft, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_LEFT},
    {Key::CtrlRight, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_CTRL_RIGHT},
    {Key::AltUp, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_UP},
    {Key::AltDown, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_DOWN},
    {Key::AltLeft, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_LEFT},
    {Key::AltRight, brivel::EXTENDED_KEY_OFFSET + brivel::SCAN_ALT_RIGHT},
};

// Each row runs in a fresh session, so a key left unread by one row cannot be taken for the key of
// the next. The trace names the expected code, because the same expectations run for every row and
// a failure would not tell which one it was.
TEST(SessionNamedKeys, EachModifiedKeyReachesTheProgramWithItsPcCode) {
  for (const NamedKey& named : kNamedKeys) {
    SCOPED_TRACE("key code " + std::to_string(named.code));
    Session session;
    session.press(named.key);
    // Starts at 0, which no row expects, so a run that stops before waitKey returns fails the
    // comparison below.
    int code = 0;
    session.run([&code] { code = brivel::waitKey(); });
    EXPECT_EQ(code, named.code);
    // One call of waitKey must take the whole key press, with nothing of it left in the script.
    EXPECT_EQ(session.keysLeft(), 0u);
  }
}

// getRawKey hands out an extended key in two calls, first a 0 and then the bare scan code without
// the offset. Two keys therefore need four reads, and the order of the bytes shows that the second
// key starts only after both bytes of the first.
TEST(SessionNamedKeys, TheRawReaderGetsAModifiedKeyAsTwoBytes) {
  Session session;
  session.press(Key::AltF12).press(Key::CtrlLeft);
  std::string bytes;
  session.run([&bytes] {
    // A fifth read would ask for a key that the script does not hold.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(brivel::getRawKey());
  });
  // The string is built from a list of characters because it holds zero bytes: a constructor
  // taking a C string would stop at the first one and compare nothing. Both sides cast to char, so
  // a scan code above 127 still compares equal where char is signed.
  EXPECT_EQ(bytes, std::string({'\0', static_cast<char>(brivel::SCAN_ALT_F12), '\0',
                                static_cast<char>(brivel::SCAN_CTRL_LEFT)}));
}

}  // namespace

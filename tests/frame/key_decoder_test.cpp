/*
 * Checks how terminal input bytes become PC key codes, mouse reports and cursor reports. Bytes go
 * in through feed with an arrival time, expire settles a sequence that has waited too long, and
 * the take calls then empty separate results for keys, mouse and cursor. The tests pass all times
 * in themselves, so the boundary of the Esc timeout is tested without waiting. Tables cover single
 * sequences first; later tests cover splits and stalls, and the last ones compare random streams
 * and check rules that must hold even for garbage.
 */
#include "frame/platform/terminal/key_decoder.h"
#include <brivel/frame/platform/key_codes.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace brivel {
namespace {

// Empties the key queue. A negative value means that no key is left, while 0 is a real value, the
// first half of an extended key, so the loop must test for >= 0 and not for > 0.
std::vector<int> keysOf(KeyDecoder& decoder) {
  std::vector<int> keys;
  for (int key = decoder.takeKey(); key >= 0; key = decoder.takeKey()) keys.push_back(key);
  return keys;
}

// Feeds the bytes at once, then lets any pending sequence time out.
std::vector<int> decode(const std::string& bytes) {
  // A new decoder for each call keeps an unfinished sequence of one case from leaking into the
  // next.
  KeyDecoder decoder;
  decoder.feed(bytes, 1000);
  // Without this step a lone Esc would stay pending, since more bytes could still make it a
  // sequence. The time is exactly the first moment at which the timeout counts as over.
  decoder.expire(1000 + KeyDecoder::kEscapeTimeoutMs);
  return keysOf(decoder);
}

// One row of a decoding table; the name is printed when the row fails. The bytes are a std::string
// because a NUL is valid input (Ctrl-Space) and needs an explicit length.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

TEST(KeyDecoder, KeysAsThePcGivesThem) {
  // A plain key is one number, an extended key is 0 followed by its scan code, so Left is the two
  // entries 0 and 75. Several terminals' spellings of one key must give the same pair: Home
  // arrives here in four forms and is 0, 71 each time.
  const std::vector<Case> cases = {
      {"letters", "aZ9 ~", {'a', 'Z', '9', ' ', '~'}},
      {"enter", "\r", {13}},
      {"line feed is ctrl-enter", "\n", {10}},
      {"backspace (DEL)", "\x7f", {8}},
      {"ctrl-h", "\x08", {8}},
      {"ctrl-c", "\x03", {3}},
      {"tab", "\t", {9}},
      {"ctrl-space gives a pair", std::string("\0", 1), {0, 3}},
      {"left", "\x1b[D", {0, 75}},
      {"right", "\x1b[C", {0, 77}},
      {"up", "\x1b[A", {0, 72}},
      {"down", "\x1b[B", {0, 80}},
      {"home csi", "\x1b[H", {0, 71}},
      {"end csi", "\x1b[F", {0, 79}},
      {"home tilde", "\x1b[1~", {0, 71}},
      {"end tilde", "\x1b[4~", {0, 79}},
      {"home rxvt", "\x1b[7~", {0, 71}},
      {"end rxvt", "\x1b[8~", {0, 79}},
      {"ins", "\x1b[2~", {0, 82}},
      {"del", "\x1b[3~", {0, 83}},
      {"pgup", "\x1b[5~", {0, 73}},
      {"pgdn", "\x1b[6~", {0, 81}},
      {"left ss3", "\x1bOD", {0, 75}},
      {"right ss3", "\x1bOC", {0, 77}},
      {"up ss3", "\x1bOA", {0, 72}},
      {"down ss3", "\x1bOB", {0, 80}},
      {"home ss3", "\x1bOH", {0, 71}},
      {"end ss3", "\x1bOF", {0, 79}},
      {"f1 ss3", "\x1bOP", {0, 59}},
      {"f2 ss3", "\x1bOQ", {0, 60}},
      {"f3 ss3", "\x1bOR", {0, 61}},
      {"f4 ss3", "\x1bOS", {0, 62}},
      {"f1 tilde", "\x1b[11~", {0, 59}},
      {"f4 tilde", "\x1b[14~", {0, 62}},
      {"f5", "\x1b[15~", {0, 63}},
      {"f6", "\x1b[17~", {0, 64}},
      {"f7", "\x1b[18~", {0, 65}},
      {"f8", "\x1b[19~", {0, 66}},
      {"f9", "\x1b[20~", {0, 67}},
      {"f10", "\x1b[21~", {0, 68}},
      {"f11", "\x1b[23~", {0, 133}},
      {"f12", "\x1b[24~", {0, 134}},
      {"linux console f1", "\x1b[[A", {0, 59}},
      {"linux console f5", "\x1b[[E", {0, 63}},
      {"shift-tab", "\x1b[Z", {0, 15}},
      {"keypad enter", "\x1bOM", {13}},
      {"two extended keys in a row", "\x1b[D\x1b[C", {0, 75, 0, 77}},
      {"keys around a sequence", "a\x1b[Db", {'a', 0, 75, 'b'}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, ModifiersGiveThePcCodes) {
  // The modifier number is 1 plus a sum of bits: 1 for Shift, 2 for Alt, 4 for Ctrl, 8 for Meta.
  // So 5 is Ctrl, and 7 is 1 + 2 + 4, Alt with Ctrl, where Alt wins and Left gives 155. Shift
  // alone leaves an arrow as it is, but moves F1 from 59 to 84.
  const std::vector<Case> cases = {
      {"shift-left is left", "\x1b[1;2D", {0, 75}},
      {"ctrl-left", "\x1b[1;5D", {0, 115}},
      {"ctrl-right", "\x1b[1;5C", {0, 116}},
      {"ctrl-up", "\x1b[1;5A", {0, 141}},
      {"ctrl-down", "\x1b[1;5B", {0, 145}},
      {"alt-left", "\x1b[1;3D", {0, 155}},
      {"alt beats ctrl", "\x1b[1;7D", {0, 155}},
      {"meta counts as alt", "\x1b[1;9C", {0, 157}},
      {"ctrl-home", "\x1b[1;5H", {0, 119}},
      {"ctrl-end", "\x1b[1;5F", {0, 117}},
      {"ctrl-pgup", "\x1b[5;5~", {0, 132}},
      {"ctrl-pgdn", "\x1b[6;5~", {0, 118}},
      {"ctrl-del", "\x1b[3;5~", {0, 147}},
      {"alt-ins", "\x1b[2;3~", {0, 162}},
      {"shift-f1", "\x1b[1;2P", {0, 84}},
      {"ctrl-f1 ss3 form", "\x1bO5P", {0, 94}},
      {"alt-f4", "\x1b[1;3S", {0, 107}},
      {"shift-f3 when no report is expected", "\x1b[1;2R", {0, 86}},
      {"shift-f5", "\x1b[15;2~", {0, 88}},
      {"ctrl-f10", "\x1b[21;5~", {0, 103}},
      {"shift-f11", "\x1b[23;2~", {0, 135}},
      {"ctrl-f12", "\x1b[24;5~", {0, 138}},
      {"alt-f12", "\x1b[24;3~", {0, 140}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

// The public names stand for what the decoder gives: each key in each of its forms.
TEST(KeyDecoder, NamedScanCodesAreTheDecodedOnes) {
  // The tables above hold the codes as plain numbers; this one holds the constants that programs
  // compare with, so a changed constant fails here even if the decoder stays the same.
  const std::vector<Case> cases = {
      {"up", "\x1b[A", {0, SCAN_UP}},
      {"ctrl-down", "\x1b[1;5B", {0, SCAN_CTRL_DOWN}},
      {"alt-right", "\x1b[1;3C", {0, SCAN_ALT_RIGHT}},
      {"shift-left", "\x1b[1;2D", {0, SCAN_LEFT}},
      {"ctrl-home", "\x1b[1;5H", {0, SCAN_CTRL_HOME}},
      {"alt-end", "\x1b[1;3F", {0, SCAN_ALT_END}},
      {"ins", "\x1b[2~", {0, SCAN_INS}},
      {"ctrl-del", "\x1b[3;5~", {0, SCAN_CTRL_DEL}},
      {"alt-pgup", "\x1b[5;3~", {0, SCAN_ALT_PGUP}},
      {"ctrl-pgdn", "\x1b[6;5~", {0, SCAN_CTRL_PGDN}},
      {"f1", "\x1bOP", {0, SCAN_F1}},
      {"shift-f5", "\x1b[15;2~", {0, SCAN_SHIFT_F5}},
      {"ctrl-f10", "\x1b[21;5~", {0, SCAN_CTRL_F10}},
      {"alt-f11", "\x1b[23;3~", {0, SCAN_ALT_F11}},
      {"shift-f12", "\x1b[24;2~", {0, SCAN_SHIFT_F12}},
      {"shift-tab", "\x1b[Z", {0, SCAN_SHIFT_TAB}},
      {"enter", "\r", {KEY_ENTER}},
      {"backspace", "\x7f", {KEY_BACKSPACE}},
      {"ctrl-c", "\x03", {KEY_CTRL_C}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, EscapeAloneAndUnknownSequences) {
  // Esc directly before a key is read as Alt if that key has an Alt code; otherwise both keys are
  // given, as with Esc and ';'. An unknown or damaged sequence is dropped as a whole, so that its
  // tail is not taken for typing: after the over-long one only 'x' is left. Ctrl-C is the
  // exception and gets through from inside a sequence. Literals such as "\x1b" "1" are split
  // because a hex escape would otherwise swallow the digit.
  const std::vector<Case> cases = {
      {"lone esc", "\x1b", {27}},
      {"esc twice", "\x1b\x1b", {27, 27}},
      {"alt-x", "\x1bx", {0, 45}},
      {"alt-shift-q", "\x1bQ", {0, 16}},
      {"alt-m", "\x1bm", {0, 50}},
      {"alt-1", "\x1b" "1", {0, 120}},
      {"alt-0", "\x1b" "0", {0, 129}},
      {"alt-minus and alt-equals", "\x1b-\x1b=", {0, 130, 0, 131}},
      {"alt-backspace", "\x1b\x7f", {0, 14}},
      {"alt-enter", "\x1b\r", {0, 28}},
      {"esc then a key with no alt code", "\x1b;", {27, ';'}},
      {"esc then ctrl-c", "\x1b\x03", {27, 3}},
      {"unknown final dropped", "\x1b[5z", {}},
      {"unknown tilde number dropped", "\x1b[99~", {}},
      {"bracketed paste marks dropped", "\x1b[200~hi\x1b[201~", {'h', 'i'}},
      {"focus reports dropped", "\x1b[I\x1b[O", {}},
      {"device attributes dropped", "\x1b[?1;2c", {}},
      {"sub-parameters dropped", "\x1b[1:5D", {}},
      {"too many parameters dropped", "\x1b[1;5;7D", {}},
      {"over-long sequence dropped whole", "\x1b[" + std::string(100, '1') + "~x", {'x'}},
      {"truncated csi times out silently", "\x1b[1;5", {}},
      {"truncated ss3 times out silently", "\x1bO", {}},
      {"ctrl-c inside a sequence still counts", "\x1b[1;\x03", {3}},
      {"esc inside a sequence starts a new one", "\x1b[1\x1b[D", {0, 75}},
      {"unknown ss3 dropped", "\x1bOx", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, Utf8BecomesCp437OrIsDropped) {
  // Input is decoded to a code point and then looked up in code page 437: C3 A9 is U+00E9 and
  // gives 130, E2 94 94 is U+2514 and gives 192. Overlong forms must not give the character they
  // hide: C0 AF would be a slash and is dropped. A broken lead byte does not take the ASCII byte
  // after it along, so 'a' survives after C3.
  const std::vector<Case> cases = {
      {"e acute", "\xc3\xa9", {130}},
      {"box corner", "\xe2\x94\x94", {192}},
      {"box line", "\xe2\x94\x80", {196}},
      {"pound sign", "\xc2\xa3", {156}},
      {"no-break space", "\xc2\xa0", {255}},
      {"greek small beta is sharp s", "\xc3\x9f", {225}},
      {"not in cp437 (euro)", "\xe2\x82\xac", {}},
      {"not in cp437 (emoji)", "\xf0\x9f\x98\x80", {}},
      {"stray continuation", "\x80" "a", {'a'}},
      {"overlong slash", "\xc0\xaf" "b", {'b'}},
      {"overlong 3-byte", "\xe0\x80\xaf", {}},
      {"surrogate", "\xed\xa0\x80", {}},
      {"beyond unicode", "\xf4\x90\x80\x80", {}},
      {"lead then ascii", "\xc3" "a", {'a'}},
      {"truncated at the end", "\xe2\x94", {}},
      {"latin-1 byte alone", "\xe9", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, LoneEscNeedsTheTimeoutAndSplitSequencesJoin) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 100);
  EXPECT_FALSE(decoder.keyWaiting());
  // The Esc came at 100 and the timeout is 25 ms, so it is still open at 124 and is settled at
  // 125.
  EXPECT_EQ(decoder.deadline(), 125);
  decoder.expire(124);
  EXPECT_FALSE(decoder.keyWaiting());
  decoder.expire(125);
  EXPECT_EQ(keysOf(decoder), (std::vector<int>{27}));
  EXPECT_EQ(decoder.deadline(), -1);

  // Bytes of one sequence over several reads, each within the timeout of the last.
  decoder.feed("\x1b", 200);
  decoder.feed("[", 220);
  decoder.feed("1;", 240);
  // This is 60 ms after the Esc but only 20 ms after the last bytes, and the sequence is still
  // open: each arrival starts the timeout again.
  decoder.expire(260);
  EXPECT_FALSE(decoder.keyWaiting());
  decoder.feed("5D", 260);
  EXPECT_EQ(keysOf(decoder), (std::vector<int>{0, 115}));

  // A gap as long as the timeout splits: the Esc is typed, the rest is plain text.
  decoder.feed("\x1b", 300);
  // No expire call comes between the two feeds, so feed itself must settle the overdue Esc before
  // it takes the new bytes.
  decoder.feed("[D", 325);
  EXPECT_EQ(keysOf(decoder), (std::vector<int>{27, '[', 'D'}));
  decoder.feed("\x1b", 400);
  decoder.feed("x", 425);  // as late as the timeout: Esc, then x, not Alt-x
  EXPECT_EQ(keysOf(decoder), (std::vector<int>{27, 'x'}));
}

// With a clock in microseconds the timeout is kept to the microsecond; the deadline in
// milliseconds is rounded up, so that waiting until it never wakes too early.
TEST(KeyDecoder, TheTimeoutCountsInMicrosecondsFromTheEscsArrival) {
  using std::chrono::microseconds;
  const microseconds timeout = std::chrono::milliseconds(KeyDecoder::kEscapeTimeoutMs);
  KeyDecoder decoder;
  const microseconds typed{100400};
  // The third argument is the exact arrival time and decides over the milliseconds given before
  // it. 100400 µs plus 25000 µs is 125400 µs, which the deadline rounds up to 126 ms.
  decoder.feed("\x1b", 1, typed);
  EXPECT_EQ(decoder.settleTime(), typed + timeout);
  EXPECT_EQ(decoder.deadline(), 126);
  decoder.expire(typed + timeout - microseconds(1));
  EXPECT_FALSE(decoder.keyWaiting());
  decoder.expire(125);  // the start of millisecond 125 is before the timeout is up
  EXPECT_FALSE(decoder.keyWaiting());
  decoder.expire(typed + timeout);
  EXPECT_EQ(keysOf(decoder), (std::vector<int>{27}));
  EXPECT_EQ(decoder.settleTime(), std::nullopt);
  EXPECT_EQ(decoder.deadline(), -1);

  // A sequence whose bytes come a microsecond less than the timeout apart still joins.
  decoder.feed("\x1b", 1, microseconds(200000));
  decoder.feed("[", 1, microseconds(200000) + timeout - microseconds(1));
  // The last byte arrives 49998 µs after the Esc, nearly two timeouts, yet the sequence joins
  // because each single gap is 24999 µs.
  decoder.feed("D", 1, microseconds(200000) + 2 * timeout - microseconds(2));
  EXPECT_EQ(keysOf(decoder), (std::vector<int>{0, 75}));
}

TEST(KeyDecoder, SplitUtf8AndSplitMouseReport) {
  KeyDecoder decoder;
  // The three bytes are one character, U+2518, which is 217 in code page 437. The decoder has to
  // keep the partial character between calls.
  decoder.feed("\xe2", 0);
  decoder.feed("\x94", 10);
  decoder.feed("\x98", 20);
  EXPECT_EQ(keysOf(decoder), (std::vector<int>{217}));

  decoder.feed("\x1b[<0;1", 100);
  // The split falls inside a number: "1" and "0" from two reads must join to column 10. Until the
  // final M arrives there is no report to take.
  decoder.feed("0;5", 110);
  EXPECT_FALSE(decoder.takeMouseReport());
  decoder.feed("M", 120);
  std::optional<MouseReport> report = decoder.takeMouseReport();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->column, 10);
  EXPECT_EQ(report->row, 5);
  EXPECT_FALSE(decoder.keyWaiting());
}

TEST(KeyDecoder, RestOfABrokenMouseReportIsDropped) {
  KeyDecoder decoder;
  // The report stalls longer than the Esc timeout; its rest arrives later.
  decoder.feed("\x1b[<0;12", 0);
  decoder.expire(100);
  // These bytes would pass for typed text by themselves. The decoder has to remember, even after
  // the timeout, that a mouse report was cut off here.
  decoder.feed(";5M", 300);
  EXPECT_FALSE(decoder.keyWaiting());
  EXPECT_FALSE(decoder.takeMouseReport());
  // After a stall, digits that never end in a report were typed.
  decoder.feed("\x1b[<0;12", 1000);
  decoder.expire(1100);
  decoder.feed("42", 1200);
  EXPECT_FALSE(decoder.keyWaiting());
  // The digits may still belong to the cut report, so they are held for 400 ms from their arrival
  // at 1200, much longer than an Esc is. If no report end comes by then, they are given out as
  // keys.
  EXPECT_EQ(decoder.deadline(), 1600);
  decoder.expire(1600);
  EXPECT_EQ(keysOf(decoder), (std::vector<int>{'4', '2'}));
  decoder.feed("\x1b[<0;12", 2000);
  decoder.expire(2100);
  // An 'x' cannot continue a report, so the held 7 is released at once, ahead of the x, without
  // waiting for the deadline.
  decoder.feed("7x", 2200);
  EXPECT_EQ(keysOf(decoder), (std::vector<int>{'7', 'x'}));
}

TEST(KeyDecoder, MouseReportsNeverBecomeKeys) {
  struct MouseCase {
    const char* name;
    std::string bytes;
    int reports;
    std::vector<int> keys;
  };
  // A malformed report counts as none, but its bytes must not turn up as keys either. A stray
  // letter does not end it: in "0;1a;1Mok" everything up to the M is dropped and only "ok" is
  // typed. A control byte does cut it, so the Enter after an unfinished report is still a key.
  const std::vector<MouseCase> cases = {
      {"sgr press and release", "\x1b[<0;12;3M\x1b[<0;12;3m", 2, {}},
      {"sgr motion", "\x1b[<35;80;25M", 1, {}},
      {"sgr wheel", "\x1b[<64;1;1M", 1, {}},
      {"x10 press", std::string("\x1b[M") + char(32) + char(33 + 4) + char(33 + 2), 1, {}},
      {"sgr missing number", "\x1b[<0;12M", 0, {}},
      {"sgr empty number", "\x1b[<0;;3M", 0, {}},
      {"sgr zero column", "\x1b[<0;0;3M", 0, {}},
      {"sgr wrong final", "\x1b[<0;1;1x", 0, {}},
      {"sgr huge numbers", "\x1b[<0;99999999;1M", 0, {}},
      {"sgr letters inside", "\x1b[<0;1a;1M", 0, {}},
      {"sgr truncated", "\x1b[<0;12", 0, {}},
      {"sgr cut by a control byte", "\x1b[<0;12\r", 0, {13}},
      {"sgr then keys", "\x1b[<2;5;5Mab", 1, {'a', 'b'}},
      {"sgr with a stray final inside", "\x1b[<0;1a;1M", 0, {}},
      {"sgr stray final then keys", "\x1b[<0;1a;1Mok", 0, {'o', 'k'}},
  };
  for (const MouseCase& c : cases) {
    KeyDecoder decoder;
    decoder.feed(c.bytes, 0);
    decoder.expire(1000);
    int reports = 0;
    while (decoder.takeMouseReport()) ++reports;
    EXPECT_EQ(reports, c.reports) << c.name;
    EXPECT_EQ(keysOf(decoder), c.keys) << c.name;
  }
}

TEST(KeyDecoder, MouseReportFields) {
  KeyDecoder decoder;
  // In this form the final letter tells press from release: M is a press, m a release. The code
  // therefore still names the button that was let go, here 2.
  decoder.feed("\x1b[<2;80;25m", 0);
  std::optional<MouseReport> report = decoder.takeMouseReport();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->code, 2);
  EXPECT_EQ(report->column, 80);
  EXPECT_EQ(report->row, 25);
  EXPECT_TRUE(report->released);

  // The older form has three raw bytes after the M, each 32 above its value: 35, 39 and 41 mean
  // code 3, column 7 and row 9. Code 3 is a release that doesn't say which button.
  decoder.feed(std::string("\x1b[M") + char(32 + 3) + char(32 + 7) + char(32 + 9), 0);
  report = decoder.takeMouseReport();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->column, 7);
  EXPECT_EQ(report->row, 9);
  EXPECT_TRUE(report->released);
}

TEST(MouseReport, ButtonMaskAfterEachReport) {
  struct MaskCase {
    int code;
    bool released;
    int before;
    int after;
  };
  // The mask has 1 for left, 2 for right and 4 for middle, whereas the report codes are 0 left, 1
  // middle and 2 right, so the code can't simply be used as a shift. 32 is added for motion and 16
  // for Ctrl: 34 is 32 + 2, motion with right held, and turns mask 1 into 3. From 64 up the code
  // is no ordinary button and the mask stays.
  const std::vector<MaskCase> cases = {
      {0, false, 0, 1},    // left pressed
      {2, false, 1, 3},    // right pressed while left held
      {1, false, 0, 4},    // middle
      {0, true, 3, 2},     // left released
      {2, true, 2, 0},     // right released
      {3, true, 7, 0},     // X10 release: which button is not said
      {32, false, 0, 1},   // motion with left held
      {34, false, 1, 3},   // motion with right held
      {35, false, 5, 0},   // motion with none held mends a lost release
      {64, false, 1, 1},   // wheel changes nothing
      {65, false, 0, 0},
      {128, false, 2, 2},  // extra buttons change nothing
      {16, false, 0, 1},   // ctrl-left press is still left
  };
  for (const MaskCase& c : cases) {
    MouseReport report;
    report.code = c.code;
    report.released = c.released;
    EXPECT_EQ(report.buttonMaskAfter(c.before), c.after) << c.code << (c.released ? "m" : "M");
  }
}

TEST(KeyDecoder, CursorReportsAreTakenOnlyWhenExpected) {
  KeyDecoder decoder;
  // A cursor report has the shape of a modified F3: "1;2R" could be either. The caller therefore
  // has to announce that it asked for a position. The row comes first in it, unlike in a mouse
  // report.
  decoder.expectCursorReport(true);
  decoder.feed("x\x1b[12;40Ry", 0);
  std::optional<CursorReport> report = decoder.takeCursorReport();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->row, 12);
  EXPECT_EQ(report->column, 40);
  EXPECT_EQ(keysOf(decoder), (std::vector<int>{'x', 'y'}));

  // Not expected any more: a second report is not a key either (row 12 is no F3).
  decoder.feed("\x1b[12;40R", 0);
  EXPECT_FALSE(decoder.takeCursorReport());
  EXPECT_FALSE(decoder.keyWaiting());

  decoder.expectCursorReport(true);
  // A zero row or column, one number or three numbers make no position, and none of these may
  // become a key while a report is expected.
  for (const char* malformed : {"\x1b[0;5R", "\x1b[5R", "\x1b[1;2;3R", "\x1b[12;0R"}) {
    decoder.feed(malformed, 0);
    // The + 1 leaves the Esc byte out of the failure message, which would otherwise send a live
    // sequence to the terminal.
    EXPECT_FALSE(decoder.takeCursorReport()) << malformed + 1;
  }
  EXPECT_FALSE(decoder.keyWaiting());
}

}  // namespace
}  // namespace brivel

namespace brivel {
namespace {

// Random streams of whole pieces (keys, sequences, reports), fed in random splits with
// gaps shorter than the Esc timeout: the result must be the same as piece by piece.
struct Decoded {
  std::vector<int> keys;
  int mouseReports = 0;
  bool operator==(const Decoded& other) const {
    return keys == other.keys && mouseReports == other.mouseReports;
  }
};

// Feeds the bytes in pieces of 1 to 7 with pauses of 0 to 23 ms, below the 25 ms timeout, so that
// no pause may split a sequence. The seed is passed by reference and moves on with each piece,
// which makes every run repeatable; its overflow is the defined wrap of unsigned numbers.
Decoded decodeInPieces(const std::string& bytes, std::uint32_t& seed) {
  KeyDecoder decoder;
  std::int64_t now = 0;
  std::size_t at = 0;
  Decoded result;
  while (at < bytes.size()) {
    seed = seed * 1664525u + 1013904223u;
    std::size_t size = 1 + (seed >> 16) % 7;
    size = std::min(size, bytes.size() - at);
    decoder.feed(bytes.data() + at, size, now);
    at += size;
    now += (seed >> 8) % (KeyDecoder::kEscapeTimeoutMs - 1);
    while (decoder.takeMouseReport()) ++result.mouseReports;
  }
  // Far enough ahead to settle a lone Esc as well as digits held back after a broken mouse report.
  decoder.expire(now + 10000);
  while (decoder.takeMouseReport()) ++result.mouseReports;
  result.keys = keysOf(decoder);
  return result;
}

TEST(KeyDecoder, SplitsAnywhereDecodeAsTheWholePieces) {
  // Every piece is complete in itself, so joining pieces can't change their meaning. A lone Esc
  // must not be added: followed by "a" it would become Alt-a, and the stream would rightly differ
  // from its pieces.
  const std::vector<std::string> wellFormed = {
      "a", "Z", "\r", "\x7f", "\x03", "\x1b[D", "\x1b[1;5C", "\x1bOP", "\x1b[15~", "\x1b[24;3~",
      "\x1b[<0;5;5M", "\x1b[<35;80;25m", "\xc3\xa9", "\xe2\x94\x80", "\x1b[[A", "\x1b[Z",
      std::string("\x1b[M") + char(32) + char(40) + char(50), std::string("\0", 1),
  };
  std::uint32_t seed = 12345;
  for (int round = 0; round < 500; ++round) {
    std::string stream;
    Decoded expected;
    for (int piece = 0; piece < 12; ++piece) {
      seed = seed * 1664525u + 1013904223u;
      const std::string& token = wellFormed[(seed >> 16) % wellFormed.size()];
      stream += token;
      // The same seed for each piece gives the reference result a fixed split. Its first chunk is
      // 6 bytes, so shorter tokens go in whole, while the full stream below is split by the
      // running seed, differently from round to round.
      std::uint32_t pieceSeed = 1;
      Decoded alone = decodeInPieces(token, pieceSeed);
      expected.keys.insert(expected.keys.end(), alone.keys.begin(), alone.keys.end());
      expected.mouseReports += alone.mouseReports;
    }
    Decoded got = decodeInPieces(stream, seed);
    ASSERT_EQ(got.keys, expected.keys) << "round " << round;
    ASSERT_EQ(got.mouseReports, expected.mouseReports) << "round " << round;
  }
}

TEST(KeyDecoder, GarbageNeverBreaksTheKeyPairs) {
  std::uint32_t seed = 777;
  for (int round = 0; round < 2000; ++round) {
    std::string stream;
    for (int i = 0; i < 40; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // Mostly the bytes sequences are made of, so that broken sequences are common.
      const char alphabet[] = "\x1b[O<;0123456789MmR~ABCDPZ\x03\r\x7f\xc3\xe2\x94\x80\xa9";
      // The - 1 leaves out the literal's closing NUL. No NUL is thus ever fed, and a 0 among the
      // keys can only come from a decoded sequence.
      stream += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    // Splitting works on a copy, so the number of pieces has no influence on the bytes of later
    // rounds.
    std::uint32_t splitSeed = seed;
    Decoded got = decodeInPieces(stream, splitSeed);
    // A 0 always starts a pair, so a reader of 0 + scan code never loses step; a plain
    // ASCII key was typed (or is Backspace, Esc, Enter); Ctrl-C is lost only inside an X10
    // report, which takes any three bytes.
    int ctrlC = 0;
    for (std::size_t i = 0; i < got.keys.size(); ++i) {
      int key = got.keys[i];
      if (key == 0) {
        ASSERT_LT(i + 1, got.keys.size()) << "round " << round;
        // The second half of a pair is a scan code, not a character. It is skipped so that the 75
        // of Left, for instance, is not looked for as a typed 'K'.
        ++i;
        continue;
      }
      if (key == 3) ++ctrlC;
      // Codes from 128 up come from UTF-8 and have no single byte to look for, and 8 stands for
      // the DEL byte in the stream.
      if (key < 128 && key != 8 && key != 27 && key != 13) {  // 13 also from keypad Enter
        ASSERT_NE(stream.find(static_cast<char>(key)), std::string::npos) << key << " round " << round;
      }
    }
    int typedCtrlC = static_cast<int>(std::count(stream.begin(), stream.end(), '\x03'));
    int x10Reports = 0;
    for (std::size_t at = stream.find("\x1b[M"); at != std::string::npos; at = stream.find("\x1b[M", at + 1))
      ++x10Reports;
    EXPECT_LE(ctrlC, typedCtrlC) << "round " << round;
    // With four Ctrl-C typed and one X10 start in the stream, between one and four must come out.
    // Each start may swallow three at most, and none may be invented.
    EXPECT_GE(ctrlC, typedCtrlC - 3 * x10Reports) << "round " << round;
  }
}

TEST(KeyDecoder, EscapeTimeoutFromEscDelay) {
  // Only a string made up of digits counts. A sign, a unit or a leading space gives the default,
  // as an unset value does, while a number out of range is moved to the nearest limit, even one
  // too long for any integer type.
  const struct {
    const char* value;
    std::int64_t timeoutMs;
  } cases[] = {
      {nullptr, KeyDecoder::kEscapeTimeoutMs},
      {"", KeyDecoder::kEscapeTimeoutMs},
      {"200", 200},
      {"0", KeyDecoder::kShortestEscapeTimeoutMs},
      {"999999999999999999999999", KeyDecoder::kLongestEscapeTimeoutMs},
      {"-5", KeyDecoder::kEscapeTimeoutMs},
      {"20ms", KeyDecoder::kEscapeTimeoutMs},
      {" 20", KeyDecoder::kEscapeTimeoutMs},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyDecoder::escapeTimeoutFrom(c.value), c.timeoutMs) << (c.value ? c.value : "(unset)");
}

TEST(KeyDecoder, ALongerEscapeTimeoutHoldsASequenceSplitByAPause) {
  KeyDecoder decoder(200);
  decoder.feed("\x1b[", 1000);
  // 60 ms have passed, which would end the sequence under the default of 25 ms but not under 200
  // ms, so the C still completes Right.
  decoder.expire(1060);
  decoder.feed("C", 1060);
  EXPECT_EQ(keysOf(decoder), (std::vector<int>{0, 77}));
}

}  // namespace
}  // namespace brivel

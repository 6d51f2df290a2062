#include "frame/platform/scripted/scripted_device.h"

#include <algorithm>

#include <brivel/text/cp437.h>

namespace brivel {

ScriptedDevice::ScriptedDevice(int columns, int rows)
    : CursorFollowingScreen(columns, rows),
      cells_(static_cast<std::size_t>(columns * rows), ' '),
      attributes_(cells_.size(), kDefaultAttribute) {}

void ScriptedDevice::pressKeys(const std::string& bytes, std::int64_t atMs) {
  for (char c : bytes) pressKey(static_cast<unsigned char>(c), atMs);
}

void ScriptedDevice::pressKey(unsigned char byte, std::int64_t atMs) {
  // Keys stay in the order of the calls, whatever their times: one for 100 ms queued after one for
  // 500 ms is still read second.
  keys_.push_back({atMs < 0 ? now_ : atMs, byte});
}

void ScriptedDevice::pressExtended(unsigned char scanCode, std::int64_t atMs) {
  pressKey(EXTENDED_KEY_PREFIX, atMs);
  pressKey(scanCode, atMs);
}

void ScriptedDevice::attachMouse(int buttons) {
  mouseAttached_ = true;
  // The model works in mouse units, so 80 by 25 cells of 8 units give it a range of 640 by 200.
  driver_ = MouseDriverModel(cursor_.columns() * MOUSE_UNITS_PER_CELL,
                            cursor_.rows() * MOUSE_UNITS_PER_CELL, MOUSE_UNITS_PER_CELL,
                            MOUSE_UNITS_PER_CELL, buttons);
  placeDriverAtPointer();
}

void ScriptedDevice::moveMouse(int x, int y, int buttons, std::int64_t atMs) {
  MouseSample sample{atMs < 0 ? now_ : atMs, x, y, buttons};
  // Keeps the samples sorted by time. A new one goes after those of the same time, so the latest
  // call wins in mouseNow.
  auto place = std::upper_bound(mouse_.begin(), mouse_.end(), sample.atMs,
                                [](std::int64_t t, const MouseSample& s) { return t < s.atMs; });
  mouse_.insert(place, sample);
}

unsigned char ScriptedDevice::cell(int column, int row) const {
  if (column < 1 || column > cursor_.columns() || row < 1 || row > cursor_.rows()) return ' ';
  // Positions count from 1 and rows lie one after another: on 80 columns, column 5 of row 2 is
  // index 84.
  return cells_[static_cast<std::size_t>((row - 1) * cursor_.columns() + (column - 1))];
}

int ScriptedDevice::textColour(int column, int row) const {
  if (column < 1 || column > cursor_.columns() || row < 1 || row > cursor_.rows()) return kDefaultAttribute & 15;
  return attributes_[indexOf(column, row)] & 15;
}

int ScriptedDevice::backgroundColour(int column, int row) const {
  if (column < 1 || column > cursor_.columns() || row < 1 || row > cursor_.rows()) return kDefaultAttribute >> 4;
  return attributes_[indexOf(column, row)] >> 4;
}

std::string ScriptedDevice::rowText(int row) const {
  int last = cursor_.columns();
  while (last >= 1 && cell(last, row) == ' ') --last;
  std::string text;
  for (int column = 1; column <= last; ++column) text += cp437Utf8View(cell(column, row));
  return text;
}

std::string ScriptedDevice::screenText() const {
  int lastRow = cursor_.rows();
  while (lastRow >= 1 && rowText(lastRow).empty()) --lastRow;
  std::string text;
  for (int row = 1; row <= lastRow; ++row) {
    if (row > 1) text += '\n';
    text += rowText(row);
  }
  return text;
}

// The new bottom row is blank in the current colours, as a terminal clears it.
void ScriptedDevice::scroll() {
  auto width = static_cast<std::ptrdiff_t>(cursor_.columns());
  std::move(cells_.begin() + width, cells_.end(), cells_.begin());
  std::fill(cells_.end() - width, cells_.end(), ' ');
  std::move(attributes_.begin() + width, attributes_.end(), attributes_.begin());
  std::fill(attributes_.end() - width, attributes_.end(), shownAttribute());
}

void ScriptedDevice::write(const char* data, std::size_t size) {
  transcript_.append(data, size);
  for (std::size_t i = 0; i < size; ++i) {
    auto byte = static_cast<unsigned char>(data[i]);
    CursorEffect effect = cursor_.write(byte);
    if (effect.place) {
      cells_[indexOf(effect.placeColumn, effect.placeRow)] = byte;
      attributes_[indexOf(effect.placeColumn, effect.placeRow)] = shownAttribute();
    }
    if (effect.scrolled) scroll();
  }
}

// Cleared cells take the current colours, as on the PC and on terminals.
void ScriptedDevice::clearLineEnd() {
  for (int column = cursor_.column(); column <= cursor_.columns(); ++column) {
    cells_[indexOf(column, cursor_.row())] = ' ';
    attributes_[indexOf(column, cursor_.row())] = shownAttribute();
  }
}

void ScriptedDevice::clearScreen() {
  std::fill(cells_.begin(), cells_.end(), ' ');
  std::fill(attributes_.begin(), attributes_.end(), shownAttribute());
  cursor_.moveTo(1, 1);
}

unsigned char ScriptedDevice::shownAttribute() const {
  int text = bold_ ? textColour_ | 8 : textColour_;
  int background = background_;
  if (reverse_) std::swap(text, background);
  return static_cast<unsigned char>(background << 4 | text);
}

void ScriptedDevice::setColours(int text, int background) {
  textColour_ = text < 0 ? kDefaultAttribute & 15 : text & 15;
  background_ = background < 0 ? kDefaultAttribute >> 4 : background & 15;
  bold_ = reverse_ = false;
}

// The sequence's parameters, ESC [ and the final m left off; an empty one counts as 0.
void ScriptedDevice::writeRendition(std::string_view sequence) {
  transcript_.append(sequence);
  std::vector<int> parameters(1, 0);
  for (char c : sequence.substr(2, sequence.size() - 3)) {
    if (c == ';' || c == ':')
      parameters.push_back(0);
    else
      parameters.back() = std::min(parameters.back() * 10 + (c - '0'), 9999);
  }
  applyRendition(parameters);
}

namespace {

// The ANSI colour numbers 0 to 7 (black, red, green, yellow, blue, magenta, cyan, white)
// as PC colours.
constexpr int kPcColourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// An indexed colour (38;5;n): the first 16 are the ANSI colours and their bright forms;
// -1 for the rest, which the PC has not.
int pcColourOfIndexed(int index) {
  if (index < 0 || index > 15) return -1;
  return kPcColourOfAnsi[index & 7] | (index & 8);
}

}  // namespace

void ScriptedDevice::applyRendition(const std::vector<int>& parameters) {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    int p = parameters[i];
    if (p == 0) {
      setColours(-1, -1);
    } else if (p == 1 || p == 22) {
      bold_ = p == 1;
    } else if (p == 7 || p == 27) {
      reverse_ = p == 7;
    } else if (p >= 30 && p <= 37) {
      textColour_ = kPcColourOfAnsi[p - 30];
    } else if (p >= 90 && p <= 97) {
      textColour_ = kPcColourOfAnsi[p - 90] | 8;
    } else if (p >= 40 && p <= 47) {
      background_ = kPcColourOfAnsi[p - 40];
    } else if (p >= 100 && p <= 107) {
      background_ = kPcColourOfAnsi[p - 100] | 8;
    } else if (p == 39 || p == 49) {
      (p == 39 ? textColour_ : background_) = p == 39 ? kDefaultAttribute & 15 : kDefaultAttribute >> 4;
    } else if ((p == 38 || p == 48) && i + 1 < parameters.size()) {
      // 5;n names an indexed colour, 2;r;g;b a true colour the PC has not: skipped.
      bool indexed = parameters[i + 1] == 5;
      int colour = indexed && i + 2 < parameters.size() ? pcColourOfIndexed(parameters[i + 2]) : -1;
      if (colour >= 0) (p == 38 ? textColour_ : background_) = colour;
      i += indexed ? 2 : 4;
    }
  }
}

void ScriptedDevice::countPoll() {
  // With a limit of 3 the fourth poll in a row throws. Taking a key or moving the clock starts the
  // count again.
  if (++pollsWithoutProgress_ > spinLimit_)
    throw ScriptExhausted{"busy loop: polled without waiting and without input"};
}

bool ScriptedDevice::keyWaiting() {
  countPoll();
  return !keys_.empty() && keys_.front().atMs <= now_;
}

int ScriptedDevice::getKey() {
  if (keys_.empty()) throw ScriptExhausted{"a key was read after the last scripted key"};
  // A read that would block jumps the clock to the key's time instead.
  if (keys_.front().atMs > now_) advanceTo(keys_.front().atMs);
  unsigned char byte = keys_.front().byte;
  keys_.pop_front();
  pollsWithoutProgress_ = 0;
  return byte;
}

// Returns -1 when nothing lies ahead. The samples are sorted, so the first one after now settles
// the search: at 100, with a key at 300 and a sample at 120, the answer is 120.
std::int64_t ScriptedDevice::nextEventAfterNow() const {
  std::int64_t next = -1;
  if (!keys_.empty() && keys_.front().atMs > now_) next = keys_.front().atMs;
  for (const MouseSample& sample : mouse_) {
    if (sample.atMs > now_) {
      if (next < 0 || sample.atMs < next) next = sample.atMs;
      break;
    }
  }
  return next;
}

void ScriptedDevice::waitForInput(std::int32_t timeoutMs, int) {
  if (!keys_.empty() && keys_.front().atMs <= now_) return;
  std::int64_t next = nextEventAfterNow();
  if (timeoutMs < 0) {
    if (next < 0) throw ScriptExhausted{"waiting for input that the script never gives"};
    advanceTo(next);
    return;
  }
  std::int64_t deadline = now_ + timeoutMs;
  // At 100 with a timeout of 50, an event at 120 ends the wait at 120, and one at 200 leaves it to
  // end at 150. A timeout of 0 moves nothing and keeps the poll count.
  advanceTo(next >= 0 && next < deadline ? next : deadline);
}

void ScriptedDevice::advanceTo(std::int64_t ms) {
  if (ms > now_) {
    now_ = ms;
    pollsWithoutProgress_ = 0;
  }
}

void ScriptedDevice::speakerOn(int hertz) {
  // Ending the previous tone first means that only the last record can still be open.
  speakerOff();
  tones_.push_back({hertz, now_, -1});
}

void ScriptedDevice::speakerOff() {
  if (!tones_.empty() && tones_.back().stopMs < 0) tones_.back().stopMs = now_;
}

void ScriptedDevice::sleepMs(std::int32_t milliseconds) {
  if (milliseconds > 0) advanceTo(now_ + milliseconds);
}

// Before the first sample is due the pointer stands at 0, 0 with no buttons. The reference may
// point into mouse_, so it must not be used after moveMouse, whose insert can move the elements.
const MouseSample& ScriptedDevice::mouseNow() const {
  static const MouseSample origin{0, 0, 0, 0};
  const MouseSample* current = &origin;
  for (const MouseSample& sample : mouse_) {
    if (sample.atMs > now_) break;
    current = &sample;
  }
  return *current;
}

// The script says where the pointer stands; the driver model learns it before every call,
// as the terminal's model learns it from the terminal's reports, so that motion counts the
// pointer's own movement.
void ScriptedDevice::mouseInterrupt(MouseRegisters& r) {
  mouseCalls_.push_back(r.ax);
  countPoll();
  if (!mouseAttached_) {
    if (r.ax == 0) r.bx = 0;  // the reset finds no driver: AX stays 0
    return;
  }
  feedDriver();
  std::uint16_t function = r.ax;
  if (function == 4) {
    movedX_ = static_cast<std::int16_t>(r.cx);
    movedY_ = static_cast<std::int16_t>(r.dx);
  }
  driver_.interrupt(r);
  if (function == 0) placeDriverAtPointer();
  // Moving the driver's cursor moves the scripted pointer with it, until the script moves
  // it again.
  if (function == 4) moveMouse(driver_.x(), driver_.y(), driver_.buttons(), now_);
}

// Every sample since the previous call goes to the driver in order, as a terminal's
// reports do, so that a press and its release between two calls are still a click; then
// the pointer as it stands now (a sample added for a time already passed included).
void ScriptedDevice::feedDriver() {
  for (const MouseSample& sample : mouse_) {
    if (sample.atMs > now_) break;
    if (sample.atMs <= fedThroughMs_) continue;
    driver_.moveTo(sample.x, sample.y);
    driver_.setButtons(sample.buttons);
  }
  fedThroughMs_ = now_;
  const MouseSample& pointer = mouseNow();
  driver_.moveTo(pointer.x, pointer.y);
  driver_.setButtons(pointer.buttons);
}

// The reset centres the driver's cursor, but the scripted pointer has not moved: the
// driver is told where it stands without counting that as motion.
void ScriptedDevice::placeDriverAtPointer() {
  const MouseSample& pointer = mouseNow();
  MouseRegisters place{};
  place.ax = 4;
  place.cx = static_cast<std::uint16_t>(pointer.x);
  place.dx = static_cast<std::uint16_t>(pointer.y);
  // Calling the model directly keeps this move out of mouseCalls_ and the poll count.
  driver_.interrupt(place);
}

void ScriptedDevice::exitProcess(int code) {
  // Gives a tone that is still on its stop time before the exception leaves.
  speakerOff();
  throw ProgramExit{code};
}

}  // namespace brivel

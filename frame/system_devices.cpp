// Provisional: plain stream output until the terminal and stream devices land.
#include "frame/system_devices.h"

#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "frame/cursor_model.h"

namespace brivel {
namespace {

class PlainDevice : public ConsoleDevice {
 public:
  void write(const char* data, std::size_t size) override {
    for (std::size_t i = 0; i < size; ++i) cursor_.write(static_cast<unsigned char>(data[i]));
    if (::write(1, data, size) < 0) return;
  }
  void flush() override {}
  void moveCursor(int column, int row) override { cursor_.moveTo(column, row); }
  int column() const override { return cursor_.column(); }
  int row() const override { return cursor_.row(); }
  std::int64_t lineCount() const override { return cursor_.lineCount(); }
  void clearLineEnd() override {}
  void clearScreen() override { cursor_.moveTo(1, 1); }
  bool keyWaiting() override { return true; }
  int getKey() override {
    unsigned char byte = 0;
    if (::read(0, &byte, 1) != 1) exitProcess(0);
    return byte == '\n' ? 13 : byte;
  }
  void waitForInput(std::int32_t, int) override {}
  bool keysAreTypedAhead() const override { return false; }
  void speakerOn(int) override {}
  void speakerOff() override {}
  void sleepMs(std::int32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  std::int64_t nowMs() override { return 0; }
  void mouseInterrupt(MouseRegisters& r) override { if (r.ax == 0) r.bx = 0; }
  void exitProcess(int code) override { std::_Exit(code & 0xFF); }

 private:
  CursorModel cursor_;
};

}  // namespace

std::unique_ptr<ConsoleDevice> createSystemConsoleDevice() { return std::make_unique<PlainDevice>(); }

}  // namespace brivel

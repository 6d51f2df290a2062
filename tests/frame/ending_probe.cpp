// A program that ends in the ways the tests of the ends look at (tests/frame/ending_test.cpp):
//   ending_probe return        starts, writes a line and returns from main at once
//   ending_probe finish        finishes with code 0
//   ending_probe quit-at-line-start  ends its last line, then quits
//   ending_probe quick-exit    starts, asks for a number, then ends with std::quick_exit(3)
//   ending_probe flood         writes line after line through the library without end
//   ending_probe finish-twice  finishes with code 4; a static object's destructor then
//                              finishes again with code 9
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include <brivel/frame/platform/console_platform.h>
#include <brivel/frame/program_frame.h>
#include <brivel/input/prompted_input.h>

namespace {

// Finishes again while the first finish ends the process.
struct FinishesOnDestruction {
  bool armed = false;
  ~FinishesOnDestruction() {
    if (armed) brivel::finishProgram(9);
  }
} finishesOnDestruction;

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  brivel::startProgram();
  if (mode == "return") {
    brivel::consoleOut() << "returned\n";
    return 0;
  }
  if (mode == "finish") brivel::finishProgram(0);
  if (mode == "quit-at-line-start") {
    brivel::consoleOut() << "last line\n";
    brivel::quitProgram(0);
  }
  if (mode == "flood")
    for (;;) brivel::consoleOut() << "a line of output that nobody reads\n" << std::flush;
  if (mode == "quick-exit") {
    brivel::inputInt("n? ");
    std::quick_exit(3);
  }
  if (mode == "finish-twice") {
    finishesOnDestruction.armed = true;
    brivel::finishProgram(4);
  }
  return 64;
}

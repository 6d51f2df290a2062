// quellor_event_test: quellor's typical event, tested through brivel::testing, with no test
// framework at all: choose 1, type the mass 12x4 (the x is pointed at and the entry is
// asked again), then Right Right brings back "12", 4 and Enter make 124 kg, whose energy is
// 1.114456e+19 Joules; 3 quits and a key answers the pause. Exit status 0 when every check
// held, 1 otherwise (each failed check is named on stderr).
#include <brivel/testing.h>

#include <iostream>
#include <string>
#include <vector>

#include "quellor.h"

namespace {

using brivel::testing::Key;
using brivel::testing::Session;
using brivel::testing::Tone;

int failures = 0;

template <typename T>
void expectEqual(const T& actual, const T& expected, const std::string& what) {
  if (actual == expected) return;
  ++failures;
  std::cerr << "FAILED: " << what << "\n  expected: " << expected << "\n  actual:   " << actual
            << '\n';
}

void checkTheMassEntry() {
  Session session;
  session.type("1\n12x4\n").press(Key::Right).press(Key::Right).type("4\n");
  session.type("3\n").type(" ");
  int exitCode = session.runToExit([] { brivel::runQuellor(); });

  expectEqual(session.row(4), std::string("Mass =  12x4"), "the first entry, echoed");
  // └ under the x of 12x4, then the message.
  expectEqual(session.row(5), std::string("          └──[Invalid character]"), "the marker");
  expectEqual(session.row(5).find("└"), session.row(4).find('x'), "the marker's column");
  expectEqual(session.row(7), std::string("Mass =  124"), "the entry, recalled and ended");
  expectEqual(session.row(8), std::string("1.114456e+19 Joules"), "the energy of 124 kg");
  std::vector<Tone> tones = session.tones();
  expectEqual(tones.size(), std::size_t{3}, "tones: the error's two, the pause's beep");
  if (tones.size() == 3) {
    expectEqual(tones[0].hertz, 440, "the error's first tone");
    expectEqual(tones[1].hertz, 280, "the error's second tone");
  }
  expectEqual(exitCode, 0, "the exit code after Quit");
}

}  // namespace

int main() {
  checkTheMassEntry();
  std::cout << (failures == 0 ? "quellor's mass entry: every check held\n"
                              : "quellor's mass entry: some checks failed\n");
  return failures == 0 ? 0 : 1;
}

// The timed waits: a wait for a key that gives up after a while, a countdown that a key
// can cut short by ending the program, and a wait for one particular key.
#include <iostream>

#include <brivel/devices/key_wait.h>
#include <brivel/frame/console_helpers.h>
#include <brivel/frame/program_frame.h>

int main() {
  brivel::startProgram();

  std::cout << "Press any key within 3 seconds..." << std::endl;
  std::int16_t key = brivel::waitKeyFor(0, 3000);
  if (key == 0)
    std::cout << "No key came: the wait ran out." << std::endl;
  else
    std::cout << "You pressed the key with code " << key << "." << std::endl;

  std::cout << "Counting down; press q to end the program now: ";
  for (int second = 5; second >= 1; --second) {
    std::cout << second << ' ' << std::flush;
    brivel::delayOrQuit('q', 1000);
  }
  std::cout << std::endl;

  std::cout << "Now press Enter (other keys are ignored)." << std::endl;
  brivel::waitKey(13);
  brivel::tone(660);
  brivel::delayMs(120);
  brivel::silence();
  brivel::pressAnyKey();
  brivel::finishProgram();
}

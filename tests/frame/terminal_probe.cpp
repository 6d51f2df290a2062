// A small program on the console platform for the end-to-end tests in a real terminal:
// it shows what the platform makes of the keys, the mouse and the screen.
//
//   terminal_probe keys    prints the code of every key; 'q' returns from main, 'x' ends
//                          through exitProcess(5), '#' aborts, 'o' overflows the stack
//   terminal_probe wrap    writes the last two columns of row 3, waits for a key, writes
//                          one more character and reports where the model had the cursor
//   terminal_probe box     writes CP437 192 196 217 and waits for a key
//   terminal_probe start   reports where the cursor was at the start
//   terminal_probe title   writes "Title" and a line break as its first output, then
//                          "> ", waits for a key and reports where the model had the cursor
//   terminal_probe mouse   shows the mouse cursor and reports every change of the mouse
//   terminal_probe size    on every key, reports the screen size ('q' ends)
//   terminal_probe cpu     waits for one key and reports the CPU time the wait used
//   terminal_probe stdio   writes with printf, puts, putchar, fwrite, std::cout and
//                          std::cerr, then asks for a number until one is valid
//   terminal_probe utf8    writes UTF-8 text (std::cout, printf, putchar byte by byte) and
//                          a code page 437 box on one row, asks for a number there and
//                          with a UTF-8 prompt, shows the column after wide characters,
//                          then writes bytes valid in both readings before and after
//                          setTextEncoding(Cp437)
//   terminal_probe stdin   reads with std::getline, fgets and scanf, then shows what each
//                          read; "mixed" reads a line, a number entry, a line and a
//                          character in turn
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "frame/platform/console_internals.h"
#include <brivel/frame/program_frame.h>
#include <brivel/frame/platform/text_encoding.h>
#include <brivel/input/prompted_input.h>

namespace {

using brivel::consoleOut;

long cpuMicroseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec +
         usage.ru_stime.tv_usec;
}

// Recurses until the stack is gone; the buffer and the sum keep every frame real.
__attribute__((noinline)) int overflowStack(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth == -1) return 0;  // never: depth only grows
  return overflowStack(depth + 1) + frame[0];
}

int keys() {
  consoleOut() << "ready" << std::endl;
  bool scanCodeNext = false;  // the byte after a 0 is a scan code, not a command
  for (;;) {
    int key = brivel::consoleGetKey();
    consoleOut() << "[" << key << "]";
    bool command = !scanCodeNext;
    scanCodeNext = command && key == 0;
    if (!command) continue;
    if (key == 'q') {
      consoleOut() << std::endl << "bye" << std::endl;
      return 0;
    }
    if (key == 'x') brivel::exitProcess(5);
    if (key == '#') std::abort();
    if (key == 'o') return overflowStack(0);
  }
}

int wrap() {
  brivel::consoleMoveCursor(79, 3);
  consoleOut() << "AB";
  int column = brivel::consoleColumn(), row = brivel::consoleRow();
  brivel::consoleGetKey();  // the test reads the terminal's cursor meanwhile
  consoleOut() << "C";
  brivel::consoleMoveCursor(1, 10);
  consoleOut() << "model:" << column << "," << row << std::endl;
  return 0;
}

// Old console programs mix every way of writing; each must leave the cursor where the
// PC console would.
int stdio() {
  brivel::startProgram();
  std::printf("printf %d\n", 1);
  std::puts("puts 2");
  std::putchar('3');
  std::putchar('\n');
  std::fwrite("fwrite 4\n", 1, 9, stdout);
  std::cout << "cout 5" << std::endl;
  std::cerr << "cerr 6 Zo\xC3\xAB" << std::endl;  // UTF-8 on stderr too
  std::fprintf(stderr, "stderr %d \xE2\x82\xAC\n", 7);
  std::printf("no end of line, then cout: ");
  std::cout << "8" << std::endl;
  double value = brivel::inputDouble("Number =  ");
  std::printf("got %g\n", value);
  return 0;
}

int utf8() {
  brivel::startProgram();
  std::cout << "Zo\xC3\xAB 20\xC2\xB0" "C ";
  std::printf("\xE2\x82\xAC");
  // A character's bytes in writes of their own still make the character.
  for (const char* at = "5 \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90 "; *at != '\0'; ++at)
    std::putchar(*at);
  std::cout << "\xDA\xC4\xBF ";
  std::int16_t number = brivel::inputInt("n? ");
  std::int16_t degrees = brivel::inputInt("Temp\xC3\xA9rature \xC2\xB0" "C? ");
  std::cout << "got " << number << " " << degrees << "\n";
  std::cout << "wide \xE6\x97\xA5\xE6\x9C\xAC";
  int column = brivel::consoleColumn();  // the model counts two cells for each
  std::cout << " col=" << column << "\n";
  std::cout << "utf8 \xC4\x80" << std::endl;
  brivel::setTextEncoding(brivel::TextEncoding::Cp437);
  std::cout << "cp437 \xC4\x80 \xC3\xAB" << std::endl;
  return 0;
}

// What the standard streams read, with its bytes shown where they are not printable.
std::string shown(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      out += escape;
    }
  }
  return out;
}

int standardInput(bool mixed) {
  brivel::startProgram();
  std::string city;
  std::printf("City? ");
  std::getline(std::cin, city);
  if (mixed) {
    std::int16_t number = brivel::inputInt("Entry? ");
    char line[64] = "";
    std::printf("Line? ");
    if (!std::fgets(line, sizeof line, stdin)) std::strcpy(line, "(none)");
    int c = std::getchar();
    int end = std::getchar();
    std::printf("city=[%s] entry=%d line=[%s] char=%d end=%d\n", shown(city).c_str(), number,
                shown(line).c_str(), c, end);
    return 0;
  }
  char line[64] = "";
  std::printf("Line? ");
  if (!std::fgets(line, sizeof line, stdin)) std::strcpy(line, "(none)");
  int number = -1;
  std::printf("Number? ");
  int converted = std::scanf("%d", &number);
  std::cout << "city=[" << shown(city) << "] line=[" << shown(line) << "] number=" << number
            << " (" << converted << ")" << std::endl;
  return 0;
}

int box() {
  consoleOut() << "\xC0\xC4\xD9" << std::endl;
  brivel::consoleGetKey();
  return 0;
}

int start() {
  int column = brivel::consoleColumn(), row = brivel::consoleRow();
  consoleOut() << "start:" << column << "," << row << std::endl;
  return 0;
}

int title() {
  consoleOut() << "Title" << std::endl << "> " << std::flush;
  int column = brivel::consoleColumn(), row = brivel::consoleRow();
  brivel::consoleGetKey();
  consoleOut() << std::endl << "model:" << column << "," << row << std::endl;
  return 0;
}

int mouse() {
  brivel::MouseRegisters r;
  r.ax = 0;
  brivel::consoleMouseInterrupt(r);
  consoleOut() << "reset:" << r.ax << "," << r.bx << std::endl;
  r = {};
  r.ax = 1;
  brivel::consoleMouseInterrupt(r);
  consoleOut() << "ready" << std::endl;
  for (;;) {
    brivel::consoleWaitForInput(-1);
    if (brivel::consoleKeyWaiting()) {
      int key = brivel::consoleGetKey();
      if (key == 'q') return 0;
      consoleOut() << "key:" << key << std::endl;
    }
    brivel::MouseRegisters status;
    status.ax = 3;
    brivel::consoleMouseInterrupt(status);
    consoleOut() << "mouse:" << status.cx << "," << status.dx << "," << status.bx << std::endl;
  }
}

// The screen size as the platform sees it: a move far beyond it stops at the last cell.
int size() {
  for (;;) {
    if (brivel::consoleGetKey() == 'q') return 0;
    brivel::consoleMoveCursor(999, 999);
    int columns = brivel::consoleColumn(), rows = brivel::consoleRow();
    brivel::consoleClearScreen();
    consoleOut() << "size:" << columns << "," << rows << std::flush;
  }
}

int cpu() {
  consoleOut() << "waiting" << std::endl;
  long before = cpuMicroseconds();
  auto started = std::chrono::steady_clock::now();
  brivel::consoleGetKey();
  long used = cpuMicroseconds() - before;
  auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  consoleOut() << "cpu_us:" << used << " wall_ms:" << wall.count() << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "keys";
  if (mode == "wrap") return wrap();
  if (mode == "box") return box();
  if (mode == "start") return start();
  if (mode == "title") return title();
  if (mode == "mouse") return mouse();
  if (mode == "cpu") return cpu();
  if (mode == "size") return size();
  if (mode == "stdio") return stdio();
  if (mode == "utf8") return utf8();
  if (mode == "stdin") return standardInput(false);
  if (mode == "mixed") return standardInput(true);
  return keys();
}

// A program that uses the standard streams as C and C++ programs do, around the library,
// for the tests of their contracts (tests/frame/stream_contract_test.cpp):
//   stream_contract_probe descriptors  the descriptors of stdin, stdout and stderr and
//                                      whether they are terminals, then a number entry
//   stream_contract_probe unsync       sync_with_stdio(false) after the start, a line and
//                                      a prompt on std::cout, a number entry on that row
//   stream_contract_probe unsync-before sync_with_stdio(false) before the start, then as
//                                      unsync
//   stream_contract_probe setvbuf      stdout fully buffered; a prompt with printf, then
//                                      a number entry on that row
//   stream_contract_probe threads      four threads write 2000 numbered lines each with
//                                      printf, std::cout and fwrite while the main thread
//                                      writes 2000 through the library, then a number entry
//   stream_contract_probe fork         output, a fork whose child ends with exit(3) as
//                                      after a failed exec, then a number entry
//   stream_contract_probe freopen      stdout to a file (argv[2]) and back, stdin from a
//                                      file (argv[3]) and back, around number entries
//   stream_contract_probe long         a line of 100 characters, then a number entry
//   stream_contract_probe nostart      no startProgram: a number entry, then std::getline
//   stream_contract_probe child        system() runs a child that lists a folder and puts
//                                      the terminal back in its normal mode, then a number
//                                      entry
// Each ends by printing the number and returning from main.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <brivel/frame/platform/console_platform.h>
#include <brivel/frame/program_frame.h>
#include <brivel/input/prompted_input.h>

namespace {

int finish(int number) {
  std::printf("got %d\n", number);
  return 0;
}

int descriptors() {
  brivel::startProgram();
  std::printf("fileno %d %d %d tty %d %d\n", fileno(stdin), fileno(stdout), fileno(stderr),
              isatty(fileno(stdin)), isatty(fileno(stdout)));
  return finish(brivel::inputInt("n? "));
}

int unsync(bool before) {
  if (before) std::ios::sync_with_stdio(false);
  brivel::startProgram();
  if (!before) std::ios::sync_with_stdio(false);
  std::cout << "unsynchronised\nn? ";
  int number = brivel::inputInt("");
  std::cout << "got " << number << std::endl;
  return 0;
}

int fullyBuffered() {
  static char buffer[4096];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  brivel::startProgram();
  std::printf("buffered n? ");
  return finish(brivel::inputInt(""));
}

void writeLines(int thread) {
  for (int line = 0; line < 2000; ++line) {
    if (thread % 3 == 0) {
      std::printf("T%d line %d\n", thread, line);
    } else if (thread % 3 == 1) {
      std::cout << ("T" + std::to_string(thread) + " line " + std::to_string(line) + "\n");
    } else {
      std::string text = "T" + std::to_string(thread) + " line " + std::to_string(line) + "\n";
      std::fwrite(text.data(), 1, text.size(), stdout);
    }
  }
}

int threads() {
  brivel::startProgram();
  std::vector<std::thread> writers;
  for (int thread = 0; thread < 4; ++thread) writers.emplace_back(writeLines, thread);
  // A line in one insertion, as each thread writes it: stdio keeps each call whole.
  for (int line = 0; line < 2000; ++line) brivel::consoleOut() << "T4 line " + std::to_string(line) + "\n";
  for (std::thread& writer : writers) writer.join();
  return finish(brivel::inputInt("n? "));
}

int forked() {
  brivel::startProgram();
  std::printf("before the fork\n");
  std::cout << "and std::cout ";
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) std::exit(3);  // as after an exec that failed
  int status = 0;
  waitpid(child, &status, 0);
  std::printf("child %d\n", WEXITSTATUS(status));
  return finish(brivel::inputInt("n? "));
}

int reopened(const char* outputPath, const char* inputPath) {
  brivel::startProgram();
  int output = dup(STDOUT_FILENO);
  int input = dup(STDIN_FILENO);
  std::printf("to the screen\n");
  if (!std::freopen(outputPath, "w", stdout)) return 2;
  std::printf("to the file %d\n", fileno(stdout));
  if (!std::freopen(("/proc/self/fd/" + std::to_string(output)).c_str(), "w", stdout)) return 2;
  if (!std::freopen(inputPath, "r", stdin)) return 2;
  char line[64] = "";
  if (!std::fgets(line, sizeof line, stdin)) return 2;
  std::printf("back %d, read %s", fileno(stdout), line);
  if (!std::freopen(("/proc/self/fd/" + std::to_string(input)).c_str(), "r", stdin)) return 2;
  return finish(brivel::inputInt("n? "));
}

int longLine() {
  brivel::startProgram();
  std::printf("%s\n", std::string(100, 'a').c_str());
  return finish(brivel::inputInt("n? "));
}

int withoutStart() {
  int number = brivel::inputInt("n? ");
  std::string line;
  std::getline(std::cin, line);
  std::printf("got %d line=[%s]\n", number, line.c_str());
  return 0;
}

int child() {
  brivel::startProgram();
  std::printf("the child:\n");
  std::fflush(stdout);
  if (std::system("echo listed; stty sane 2>/dev/null") != 0) return 2;
  return finish(brivel::inputInt("n? "));
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "descriptors") return descriptors();
  if (mode == "unsync") return unsync(false);
  if (mode == "unsync-before") return unsync(true);
  if (mode == "setvbuf") return fullyBuffered();
  if (mode == "threads") return threads();
  if (mode == "fork") return forked();
  if (mode == "freopen" && argc > 3) return reopened(argv[2], argv[3]);
  if (mode == "long") return longLine();
  if (mode == "child") return child();
  if (mode == "nostart") return withoutStart();
  return 64;
}

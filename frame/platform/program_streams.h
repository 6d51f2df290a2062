// The program's own standard streams, left as the C and C++ libraries made them.
//
// brivel never replaces stdout or stderr: fileno, isatty, freopen, setvbuf,
// sync_with_stdio(false), threads and fork keep the contracts of any C or C++ program.
// std::cout's stream buffer is the library's (legal for any program to do), so that the
// cursor model follows what the program writes through it; stdin is the console's line
// reader, which reports descriptor 0 (input/standard_input.h). What the program writes
// around the library (printf, puts, fwrite, std::cerr, an unsynchronised std::cout, a
// child process, write(2)) is made to go out before the library's own next output, and
// the devices bring their model up to date from it:
//   - the terminal asks where the cursor is, when the process wrote anything the library
//     did not (ProcessWriteCount);
//   - the stream device counts the columns of what stdio and std::cout still held
//     (stdoutBytesSince, programCoutBytes), the only part it can still see;
//   - the test kit's scripted device reads everything back from a file it captured the
//     descriptors into.
#pragma once

#include <sys/single_threaded.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string_view>

namespace brivel {

// The thread that made the console device: the library's own. std::cout written from any
// other thread goes to stdout as in a program without the library. Inline, and a load
// only while the process has one thread: std::cout asks at every insertion.
void markLibraryThread();
bool onLibraryThreadOfMany();
inline bool onLibraryThread() { return __libc_single_threaded || onLibraryThreadOfMany(); }

// The library's stream buffer that std::cout writes through, set once a device exists.
void setLibraryCoutBuffer(std::streambuf* buffer);
// True when std::cout writes through a buffer that is not the library's (the program set
// sync_with_stdio(false) after the start, or a buffer of its own). Inline: the stream
// device asks before every operation.
extern std::streambuf* libraryCoutBuffer;
inline bool coutBypassesLibrary() { return libraryCoutBuffer && std::cout.rdbuf() != libraryCoutBuffer; }

// What stdout's buffer took since `mark` (where it ended at the last look; nullptr for
// none), and the mark moved to where it ends now. `sentMeanwhile` says that the buffer may
// have been sent since (by the program's fflush, a full buffer, line buffering): only what
// it took after that can still be seen. Empty where the C library's buffer cannot be
// looked into (glibc's FILE layout is public and fixed by its ABI; other C libraries keep
// it private).
std::string_view stdoutBytesSince(const char*& mark, bool sentMeanwhile);
// Whether stdout's buffer ends elsewhere than at mark. Inline, as coutBypassesLibrary.
inline bool stdoutMovedFrom(const char* mark) {
#ifdef __GLIBC__
  return stdout->_IO_write_ptr != mark;
#else
  (void)mark;
  return false;
#endif
}
// What a std::cout buffer of the program's own holds, not yet sent.
std::string_view programCoutBytes();
// What stdout's buffer holds, for a signal handler that sends it before the process ends
// (glibc: reading two pointers; elsewhere empty).
std::string_view stdoutPendingForSignal();

// Sends what stdout, stderr and a std::cout of the program's own hold, in that order.
void flushProgramStreams();

// Counts the bytes this process (with the children it waited for) wrote, from
// /proc/self/io, so that a device can tell that something besides itself may have
// written to the terminal: any thread's write(2), stdio, a child such as system("ls").
// Writes elsewhere (a file, a pipe) count too; they only cost a question too many.
class ProcessWriteCount {
 public:
  ProcessWriteCount();
  ~ProcessWriteCount();
  ProcessWriteCount(const ProcessWriteCount&) = delete;
  ProcessWriteCount& operator=(const ProcessWriteCount&) = delete;

  // The device's own writes, which are not foreign.
  void addOwn(std::size_t bytes) { own_ += bytes; }
  // True when bytes were written that the device did not account for since the last
  // call (or when the count cannot be read at all: then nothing can be ruled out).
  bool foreignWritesSinceLastLook();

 private:
  std::uint64_t read();
  int fd_ = -1;
  std::uint64_t seen_ = 0;
  std::uint64_t own_ = 0;
};

}  // namespace brivel

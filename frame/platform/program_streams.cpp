#include "frame/platform/program_streams.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

namespace brivel {

std::streambuf* libraryCoutBuffer = nullptr;

namespace {

std::thread::id libraryThread;

// The put area of any stream buffer: pbase and pptr are protected, and a pointer to
// them taken through a derived class reaches them on any std::streambuf.
struct PutArea : std::streambuf {
  static std::string_view of(std::streambuf* buffer) {
    char* (std::streambuf::*base)() const = &PutArea::pbase;
    char* (std::streambuf::*next)() const = &PutArea::pptr;
    char* from = (buffer->*base)();
    char* to = (buffer->*next)();
    if (from == nullptr || to <= from) return {};
    return std::string_view(from, static_cast<std::size_t>(to - from));
  }
};

std::uint64_t numberAfter(const char* text, const char* label) {
  const char* at = std::strstr(text, label);
  return at ? std::strtoull(at + std::strlen(label), nullptr, 10) : 0;
}

}  // namespace

void markLibraryThread() { libraryThread = std::this_thread::get_id(); }

bool onLibraryThreadOfMany() {
  return libraryThread == std::thread::id() || libraryThread == std::this_thread::get_id();
}

void setLibraryCoutBuffer(std::streambuf* buffer) { libraryCoutBuffer = buffer; }


std::string_view stdoutBytesSince(const char*& mark, bool sentMeanwhile) {
#ifdef __GLIBC__
  const char* base = stdout->_IO_write_base;
  const char* end = stdout->_IO_write_ptr;
  const char* from = mark;
  if (sentMeanwhile || from == nullptr || from < base || from > end) from = base;
  mark = end;
  if (from == nullptr || end <= from) return {};
  return std::string_view(from, static_cast<std::size_t>(end - from));
#else
  (void)sentMeanwhile;
  mark = nullptr;
  return {};
#endif
}


std::string_view programCoutBytes() {
  if (!coutBypassesLibrary() || !std::cout.rdbuf()) return {};
  return PutArea::of(std::cout.rdbuf());
}

// What stdout holds is what its buffer took since it was last sent: two pointers read.
std::string_view stdoutPendingForSignal() {
  const char* fromTheStart = nullptr;
  return stdoutBytesSince(fromTheStart, true);
}

void flushProgramStreams() {
  if (__fpending(stdout) > 0) std::fflush(stdout);
  if (__fpending(stderr) > 0) std::fflush(stderr);
  if (!coutBypassesLibrary()) return;
  // The program's own buffers: sync_with_stdio(false) gives std::cout and std::clog
  // buffers of their own on the descriptors.
  if (!PutArea::of(std::cout.rdbuf()).empty()) std::cout.flush();
  if (std::clog.rdbuf() && !PutArea::of(std::clog.rdbuf()).empty()) std::clog.flush();
}


ProcessWriteCount::ProcessWriteCount() : fd_(::open("/proc/self/io", O_RDONLY | O_CLOEXEC)) {
  seen_ = read();
}

ProcessWriteCount::~ProcessWriteCount() {
  if (fd_ >= 0) ::close(fd_);
}

// wchar: every byte passed to write(2) by any thread of the process, and by its
// children once waited for.
std::uint64_t ProcessWriteCount::read() {
  if (fd_ < 0) return 0;
  char text[512];
  ssize_t got = ::pread(fd_, text, sizeof text - 1, 0);
  if (got <= 0) return 0;
  text[got] = '\0';
  return numberAfter(text, "wchar:");
}

bool ProcessWriteCount::foreignWritesSinceLastLook() {
  if (fd_ < 0) return true;
  std::uint64_t before = seen_ + own_;
  own_ = 0;
  seen_ = read();
  return seen_ > before;
}

}  // namespace brivel

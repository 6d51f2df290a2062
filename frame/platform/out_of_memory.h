// The end of a program that runs out of memory where it cannot go on: while the console
// device is made at the start, and while the graphics screen and its window are set up.
//
// There a failed allocation is no error a program could handle (std::bad_alloc would
// leave main, or, with too little memory left even to throw it, the C++ runtime calls
// std::terminate, "terminate called without an active exception"). So, for as long as an
// OutOfMemoryEnd lives, operator new does not throw: its new-handler says so in one line
// on stderr ("quellor: out of memory while starting"), puts the terminal back as it was
// found and ends the process with status 71 (EX_OSERR of sysexits.h). It allocates
// nothing, so it works with no memory at all left. Output the program buffered and has
// not sent yet is lost with the process, as on any abnormal end.
#pragma once

#include <new>

namespace brivel {

constexpr int OUT_OF_MEMORY_EXIT_STATUS = 71;

class OutOfMemoryEnd {
 public:
  // what: the step, as it completes "out of memory while ..." (a literal).
  explicit OutOfMemoryEnd(const char* what);
  ~OutOfMemoryEnd();
  OutOfMemoryEnd(const OutOfMemoryEnd&) = delete;
  OutOfMemoryEnd& operator=(const OutOfMemoryEnd&) = delete;

 private:
  std::new_handler previous_;
  const char* previousStep_;
};

}  // namespace brivel

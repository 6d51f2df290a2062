// A counting allocator for the programs that check when heap blocks are made (String's
// room rules, the line editor's keys, the string benchmark's counters): linking
// brivel_counting_allocator into a program replaces every form of operator new and delete
// there. Every form is replaced, so that no block of one allocator is returned to
// another (which a sanitizer run reports as a mismatch). The counts are the calling
// thread's, so that a helper thread's own work is not counted.
#pragma once

#include <cstddef>

namespace brivel::testing {

// The heap blocks operator new made on this thread since the program started.
long allocationsOnThisThread();
// The size asked for in the last of them (0 before the first).
std::size_t lastAllocationSizeOnThisThread();

}  // namespace brivel::testing

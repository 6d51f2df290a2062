// The library's process-wide state put back as a process starts with it: a session does
// it when it begins and ends, and the library's own tests between their cases.
#pragma once

namespace brivel::testing {

// The mouse: no driver detected, the cursor not believed hidden, no event remembered, no
// polling that keeps reporting on; and no end-of-input exit code set.
void resetMouseState();
// The mouse state as above, and the entry state (no entry aborted, no previous entry).
void resetLibraryState();

}  // namespace brivel::testing

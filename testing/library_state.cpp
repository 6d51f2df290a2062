/*
 * Writes the starting values straight into the library's global variables. The full reset clears
 * the entry state, then calls the mouse reset, so a mouse variable added there is covered by both.
 */
#include "testing/library_state.h"

#include <brivel/devices/key_wait.h>
#include "devices/key_wait_internals.h"
#include <brivel/devices/mouse.h>
#include "frame/platform/console_internals.h"
#include <brivel/frame/program_frame.h>
#include <brivel/input/line_editor.h>
#include "input/line_editor_detail.h"

namespace brivel::testing {

void resetMouseState() {
  mousePresent = 0;
  mouseCursorHidden = 0;
  mouseAtStart = 0;
  mouseEventState = 0;
  lastMouseX = 0;
  lastMouseY = 0;
  mousePollingKeepsReporting = false;
  consoleSetEndOfInputExitCode(0);
}

void resetLibraryState() {
  entryAborted = 0;
  line_editor_detail::forgetPreviousEntry();
  resetMouseState();
}

}  // namespace brivel::testing

#include "testing/library_state.h"

#include "devices/key_wait.h"
#include "devices/mouse.h"
#include "frame/console_platform.h"
#include "frame/program_frame.h"
#include "input/line_editor.h"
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

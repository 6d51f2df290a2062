# The floors of the library, from the top down, and what each may include: a source file
# includes headers of its own floor and of the floors below it, never of a floor above,
# except through the includes named in BRIVEL_LAYER_EXCEPTIONS. tests/layers checks every
# #include "..." and #include <brivel/...> of the library's sources and public headers
# against this table (cmake/check_layers.cmake).
#
# Read by the build and by the check script, so it only sets variables.

set(BRIVEL_FLOORS app input frame devices graphics sysinfo platform text numeric)

# The files of each floor: regular expressions on paths relative to the source root; a
# file belongs to the first floor, in the order above, whose expression matches it, and a
# library source that no floor claims fails the check. Each floor is a folder, and its
# public headers lie in the same folder under include/brivel/ (include/brivel/text/string.h
# is text's): frame/ holds the top floor (program start and finish, console helpers) in
# its own files, and the console platform beneath the other folders in frame/platform/.
set(BRIVEL_FLOOR_app "^app/")
set(BRIVEL_FLOOR_input "^(include/brivel/)?input/")
set(BRIVEL_FLOOR_frame "^(include/brivel/)?frame/[^/]+$")
set(BRIVEL_FLOOR_devices "^(include/brivel/)?devices/")
set(BRIVEL_FLOOR_graphics "^(include/brivel/)?graphics/")
set(BRIVEL_FLOOR_sysinfo "^(include/brivel/)?sysinfo/")
set(BRIVEL_FLOOR_platform "^(include/brivel/)?frame/platform/")
set(BRIVEL_FLOOR_text "^(include/brivel/)?text/")
set(BRIVEL_FLOOR_numeric "^(include/brivel/)?numeric/")

# The folders whose sources are checked (recursively), each with its public headers in
# include/brivel/<folder>/.
set(BRIVEL_LAYER_FOLDERS app input frame devices graphics sysinfo text numeric)

# The includes that go up, as "<including file> -> <included header>", the header as the
# include names it (a public header in angle brackets). The calls that must end the
# program from below its floor (a quit key during a wait, the mouse driver's fatal error,
# the graphics window's close button) go through the one small header of the program's end;
# startProgram routes standard input through the line editor.
set(BRIVEL_LAYER_EXCEPTIONS
  "frame/program_frame.cpp -> input/standard_input.h"
  "devices/key_wait.cpp -> <brivel/frame/program_end.h>"
  "devices/mouse.cpp -> <brivel/frame/program_end.h>"
  "graphics/graphics_console.cpp -> <brivel/frame/program_end.h>")

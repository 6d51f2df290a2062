# The floors of the library, from the top down, and what each may include: a source file
# includes headers of its own floor and of the floors below it, never of a floor above,
# except through the includes named in BRIVEL_LAYER_EXCEPTIONS. tests/layers checks every
# #include "..." of the library's sources against this table (cmake/check_layers.cmake).
#
# Read by the build and by the check script, so it only sets variables.

set(BRIVEL_FLOORS app input frame devices graphics sysinfo platform text numeric)

# The files of each floor: regular expressions on paths relative to the source root; a
# file belongs to the first floor, in the order above, whose expression matches it, and a
# library source that no floor claims fails the check. Each floor is a folder: frame/ holds
# the top floor (program start and finish, console helpers) in its own files, and the
# console platform beneath the other folders in frame/platform/.
set(BRIVEL_FLOOR_app "^app/")
set(BRIVEL_FLOOR_input "^input/")
set(BRIVEL_FLOOR_frame "^frame/[^/]+$")
set(BRIVEL_FLOOR_devices "^devices/")
set(BRIVEL_FLOOR_graphics "^graphics/")
set(BRIVEL_FLOOR_sysinfo "^sysinfo/")
set(BRIVEL_FLOOR_platform "^frame/platform/")
set(BRIVEL_FLOOR_text "^text/")
set(BRIVEL_FLOOR_numeric "^numeric/")

# The folders whose sources are checked (recursively).
set(BRIVEL_LAYER_FOLDERS app input frame devices graphics sysinfo text numeric)

# The includes that go up, as "<including file> -> <included header>". The calls that must
# end the program from below its floor (a quit key during a wait, the mouse driver's fatal
# error, the graphics window's close button) go through the one small header of the
# program's end; the graphics console reads the extended-key offset of the key waits.
set(BRIVEL_LAYER_EXCEPTIONS
  "devices/key_wait.cpp -> frame/program_end.h"
  "devices/mouse.cpp -> frame/program_end.h"
  "graphics/graphics_console.cpp -> frame/program_end.h"
  "graphics/graphics_console.cpp -> devices/key_wait.h")

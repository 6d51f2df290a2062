# The floors of the library, from the top down, and what each may include: a source file
# includes headers of its own floor and of the floors below it, never of a floor above,
# except through the includes named in BRIVEL_LAYER_EXCEPTIONS. tests/layers checks every
# #include "..." of the library's sources against this table (cmake/check_layers.cmake).
#
# Read by the build and by the check script, so it only sets variables.

set(BRIVEL_FLOORS app input frame devices graphics sysinfo platform text numeric)

# The files of each floor: regular expressions on paths relative to the source root; a
# file belongs to the first floor, in the order above, whose expression matches it, and a
# library source that no floor claims fails the check. frame/ holds two floors today: its
# top (program start and finish, console helpers) and the console platform beneath the
# other folders; the platform's files are named one by one. Code page 437 and the long
# double output are text's, though they still live in frame/.
set(BRIVEL_FLOOR_app "^app/")
set(BRIVEL_FLOOR_input "^input/")
set(BRIVEL_FLOOR_frame "^frame/(program_frame|program_end|console_helpers)\\.")
set(BRIVEL_FLOOR_devices "^devices/")
set(BRIVEL_FLOOR_graphics "^graphics/")
set(BRIVEL_FLOOR_sysinfo "^sysinfo/")
set(BRIVEL_FLOOR_platform
  "^frame/(console_device|console_platform|console_screen|cursor_model|graphics_window|key_codes|key_decoder|mouse_driver_model|posix_io|scripted_device|sdl_module|sdl_module_api|sound|stdio_routing|stream_device|system_devices|terminal_device|terminal_restore)\\.|^frame/sdl/")
set(BRIVEL_FLOOR_text "^text/|^frame/(cp437|long_double_output)\\.|^frame/cp437/")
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

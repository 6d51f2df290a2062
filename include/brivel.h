// brivel: every public header of the library in one include.
//
// A program on the library includes this one header, `#include <brivel.h>`, compiled with
// the include folder of the installed package (`pkg-config --cflags brivel`, or the CMake
// target brivel::brivel). Everything is in namespace brivel. The headers can also be
// included one by one by their folder names, "text/string.h" and so on.
#pragma once

// Program start and finish, console helpers, the console platform.
#include "frame/console_helpers.h"
#include "frame/platform/console_platform.h"
#include "text/cp437.h"
#include "frame/platform/key_codes.h"
#include "text/long_double_output.h"
#include "frame/program_end.h"
#include "frame/program_frame.h"

// String, its utilities, and the conversions between texts and numbers.
#include "text/number_format.h"
#include "text/number_parse.h"
#include "text/string.h"
#include "text/string_utils.h"

// Numeric helpers.
#include "numeric/numeric.h"

// Line editor, number validation, prompted entry.
#include "input/line_editor.h"
#include "input/number_validation.h"
#include "input/prompted_input.h"

// Mouse driver calls, key and click waits.
#include "devices/key_wait.h"
#include "devices/mouse.h"

// Graphics mode and the small BGI-style drawing layer.
#include "graphics/bgi.h"
#include "graphics/graphics_mode.h"

// Operating system detection.
#include "sysinfo/os_detection.h"

// brivel: every public header of the library in one include.
//
// A program on the library includes this one header, `#include <brivel.h>`, compiled with
// the include folder of the installed package (`pkg-config --cflags brivel`, or the CMake
// target brivel::brivel). Everything is in namespace brivel. The headers can also be
// included one by one, by their folders under brivel/: <brivel/text/string.h> and so on.
#pragma once

// Program start and finish, console helpers.
#include <brivel/frame/console_helpers.h>
#include <brivel/frame/program_end.h>
#include <brivel/frame/program_frame.h>

// The console platform, the names of the keys and how written text is read.
#include <brivel/frame/platform/console_platform.h>
#include <brivel/frame/platform/key_codes.h>
#include <brivel/frame/platform/text_colours.h>
#include <brivel/frame/platform/text_encoding.h>

// String, its utilities, the conversions between texts and numbers, code page 437, the
// output of long doubles.
#include <brivel/text/cp437.h>
#include <brivel/text/long_double_output.h>
#include <brivel/text/number_format.h>
#include <brivel/text/number_parse.h>
#include <brivel/text/string.h>
#include <brivel/text/string_utils.h>

// Numeric helpers, and the x87's extended format on every CPU.
#include <brivel/numeric/extended_float.h>
#include <brivel/numeric/numeric.h>

// Line editor, number validation, prompted entry.
#include <brivel/input/line_editor.h>
#include <brivel/input/number_validation.h>
#include <brivel/input/prompted_input.h>

// Mouse driver calls, key and click waits.
#include <brivel/devices/key_wait.h>
#include <brivel/devices/mouse.h>

// Graphics mode and the small BGI-style drawing layer.
#include <brivel/graphics/bgi.h>
#include <brivel/graphics/graphics_mode.h>

// Operating system detection.
#include <brivel/sysinfo/os_detection.h>

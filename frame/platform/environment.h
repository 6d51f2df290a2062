// The environment, as the library reads it.
//
// A program may run with more rights than the user who started it: set-user-ID or
// set-group-ID, or with file capabilities (the kernel then marks the process AT_SECURE).
// Its environment is still the user's to choose, so nothing the library takes from there
// (a module to load, the terminal's description, a display, a delay) may steer such a
// program. Every variable the library uses is read through environmentValue, which then
// answers as if the variable were unset, as the dynamic loader does for LD_PRELOAD.
// Header-only, so that the SDL module reads its variables by the same rule.
#pragma once

#include <sys/auxv.h>

#include <cstdlib>

namespace brivel {

// The value of the variable name, or nullptr when it is unset or the process runs with
// raised rights.
inline const char* environmentValue(const char* name) { return secure_getenv(name); }

// Whether the process runs with more rights than its user (the kernel's AT_SECURE).
inline bool runsWithRaisedRights() { return getauxval(AT_SECURE) != 0; }

}  // namespace brivel

// Loads the SDL-backed module (libbrivel_sdl.so) on first use.
//
// Where it is looked for, in order: the file named by the environment variable
// BRIVEL_SDL_MODULE (an explicit override); brivel/ beside the shared library libbrivel.so,
// wherever it was loaded from (dladdr; not for a program linked with the static library);
// lib/brivel beside the program's own folder (<prefix>/bin/program -> <prefix>/lib/brivel,
// so a moved installation still finds it); each folder of the program's library search
// path (its run path, which the static link flags of the installed package and brivel's
// build tree point at the module's folder; LD_LIBRARY_PATH; the system's folders); and last
// the module under the libdir chosen when brivel was configured. A module that is missing, fails to load or answers another interface version
// is skipped; when none loads, sound is silent and graphics draw into the framebuffer alone.
#pragma once

#include "frame/platform/sdl/sdl_module_api.h"

namespace brivel {

// The module's table, loading it on the first call; nullptr when no module could be loaded.
const BrivelSdlApi* sdlModule();

// True once sdlModule() has loaded the module (it never unloads).
bool sdlModuleLoaded();

}  // namespace brivel

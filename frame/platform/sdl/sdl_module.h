// Loads the SDL-backed module (libbrivel_sdl.so) on first use.
//
// Where it is looked for, in order: the file named by the environment variable
// BRIVEL_SDL_MODULE (an explicit override); brivel/ beside the shared library libbrivel.so,
// wherever it was loaded from (dladdr; not for a program linked with the static library);
// lib/brivel beside the program's own folder (<prefix>/bin/program -> <prefix>/lib/brivel,
// so a moved installation still finds it); each folder of the program's library search
// path (its run path, which the static link flags of the installed package and brivel's
// build tree point at the module's folder; LD_LIBRARY_PATH; the system's folders); and last
// the module under the libdir chosen when brivel was configured. A program that runs with
// more rights than its user (set-user-ID, set-group-ID, file capabilities) looks only there:
// every other place is one its user can choose. Only a regular file (or a link to one) is
// opened: a FIFO would block the open until a writer came, a device may never answer. A
// module that is missing, is no regular file, fails to load or answers another interface
// version is skipped; when none loads, sound is silent and graphics draw into the
// framebuffer alone.
#pragma once

#include <string>
#include <vector>

#include "frame/platform/sdl/sdl_module_api.h"

namespace brivel {

// The places the module may be, each empty where there is none.
struct SdlModulePlaces {
  std::string named;  // BRIVEL_SDL_MODULE
  std::string besideSharedLibrary;
  std::string besideProgram;
  std::vector<std::string> searchPath;
  std::string installed;
};

// The paths to try, in order; with raisedRights only the installed one.
std::vector<std::string> sdlModuleCandidates(const SdlModulePlaces& places, bool raisedRights);

// Whether path names a regular file (following links), the only kind given to dlopen.
bool isLoadableModuleFile(const std::string& path);

// The module's table, loading it on the first call; nullptr when no module could be loaded.
const BrivelSdlApi* sdlModule();

// True once sdlModule() has loaded the module (it never unloads).
bool sdlModuleLoaded();

}  // namespace brivel

#include "frame/sdl_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace brivel {
namespace {

// The build defines these three paths; a build without them (a bare compile of the library)
// still finds the module through the environment.
#ifndef BRIVEL_SDL_MODULE_BUILD_PATH
#define BRIVEL_SDL_MODULE_BUILD_PATH ""
#endif
#ifndef BRIVEL_SDL_MODULE_INSTALL_PATH
#define BRIVEL_SDL_MODULE_INSTALL_PATH ""
#endif
#ifndef BRIVEL_SDL_MODULE_RELATIVE_PATH
#define BRIVEL_SDL_MODULE_RELATIVE_PATH ""
#endif

// The module as installed beside the program: <prefix>/bin/program finds
// <prefix>/lib/brivel/libbrivel_sdl.so, wherever the prefix was moved to.
std::string besideProgram() {
  if (*BRIVEL_SDL_MODULE_RELATIVE_PATH == '\0') return {};
  char self[4096];
  ssize_t size = readlink("/proc/self/exe", self, sizeof self - 1);
  if (size <= 0) return {};
  std::string path(self, static_cast<std::size_t>(size));
  std::size_t binary = path.rfind('/');
  std::size_t folder = binary == std::string::npos || binary == 0 ? std::string::npos : path.rfind('/', binary - 1);
  if (folder == std::string::npos) return {};
  return path.substr(0, folder + 1) + BRIVEL_SDL_MODULE_RELATIVE_PATH;
}

const BrivelSdlApi* loadFrom(const char* path) {
  if (path == nullptr || *path == '\0') return nullptr;
  // RTLD_LOCAL keeps SDL's symbols out of the program's namespace; RTLD_NOW makes a module
  // with an unresolved symbol fail here rather than at its first call.
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  auto entry = reinterpret_cast<BrivelSdlEntry>(dlsym(handle, BRIVEL_SDL_ENTRY_NAME));
  const BrivelSdlApi* api = entry != nullptr ? entry(BRIVEL_SDL_API_VERSION) : nullptr;
  if (api == nullptr || api->version != BRIVEL_SDL_API_VERSION) {
    dlclose(handle);
    return nullptr;
  }
  // The handle stays open for the life of the process: SDL keeps threads and handlers.
  return api;
}

// An installed program takes the module installed with it before the build tree's, which
// the installed library still names and which may be older or newer than the installation.
const BrivelSdlApi* loadModule() {
#ifdef BRIVEL_WITHOUT_SDL
  return nullptr;  // built without the module: nothing to look for
#endif
  const std::string beside = besideProgram();
  const char* candidates[] = {std::getenv("BRIVEL_SDL_MODULE"), beside.c_str(), BRIVEL_SDL_MODULE_BUILD_PATH,
                              BRIVEL_SDL_MODULE_INSTALL_PATH};
  for (const char* path : candidates)
    if (const BrivelSdlApi* api = loadFrom(path)) return api;
  return nullptr;
}

bool& loadedFlag() {
  static bool loaded = false;
  return loaded;
}

}  // namespace

const BrivelSdlApi* sdlModule() {
  static const BrivelSdlApi* api = [] {
    const BrivelSdlApi* found = loadModule();
    loadedFlag() = found != nullptr;
    return found;
  }();
  return api;
}

bool sdlModuleLoaded() { return loadedFlag(); }

}  // namespace brivel

// Finding and loading libbrivel_sdl.so with dlopen on first use, and checking that its
// interface version is the one this library was built with.
#include "frame/platform/sdl/sdl_module.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "frame/platform/environment.h"

namespace brivel {
namespace {

#ifdef BRIVEL_WITHOUT_SDL

// Built without the module: nothing to look for (tones are silent, graphics are drawn
// into the framebuffer only).
const BrivelSdlApi* loadModule() { return nullptr; }

#else

// The build defines these; a bare compile of the library still finds the module through
// the environment and the program's library search path.
#ifndef BRIVEL_SDL_MODULE_NAME
#define BRIVEL_SDL_MODULE_NAME "libbrivel_sdl.so"
#endif
#ifndef BRIVEL_SDL_MODULE_INSTALL_PATH
#define BRIVEL_SDL_MODULE_INSTALL_PATH ""
#endif
#ifndef BRIVEL_SDL_MODULE_RELATIVE_PATH
#define BRIVEL_SDL_MODULE_RELATIVE_PATH ""
#endif

// The folder part of path, with its final '/'; empty when path has none.
std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The module installed beside the shared library: <libdir>/libbrivel.so.1 finds
// <libdir>/brivel/libbrivel_sdl.so, wherever that libdir is. Empty when this code is
// linked into the program itself (the static library), whose object has no name of its own.
std::string besideSharedLibrary() {
  Dl_info info{};
  link_map* object = nullptr;
  if (dladdr1(reinterpret_cast<void*>(&besideSharedLibrary), &info, reinterpret_cast<void**>(&object),
              RTLD_DL_LINKMAP) == 0 ||
      object == nullptr || object->l_name == nullptr || object->l_name[0] == '\0')
    return {};
  const std::string folder = folderOf(object->l_name);
  return folder.empty() ? std::string() : folder + "brivel/" BRIVEL_SDL_MODULE_NAME;
}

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

// The module in each folder of the program's library search path (its run path, which the
// static link flags of the installed package and brivel's build tree point at the module's
// folder, LD_LIBRARY_PATH and the system's folders), as the dynamic loader would search
// them for the program. The folders are asked for rather than left to dlopen: an
// interposed dlopen (a sanitizer's) searches as if called from itself.
std::vector<std::string> onProgramSearchPath() {
  std::vector<std::string> found;
  void* program = dlopen(nullptr, RTLD_LAZY);
  if (program == nullptr) return found;
  Dl_serinfo size{};
  if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0) {
    std::vector<unsigned char> storage(size.dls_size);
    auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) == 0 && dlinfo(program, RTLD_DI_SERINFO, info) == 0)
      for (unsigned int i = 0; i < info->dls_cnt; ++i)
        found.push_back(std::string(info->dls_serpath[i].dls_name) + "/" BRIVEL_SDL_MODULE_NAME);
  }
  dlclose(program);
  return found;
}

const BrivelSdlApi* loadFrom(const std::string& path) {
  if (!isLoadableModuleFile(path)) return nullptr;
  // RTLD_LOCAL keeps SDL's symbols out of the program's namespace; RTLD_NOW makes a module
  // with an unresolved symbol fail here rather than at its first call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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

SdlModulePlaces modulePlaces() {
  SdlModulePlaces places;
  if (const char* named = environmentValue("BRIVEL_SDL_MODULE")) places.named = named;
  places.besideSharedLibrary = besideSharedLibrary();
  places.besideProgram = besideProgram();
  places.searchPath = onProgramSearchPath();
  places.installed = BRIVEL_SDL_MODULE_INSTALL_PATH;
  return places;
}

const BrivelSdlApi* loadModule() {
  for (const std::string& path : sdlModuleCandidates(modulePlaces(), runsWithRaisedRights()))
    if (const BrivelSdlApi* api = loadFrom(path)) return api;
  return nullptr;
}

#endif  // BRIVEL_WITHOUT_SDL

}  // namespace

// The environment names a module on purpose (a test, a module of another build), so it
// comes first. Then the places that follow the files wherever they were installed or
// moved: beside the shared library, beside the program, the program's search path. The
// prefix chosen when brivel was configured comes last: `cmake --install --prefix` may
// have put the module elsewhere. With raised rights every place but that one is the
// user's to choose (the environment, a hard link to the program in a folder of theirs, a
// run path relative to it), and a module runs its constructors with those rights.
std::vector<std::string> sdlModuleCandidates(const SdlModulePlaces& places, bool raisedRights) {
  std::vector<std::string> candidates;
  if (!raisedRights) {
    candidates = {places.named, places.besideSharedLibrary, places.besideProgram};
    candidates.insert(candidates.end(), places.searchPath.begin(), places.searchPath.end());
  }
  candidates.push_back(places.installed);
  candidates.erase(std::remove(candidates.begin(), candidates.end(), std::string()), candidates.end());
  return candidates;
}

bool isLoadableModuleFile(const std::string& path) {
  struct stat status {};
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

namespace {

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

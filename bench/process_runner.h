// Finding and building the programs a benchmark runs: this executable's place, the quellor
// to measure, scratch folders, and a small reference program built with the system's C++
// compiler. The programs themselves run through the test support's child-process runner
// (tests/support/child_process.h).
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace brivel::bench {

// The path of this executable, or "" when the system does not say.
inline std::string executablePath() {
  char self[4096];
  ssize_t size = readlink("/proc/self/exe", self, sizeof self - 1);
  return size > 0 ? std::string(self, static_cast<std::size_t>(size)) : std::string();
}

// A path next to this executable's folder: "../app/quellor" from build/bench/.
inline std::string besideExecutable(const std::string& relative) {
  const std::string path = executablePath();
  if (path.empty()) return relative;
  return path.substr(0, path.rfind('/') + 1) + relative;
}

inline bool isExecutable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The quellor to measure: BRIVEL_BENCH_QUELLOR when set (to measure another build, say
// the one before a change, with the same benchmark), else the one of this build.
inline std::string quellorToMeasure() {
  const char* chosen = std::getenv("BRIVEL_BENCH_QUELLOR");
  return chosen && *chosen ? chosen : besideExecutable("../app/quellor");
}

// A fresh scratch folder, removed with removeFolder.
inline std::string makeScratchFolder() {
  char pattern[] = "/tmp/brivel-bench-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "";
}

inline void removeFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::string command = "rm -rf '" + folder + "'";
  int status = std::system(command.c_str());
  (void)status;
}

// Compiles source with the system's C++ compiler; the program's path, or "" when it fails.
inline std::string compileProgram(const std::string& folder, const std::string& name,
                                  const std::string& source) {
  const std::string sourcePath = folder + "/" + name + ".cpp";
  const std::string programPath = folder + "/" + name;
  std::ofstream(sourcePath) << source;
  std::string command = "c++ -O2 -o '" + programPath + "' '" + sourcePath + "' 2>/dev/null";
  return std::system(command.c_str()) == 0 ? programPath : "";
}

}  // namespace brivel::bench

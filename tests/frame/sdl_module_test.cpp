// Where the SDL module is looked for and what is given to dlopen: the choice of places
// with and without raised rights, the kind of file loaded, and a program that loads it
// under both conditions.
#include "frame/platform/sdl/sdl_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace brivel {
namespace {

using brivel::testing::ChildOptions;
using brivel::testing::ChildProcess;
using brivel::testing::ChildStream;

const std::string kProbe = BRIVEL_SDL_MODULE_PROBE;
const std::string kPlantedModule = BRIVEL_PLANTED_MODULE;

TEST(SdlModuleCandidates, RaisedRightsLeaveOnlyTheInstalledPath) {
  const SdlModulePlaces all{"/home/user/planted.so", "/opt/lib/brivel/m.so", "/opt/bin/../lib/brivel/m.so",
                            {"/run/path/m.so", "/usr/lib/m.so"}, "/usr/local/lib/brivel/m.so"};
  SdlModulePlaces none;
  SdlModulePlaces onlyNamed;
  onlyNamed.named = "/tmp/m.so";
  struct Case {
    const char* name;
    const SdlModulePlaces& places;
    bool raisedRights;
    std::vector<std::string> wanted;
  };
  const std::vector<Case> cases = {
      {"every place, in order", all, false,
       {"/home/user/planted.so", "/opt/lib/brivel/m.so", "/opt/bin/../lib/brivel/m.so", "/run/path/m.so",
        "/usr/lib/m.so", "/usr/local/lib/brivel/m.so"}},
      {"raised rights", all, true, {"/usr/local/lib/brivel/m.so"}},
      {"no place known", none, false, {}},
      {"raised rights, no installed path", onlyNamed, true, {}},
      {"only the environment's", onlyNamed, false, {"/tmp/m.so"}},
  };
  for (const Case& c : cases) EXPECT_EQ(sdlModuleCandidates(c.places, c.raisedRights), c.wanted) << c.name;
}

// The probe with BRIVEL_SDL_MODULE set to module: its output and its standard error.
struct ProbeRun {
  std::optional<int> status;
  std::string output;
};

ProbeRun runProbe(const std::string& module, bool raisedRights) {
  ChildOptions options;
  options.input = ChildStream::null();
  options.errors = ChildStream::sameAsOutput();
  ChildProcess child(
      [&]() -> int {
        setenv("BRIVEL_SDL_MODULE", module.c_str(), 1);
        // A real user ID that differs from the effective one: the kernel starts the
        // program as it starts a set-user-ID one, with AT_SECURE.
        if (raisedRights && setresuid(65534, 0, 0) != 0) return 99;
        execl(kProbe.c_str(), kProbe.c_str(), static_cast<char*>(nullptr));
        return 98;
      },
      options);
  ProbeRun run;
  child.readToEnd(std::chrono::seconds(20));
  run.output = child.seen();
  run.status = child.wait(std::chrono::seconds(5));
  return run;
}

TEST(SdlModuleLoading, TheEnvironmentsModuleIsIgnoredWithRaisedRights) {
  if (geteuid() != 0) GTEST_SKIP() << "starting a program with raised rights needs root";
  ProbeRun plain = runProbe(kPlantedModule, false);
  EXPECT_EQ(plain.status, 0);
  EXPECT_NE(plain.output.find("planted module constructor ran"), std::string::npos) << plain.output;
  ProbeRun raised = runProbe(kPlantedModule, true);
  EXPECT_EQ(raised.status, 0) << raised.output;
  EXPECT_EQ(raised.output.find("planted module constructor ran"), std::string::npos) << raised.output;
}

}  // namespace
}  // namespace brivel

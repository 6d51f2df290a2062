// Where the SDL module is looked for and what is given to dlopen: the choice of places
// with and without raised rights, the kind of file loaded, and a program that loads it
// under both conditions.
#include "frame/platform/sdl/sdl_module.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace brivel {
namespace {

const std::string kProbe = BRIVEL_SDL_MODULE_PROBE;
const std::string kPlantedModule = BRIVEL_PLANTED_MODULE;

// Without raised rights the candidates keep the order of the fields, and empty places are dropped.
// With them only the last field, the installed path, may remain; if it is empty the list is empty
// too, and no other place fills in.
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

class SdlModuleFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/brivel-sdl-module-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
  }
  void TearDown() override {
    // Lists the entries of all tests of this fixture; removing one that a test did not make just
    // fails, and that is ignored. A test that makes an entry under a new name must add it here,
    // since the last rmdir only removes an empty folder.
    for (const char* entry : {"/module.so", "/link.so", "/fifo", "/dangling.so", "/folder.so"}) {
      std::string path = folder_ + entry;
      if (std::remove(path.c_str()) != 0) rmdir(path.c_str());
    }
    rmdir(folder_.c_str());
  }
  std::string folder_;
};

// The module file is left empty, so the answer rests on the kind of file and not on its contents.
// Links are followed: link.so counts as the regular file it leads to, while dangling.so leads
// nowhere and is refused.
TEST_F(SdlModuleFiles, OnlyARegularFileOrALinkToOneIsLoadable) {
  std::FILE* file = std::fopen((folder_ + "/module.so").c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  ASSERT_EQ(symlink((folder_ + "/module.so").c_str(), (folder_ + "/link.so").c_str()), 0);
  ASSERT_EQ(mkfifo((folder_ + "/fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink((folder_ + "/missing.so").c_str(), (folder_ + "/dangling.so").c_str()), 0);
  ASSERT_EQ(mkdir((folder_ + "/folder.so").c_str(), 0700), 0);
  struct Case {
    std::string path;
    bool loadable;
  };
  const std::vector<Case> cases = {
      {folder_ + "/module.so", true}, {folder_ + "/link.so", true},    {folder_ + "/fifo", false},
      {folder_ + "/folder.so", false}, {folder_ + "/dangling.so", false}, {folder_ + "/missing.so", false},
      {"/dev/null", false},           {"/dev/zero", false},             {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isLoadableModuleFile(c.path), c.loadable) << c.path;
}

// The probe's output with BRIVEL_SDL_MODULE set to module; its status must be 0.
struct ProbeRun {
  int status = -1;
  std::string output;
};

ProbeRun runProbe(const std::string& module, bool raisedRights) {
  ProbeRun run;
  run.output = brivel::testing::runWithRights({kProbe}, {"BRIVEL_SDL_MODULE=" + module}, raisedRights, &run.status);
  return run;
}

// The planted module's constructor prints a line when it is loaded, so the output tells whether
// that happened. The plain run comes first as a control: it shows that the module does load from
// the variable, so the missing line in the raised run comes from the raised rights and not from a
// broken module.
TEST(SdlModuleLoading, TheEnvironmentsModuleIsIgnoredWithRaisedRights) {
  if (geteuid() != 0) GTEST_SKIP() << "starting a program with raised rights needs root";
  ProbeRun plain = runProbe(kPlantedModule, false);
  EXPECT_EQ(plain.status, 0);
  EXPECT_NE(plain.output.find("planted module constructor ran"), std::string::npos) << plain.output;
  ProbeRun raised = runProbe(kPlantedModule, true);
  EXPECT_EQ(raised.status, 0) << raised.output;
  EXPECT_EQ(raised.output.find("planted module constructor ran"), std::string::npos) << raised.output;
}

TEST_F(SdlModuleFiles, AFifoOrAFolderNamedAsTheModuleIsPassedOver) {
  ASSERT_EQ(mkfifo((folder_ + "/fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((folder_ + "/folder.so").c_str(), 0700), 0);
  // Opening a fifo for reading normally blocks until a writer comes, and /dev/zero has no end, so
  // the probe has to pass them over by their kind. The exact output also shows that no message is
  // printed about the place passed over.
  for (const std::string& path : {folder_ + "/fifo", folder_ + "/folder.so", std::string("/dev/zero")}) {
    ProbeRun run = runProbe(path, false);
    EXPECT_EQ(run.status, 0) << path << ": " << run.output;
    // The build's own module, found in the next place, loads instead.
    EXPECT_EQ(run.output, "module loaded\n") << path;
  }
}

}  // namespace
}  // namespace brivel

// Operating system detection: the first non-empty line decides, and the files it leaves.
//
// The command's output is faked with printf on a temporary directory standing for the
// drive, through the detail entry point; the last tests run the real detection with HOME
// pointing at a temporary directory.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <brivel/sysinfo/os_detection.h>
#include "sysinfo/os_detection_detail.h"
#include "support/child_process.h"
#include "support/child_process.h"

namespace brivel {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<fs::path> entriesOf(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) entries.push_back(entry.path());
  return entries;
}

// A fresh temporary directory standing for the drive, removed with all it holds.
class DriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brivel-osdetect-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    drive = pattern;
  }
  void TearDown() override { fs::remove_all(drive); }

  void makeMiscFolder() { fs::create_directories(misc()); }
  fs::path misc() const { return drive / "brivel" / "misc"; }
  fs::path resultFile() const { return misc() / "osver"; }
  fs::path scratchFile() const { return misc() / "tempver"; }

  // The detection on this drive, with a command whose output is exactly `output`.
  std::int16_t detectWithOutput(const std::string& output) {
    return os_detection_detail::detectOperatingSystemOn(drive.string(), {"printf", "%s", output});
  }

  fs::path drive;
};

const std::string HUNDRED_X(100, 'x');

struct OutputCase {
  const char* what;
  std::string output;
  std::int16_t expected;
  std::string resultLine;  // what the result file holds before its line end
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.what; }

// "empty line, then Windows 95" -> "empty_line_then_Windows_95", a test name gtest accepts.
std::string caseName(const ::testing::TestParamInfo<OutputCase>& info) {
  std::string name;
  for (const char* p = info.param.what; *p != '\0'; ++p) {
    const bool word = std::isalnum(static_cast<unsigned char>(*p)) != 0;
    if (word) {
      name += *p;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

class FirstLineDecides : public DriveTest, public ::testing::WithParamInterface<OutputCase> {};

// Every output with a non-empty line: the result file holds that line (cut to 79
// characters) and a line end, and the scratch file is gone.
TEST_P(FirstLineDecides, ClassifiesKeepsTheLineAndRemovesTheScratchFile) {
  const OutputCase& c = GetParam();
  makeMiscFolder();
  EXPECT_EQ(detectWithOutput(c.output), c.expected) << c.what;
  EXPECT_EQ(readFile(resultFile()), c.resultLine + "\n") << c.what;
  EXPECT_FALSE(fs::exists(fs::symlink_status(scratchFile()))) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FirstLineDecides,
    ::testing::Values(
        OutputCase{"empty line, then Windows 95", "\nWindows 95. [Version 4.00.950]\n",
                   OS_WINDOWS_95, "Windows 95. [Version 4.00.950]"},
        OutputCase{"several empty lines first", "\n\n\nMS DOS Version 6.22\n", OS_MS_DOS,
                   "MS DOS Version 6.22"},
        OutputCase{"MS DOS", "MS DOS Version 6.22\n", OS_MS_DOS, "MS DOS Version 6.22"},
        OutputCase{"both phrases: Windows 95 wins, wherever it stands",
                   "MS DOS 7.0 under Windows 95\n", OS_WINDOWS_95,
                   "MS DOS 7.0 under Windows 95"},
        OutputCase{"hyphen instead of space", "MS-DOS Version 6.22\n", OS_UNKNOWN,
                   "MS-DOS Version 6.22"},
        OutputCase{"lower case windows", "windows 95\n", OS_UNKNOWN, "windows 95"},
        OutputCase{"lower case dos", "ms dos 6\n", OS_UNKNOWN, "ms dos 6"},
        OutputCase{"phrase cut in two", "Windows\n95\n", OS_UNKNOWN, "Windows"},
        OutputCase{"decisive first line, matching later line",
                   "Linux 6.1.0\nWindows 95\nMS DOS\n", OS_UNKNOWN, "Linux 6.1.0"},
        OutputCase{"no line end at the end", "Windows 95", OS_WINDOWS_95, "Windows 95"},
        OutputCase{"100 characters: only the first 79 count", HUNDRED_X + "\n", OS_UNKNOWN,
                   std::string(79, 'x')},
        OutputCase{"phrase ends at character 79", std::string(69, 'x') + "Windows 95" +
                                                      std::string(21, 'x') + "\n",
                   OS_WINDOWS_95, std::string(69, 'x') + "Windows 95"},
        OutputCase{"phrase crosses character 79",
                   std::string(70, 'x') + "Windows 95" + std::string(20, 'x') + "\n",
                   OS_UNKNOWN, std::string(70, 'x') + "Windows 9"},
        OutputCase{"rest of a long line is not a next line",
                   std::string(79, 'x') + "Windows 95\n", OS_UNKNOWN, std::string(79, 'x')}),
    caseName);

// Output with no non-empty line: the result file is gone (also one left from before),
// the scratch file stays with the command's output.
TEST_F(DriveTest, NoNonEmptyLineLeavesOnlyTheScratchFile) {
  for (const std::string output : {"", "\n", "\n\n\n"}) {
    makeMiscFolder();
    writeFile(resultFile(), "Windows 95\n");
    EXPECT_EQ(detectWithOutput(output), OS_UNKNOWN);
    EXPECT_FALSE(fs::exists(resultFile()));
    EXPECT_EQ(readFile(scratchFile()), output);
  }
}

// A scratch file from an earlier run is replaced, not appended to or read.
TEST_F(DriveTest, EarlierScratchFileIsTruncated) {
  makeMiscFolder();
  writeFile(scratchFile(), "Windows 95 from an earlier run\n");
  EXPECT_EQ(detectWithOutput(""), OS_UNKNOWN);
  EXPECT_FALSE(fs::exists(resultFile()));
  EXPECT_EQ(readFile(scratchFile()), "");
}

// Without the folder nothing is created anywhere on the drive.
TEST_F(DriveTest, MissingFolderCreatesNothing) {
  EXPECT_EQ(detectWithOutput("Windows 95\n"), OS_UNKNOWN);
  EXPECT_TRUE(entriesOf(drive).empty());

  fs::create_directory(drive / "brivel");
  EXPECT_EQ(detectWithOutput("Windows 95\n"), OS_UNKNOWN);
  EXPECT_EQ(entriesOf(drive), std::vector<fs::path>{drive / "brivel"});
}

// A command that cannot be run gives no line to classify and no result file.
TEST_F(DriveTest, CommandNotFoundAnswersUnknown) {
  makeMiscFolder();
  writeFile(resultFile(), "MS DOS\n");
  EXPECT_EQ(os_detection_detail::detectOperatingSystemOn(drive.string(),
                                                         {"brivel-no-such-command"}),
            OS_UNKNOWN);
  EXPECT_FALSE(fs::exists(resultFile()));
}

// No shell sees the paths: quotes, semicolons and command substitutions in the drive's
// name are just characters of a file name.
TEST_F(DriveTest, ShellCharactersInThePathRunNothing) {
  const fs::path odd = drive / "a b;touch injected;'$(touch injected2)'`touch injected3`";
  fs::create_directories(odd / "brivel" / "misc");
  // A shell, had one run, would have made its files in the working directory.
  const fs::path savedDirectory = fs::current_path();
  fs::current_path(drive);
  const std::int16_t answer = os_detection_detail::detectOperatingSystemOn(
      odd.string(), {"printf", "%s", "Windows 95\n"});
  fs::current_path(savedDirectory);
  EXPECT_EQ(answer, OS_WINDOWS_95);
  EXPECT_EQ(readFile(odd / "brivel" / "misc" / "osver"), "Windows 95\n");
  for (const char* name : {"injected", "injected2", "injected3"}) {
    EXPECT_FALSE(fs::exists(drive / name)) << name;
  }
}

// A symbolic link planted as the scratch file does not lead the output outside the folder.
TEST_F(DriveTest, LinkedScratchFileWritesNothingOutside) {
  makeMiscFolder();
  const fs::path outside = drive / "outside";
  fs::create_symlink(outside, scratchFile());
  EXPECT_EQ(detectWithOutput("Windows 95\n"), OS_UNKNOWN);
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(resultFile()));
}

// The detection run in a child process, so that a detection that blocks cannot hold up
// the test: its answer, or nothing when it had not ended after a second.
std::optional<std::int16_t> detectWithinASecond(const fs::path& drive) {
  testing::ChildOptions options;
  options.input = options.output = testing::ChildStream::keep();
  options.errors = testing::ChildStream::keep();
  testing::ChildProcess child(
      [&drive] {
        return os_detection_detail::detectOperatingSystemOn(drive.string(), {"printf", "%s", "Windows 95\n"});
      },
      options);
  std::optional<int> status = child.wait(std::chrono::seconds(1));
  // One still running is killed as the child goes.
  if (!status || child.endingSignal() != 0) return std::nullopt;
  return static_cast<std::int16_t>(*status);
}

// A FIFO or a folder where a file of the detection belongs is left as it is, and the
// detection neither blocks on it nor writes anything.
TEST_F(DriveTest, SomethingOtherThanAFileAtEitherPathIsLeftAlone) {
  const struct {
    const char* what;
    bool (*plant)(const fs::path&);
    fs::file_type type;
  } kinds[] = {
      {"FIFO", [](const fs::path& path) { return mkfifo(path.c_str(), 0600) == 0; }, fs::file_type::fifo},
      {"folder", [](const fs::path& path) { return fs::create_directory(path); }, fs::file_type::directory},
  };
  for (const auto& kind : kinds) {
    for (bool atScratch : {true, false}) {
      const std::string trace = std::string(kind.what) + (atScratch ? " at the scratch path" : " at the result path");
      fs::remove_all(misc());
      makeMiscFolder();
      const fs::path planted = atScratch ? scratchFile() : resultFile();
      ASSERT_TRUE(kind.plant(planted)) << trace;
      EXPECT_EQ(detectWithinASecond(drive), std::optional<std::int16_t>(OS_UNKNOWN)) << trace;
      EXPECT_EQ(entriesOf(misc()), std::vector<fs::path>{planted}) << trace;
      EXPECT_EQ(fs::symlink_status(planted).type(), kind.type) << trace;
    }
  }
}

// The real detection: the home directory is the drive and `uname -sr` the command.
class HomeDriveTest : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    const char* home = getenv("HOME");
    if (home != nullptr) savedHome = home;
    setenv("HOME", drive.c_str(), 1);
  }
  void TearDown() override {
    if (savedHome) {
      setenv("HOME", savedHome->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    DriveTest::TearDown();
  }
  std::optional<std::string> savedHome;
};

TEST_F(HomeDriveTest, LinuxIsNeitherAndItsNameAndReleaseAreKept) {
  makeMiscFolder();
  utsname names{};
  ASSERT_EQ(uname(&names), 0);
  const std::string line = std::string(names.sysname) + " " + names.release;
  EXPECT_EQ(detectOperatingSystem(), OS_UNKNOWN);
  EXPECT_EQ(readFile(resultFile()), line.substr(0, OS_LINE_LIMIT) + "\n");
  EXPECT_FALSE(fs::exists(scratchFile()));
}

TEST_F(HomeDriveTest, HomeWithoutTheFolderIsLeftAlone) {
  EXPECT_EQ(detectOperatingSystem(), OS_UNKNOWN);
  EXPECT_TRUE(entriesOf(drive).empty());
}

// A uname of the user's own, first on PATH, answers "MS DOS". A program with raised rights
// (set-user-ID) must not run it: it runs the system's uname, from the system's folders.
TEST_F(DriveTest, WithRaisedRightsTheCommandComesFromTheSystemsFolders) {
  if (geteuid() != 0) GTEST_SKIP() << "starting a program with raised rights needs root";
  makeMiscFolder();
  const fs::path bin = drive / "bin";
  fs::create_directories(bin);
  std::ofstream(bin / "uname") << "#!/bin/sh\necho MS DOS\n";
  fs::permissions(bin / "uname", fs::perms::owner_all);
  const std::vector<std::string> path = {"PATH=" + bin.string() + ":/usr/bin:/bin"};
  int status = -1;
  std::string plain = testing::runWithRights({BRIVEL_OS_DETECTION_PROBE, drive.string()}, path, false, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(plain, "answer " + std::to_string(OS_MS_DOS) + "\n");
  std::string raised = testing::runWithRights({BRIVEL_OS_DETECTION_PROBE, drive.string()}, path, true, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(raised, "answer " + std::to_string(OS_UNKNOWN) + "\n");
  struct utsname system {};
  ASSERT_EQ(uname(&system), 0);
  EXPECT_EQ(readFile(resultFile()), std::string(system.sysname) + " " + system.release + "\n");
}

// HOME names the drive for the user's programs; a program with raised rights reads no
// environment (secure_getenv), so it takes the home of its real user from the password
// database and writes nothing into the folder HOME names.
TEST_F(DriveTest, WithRaisedRightsHomeIsNotTakenFromTheEnvironment) {
  if (geteuid() != 0) GTEST_SKIP() << "starting a program with raised rights needs root";
  makeMiscFolder();
  const std::vector<std::string> home = {"HOME=" + drive.string()};
  int status = -1;
  testing::runWithRights({BRIVEL_OS_DETECTION_PROBE}, home, true, &status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(resultFile()));
  testing::runWithRights({BRIVEL_OS_DETECTION_PROBE}, home, false, &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fs::exists(resultFile()));
}

}  // namespace
}  // namespace brivel

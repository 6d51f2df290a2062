#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frame/platform/sdl/sdl_module.h"
#include "frame/platform/sound.h"
#include "support/child_process.h"

namespace brivel {
namespace {

constexpr double kSampleRate = 44100.0;

// One stretch of sound in a recording: where it starts and how long it lasts, in
// milliseconds, and the frequency measured from its edges.
struct Stretch {
  double startMs;
  double lengthMs;
  double hertz;
};

// Splits 16-bit mono samples into stretches of non-silence and measures each: the
// frequency is the number of whole periods between the first and the last edge divided by
// the time between them, which is exact to a fraction of a hertz for a square wave.
std::vector<Stretch> stretchesOf(const std::vector<std::int16_t>& samples) {
  std::vector<Stretch> found;
  std::size_t i = 0;
  while (i < samples.size()) {
    if (samples[i] == 0) {
      ++i;
      continue;
    }
    std::size_t start = i;
    std::vector<std::size_t> edges;
    for (++i; i < samples.size() && samples[i] != 0; ++i)
      if ((samples[i] > 0) != (samples[i - 1] > 0)) edges.push_back(i);
    double hertz = 0;
    if (edges.size() >= 3)
      hertz = (static_cast<double>(edges.size() - 1) / 2.0) / ((edges.back() - edges.front()) / kSampleRate);
    found.push_back({start * 1000.0 / kSampleRate, (i - start) * 1000.0 / kSampleRate, hertz});
  }
  return found;
}

std::vector<std::int16_t> readSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return samples;
}

void sleepFor(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Plays through SDL's disk audio driver into a scratch file and gives back the samples it
// recorded. The device is closed first, since one opened earlier in this process would
// not be the disk driver, and closed after play, so that the file is complete.
void recordOnDiskDriver(const std::function<void()>& play, std::vector<std::int16_t>& samples) {
  soundShutdown();
  char path[] = "/tmp/brivel_sound_XXXXXX";
  int file = mkstemp(path);
  ASSERT_GE(file, 0);
  close(file);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path, 1);
  play();
  soundShutdown();
  unsetenv("SDL_AUDIODRIVER");
  samples = readSamples(path);
  std::remove(path);
}

// Runs body in a child process with its stderr (and stdout) captured; returns the child's
// exit status and fills output. A child that has not ended within 20 s is killed and
// reported as -2.
int inChild(const std::function<int()>& body, std::string& output) {
  testing::ChildOptions options;
  options.input = testing::ChildStream::keep();
  options.errors = testing::ChildStream::sameAsOutput();
  testing::ChildProcess child(body, options);
  if (!child.started()) return -1;
  bool ended = child.readToEnd(std::chrono::seconds(20));
  std::optional<int> status = ended ? child.wait(std::chrono::seconds(20)) : std::nullopt;
  output = child.seen();
  return status ? *status : -2;  // one still running is killed as the child goes
}

// The fork tests need a process that has not loaded SDL yet: its state would be inherited.
#define SKIP_IF_SDL_ALREADY_LOADED() \
  if (sdlModuleLoaded()) GTEST_SKIP() << "this process already loaded the SDL module"

TEST(SoundTest, NothingIsLoadedBeforeTheFirstTone) {
  SKIP_IF_SDL_ALREADY_LOADED();
  std::string output;
  int status = inChild(
      [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        soundStopTone();  // stopping a tone that never ran loads nothing
        if (sdlModuleLoaded()) return 1;
        soundStartTone(0);  // 0 Hz is silence, not a tone
        if (sdlModuleLoaded()) return 2;
        soundStartTone(1000);
        if (!sdlModuleLoaded()) return 3;
        soundShutdown();
        return 0;
      },
      output);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "");
}

// A program that beeped and then ends by returning from main, with the audio thread asleep
// after the silence, still ends: static destruction must not wait for that thread.
TEST(SoundTest, ProcessEndsNormallyWhileTheAudioThreadSleeps) {
  SKIP_IF_SDL_ALREADY_LOADED();
  std::string output;
  int status = inChild(
      [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        soundStartTone(1000);
        sleepFor(50);
        soundStopTone();
        sleepFor(1500);
        std::exit(0);  // the way out of a return from main: atexit handlers, destructors
        return 1;
      },
      output);
  EXPECT_EQ(status, 0);
}

TEST(SoundTest, NoSoundDeviceIsSilentAndPrintsNothing) {
  SKIP_IF_SDL_ALREADY_LOADED();
  std::string output;
  int status = inChild(
      [] {
        // ALSA with a card that cannot exist: its failed open is what prints "ALSA lib"
        // lines on a machine without sound.
        setenv("SDL_AUDIODRIVER", "alsa", 1);
        setenv("AUDIODEV", "hw:97,0", 1);
        soundStartTone(440);
        sleepFor(20);
        soundStartTone(280);
        soundStopTone();
        soundShutdown();
        return sdlModuleLoaded() ? 0 : 1;
      },
      output);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "");
}

// The context switches of all of a process's threads so far, voluntary or not: each time
// one of them slept or was put off the processor.
long contextSwitchesOf(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* folder = opendir(tasks.c_str());
  if (folder == nullptr) return -1;
  long total = 0;
  while (const dirent* task = readdir(folder)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream status(tasks + "/" + task->d_name + "/status");
    for (std::string line; std::getline(status, line);) {
      const std::size_t colon = line.find("ctxt_switches:");
      if (colon != std::string::npos) total += std::stol(line.substr(colon + 14));
    }
  }
  closedir(folder);
  return total;
}

// A program that tried a tone where no sound device opens, and then waits for input, must
// sleep: no thread of SDL's may go on waking to watch for devices. Counted over a window
// of two seconds; a thread that watched would wake about 20 times in it.
TEST(SoundTest, AfterAFailedOpenAnIdleProgramDoesNotWake) {
  SKIP_IF_SDL_ALREADY_LOADED();
  testing::ChildProcess child([] {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:97,0", 1);
    soundStartTone(440);
    soundStopTone();
    std::printf("idle\n");
    std::fflush(stdout);
    char byte;
    return ::read(0, &byte, 1) >= 0 ? 0 : 1;
  });
  ASSERT_TRUE(child.readUntilContains("idle"));
  const long before = contextSwitchesOf(child.pid());
  sleepFor(2000);  // the window the wake-ups are counted in
  const long after = contextSwitchesOf(child.pid());
  child.send("x");  // the input the program waits for
  EXPECT_EQ(child.wait(std::chrono::seconds(20)), 0);
  ASSERT_GE(before, 0);
  EXPECT_LE(after - before, 4) << "context switches of the idle program in 2 s";
}

TEST(SoundTest, ErrorBeepOnTheDiskDriverHasItsFrequenciesAndDurations) {
  std::vector<std::int16_t> samples;
  recordOnDiskDriver(
      [] {
        soundStartTone(440);
        sleepFor(200);
        soundStopTone();
        sleepFor(100);
        soundStartTone(280);
        sleepFor(300);
        soundStopTone();
        sleepFor(30);
      },
      samples);
  if (!sdlModuleLoaded()) FAIL() << "the SDL module did not load";

  std::vector<Stretch> tones = stretchesOf(samples);
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_NEAR(tones[0].hertz, 440.0, 1.0);
  EXPECT_NEAR(tones[1].hertz, 280.0, 1.0);
  // The disk driver writes one 10 ms buffer per 10 ms, so lengths follow the wall clock
  // to about a buffer; the margin covers a loaded machine delaying the audio thread.
  EXPECT_NEAR(tones[0].lengthMs, 200.0, 40.0);
  EXPECT_NEAR(tones[1].lengthMs, 300.0, 60.0);
  EXPECT_NEAR(tones[1].startMs - (tones[0].startMs + tones[0].lengthMs), 100.0, 40.0);
  // Retuning and stopping land on buffer edges: every stretch is whole 10 ms buffers.
  EXPECT_NEAR(std::fmod(tones[0].lengthMs + 0.01, 10.0), 0.0, 0.1);
}

TEST(SoundTest, RetuningChangesTheFrequencyWithoutAGap) {
  std::vector<std::int16_t> samples;
  recordOnDiskDriver(
      [] {
        soundStartTone(1000);
        sleepFor(150);
        soundStartTone(500);
        sleepFor(150);
        soundStopTone();
        sleepFor(30);
      },
      samples);

  std::vector<Stretch> tones = stretchesOf(samples);
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_NEAR(tones[0].lengthMs, 300.0, 60.0);
  // Both halves: count edges in the first and the last 100 ms.
  auto first = std::vector<std::int16_t>(samples.begin() + static_cast<long>(tones[0].startMs * 44.1),
                                         samples.begin() + static_cast<long>((tones[0].startMs + 100) * 44.1));
  auto last = std::vector<std::int16_t>(
      samples.begin() + static_cast<long>((tones[0].startMs + tones[0].lengthMs - 100) * 44.1),
      samples.begin() + static_cast<long>((tones[0].startMs + tones[0].lengthMs) * 44.1));
  EXPECT_NEAR(stretchesOf(first).at(0).hertz, 1000.0, 5.0);
  EXPECT_NEAR(stretchesOf(last).at(0).hertz, 500.0, 5.0);
}

// After a second of silence the audio thread sleeps until the next tone: that tone must
// still play, and closing the device while the thread sleeps must not hang.
TEST(SoundTest, ToneAfterALongSilenceStillPlaysAndClosingWhileIdleReturns) {
  std::vector<std::int16_t> samples;
  recordOnDiskDriver(
      [] {
        soundStartTone(600);
        sleepFor(100);
        soundStopTone();
        sleepFor(1500);
        soundStartTone(900);
        sleepFor(100);
        soundStopTone();
        sleepFor(1500);
      },
      samples);

  std::vector<Stretch> tones = stretchesOf(samples);
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_NEAR(tones[1].hertz, 900.0, 2.0);
  EXPECT_NEAR(tones[1].lengthMs, 100.0, 30.0);
}

}  // namespace
}  // namespace brivel

// The speaker through the SDL-backed module. The module (and with it SDL and the sound
// device) is loaded on the first tone only; stopping a tone that never started loads
// nothing.
#include "frame/platform/sound.h"

#include "frame/platform/sdl/sdl_module.h"

namespace brivel {
namespace {

bool& soundUsed() {
  static bool used = false;
  return used;
}

}  // namespace

void soundStartTone(int hertz) {
  // A tone of 0 Hz or less has no period: it is silence (the PC's timer would divide by 0).
  if (hertz <= 0) return soundStopTone();
  const BrivelSdlApi* module = sdlModule();
  if (module == nullptr) return;
  soundUsed() = true;
  module->toneStart(hertz);
}

void soundStopTone() {
  if (!soundUsed()) return;
  if (const BrivelSdlApi* module = sdlModule()) module->toneStop();
}

void soundShutdown() {
  if (!soundUsed()) return;
  if (const BrivelSdlApi* module = sdlModule()) module->soundClose();
  soundUsed() = false;
}

}  // namespace brivel

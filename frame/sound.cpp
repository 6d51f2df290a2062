// Placeholder until the SDL-backed module exists: tones are silent.
#include "frame/sound.h"

namespace brivel {

void soundStartTone(int) {}
void soundStopTone() {}
void soundShutdown() {}

}  // namespace brivel

// The speaker of the real devices: a continuous square wave on the sound device.
// The sound device is opened on the first tone, through the SDL-backed module that is loaded
// at run time, so a program that never beeps never pays for SDL. Where no sound device
// exists, tones are silent and nothing is reported.
#pragma once

namespace brivel {

// Starts (or retunes) a continuous square wave of the given frequency; 0 Hz or less is
// silence. The wave is 16-bit mono at 44.1 kHz in 10 ms buffers, so tones start, change and
// stop within 10 ms of the call. After a second of silence the audio thread sleeps until
// the next tone.
void soundStartTone(int hertz);
// Stops the wave; harmless when none is playing.
void soundStopTone();
// Closes the sound device if it was opened; called on every way out of the process.
void soundShutdown();

}  // namespace brivel

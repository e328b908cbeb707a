/*
 * Forwards the listener's static volume and pause calls to AudioOutput, which holds the values, so
 * no component instance is involved.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioOutput.h"

namespace engine {

float AudioListener::volume() { return AudioOutput::masterVolume(); }
void AudioListener::SetVolume(float v) { AudioOutput::SetMasterVolume(v); }
bool AudioListener::pause() { return AudioOutput::paused(); }
void AudioListener::SetPause(bool p) { AudioOutput::SetPaused(p); }

}  // namespace engine

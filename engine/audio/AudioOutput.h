#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend;

// The backend every source plays through, and the listener's master volume and pause. Each
// engine run starts on a fresh recording backend; the window client switches to the mixer with
// UseMixer(). The state belongs to the engine run and is dropped at its shutdown.
class AudioOutput {
public:
    static AudioBackend& backend();
    // The recording backend when it is the one in use, else null.
    static RecordingAudioBackend* recorder();
    // Tries the sound device through SDL_mixer; when it cannot be opened logs one line and keeps
    // recording. True when the mixer is in use.
    static bool UseMixer();
    // Puts a given backend in use (tests, tools); null goes back to a fresh recording backend.
    static void UseBackend(std::unique_ptr<AudioBackend> backend);

    static float masterVolume();
    static void SetMasterVolume(float volume);
    static bool paused();
    static void SetPaused(bool paused);
};

}  // namespace engine

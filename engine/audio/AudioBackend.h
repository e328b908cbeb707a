#pragma once
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// One sound to start on a backend.
struct AudioPlayRequest {
    std::string source;  // name of the source's object, for logs and records
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // the source's volume times the one-shot scale, 0 when muted
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    float startTime = 0;  // seconds into the clip
};

// Where sounds go. Sources start voices and steer them by id; the listener's volume and pause
// apply to every voice. Calls come from the main thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts a voice; returns its id (> 0), or 0 when it could not play.
    virtual int Play(const AudioPlayRequest& request) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // A voice reached its end on its own (sources track time themselves and tell the backend).
    virtual void Ended(int voice) { Stop(voice); }
    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetMasterPaused(bool paused) = 0;
};

}  // namespace engine

#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Plays through SDL_mixer on the sound device. Clips are converted to the device's format on
// first use and kept. Pitch is not supported by the mixer and is ignored.
class MixerAudioBackend : public AudioBackend {
public:
    // Opens the device; null (with the reason in `error`) when there is none.
    static std::unique_ptr<MixerAudioBackend> Open(std::string& error, int channels = 32);
    ~MixerAudioBackend() override;

    const char* name() const override { return "mixer"; }
    int Play(const AudioPlayRequest& request) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    void Ended(int voice) override;
    void SetMasterVolume(float volume) override;
    void SetMasterPaused(bool paused) override;

    int deviceFrequency() const { return _frequency; }
    size_t cachedClips() const { return _chunks.size(); }

private:
    MixerAudioBackend() = default;
    struct Chunk {
        std::shared_ptr<AudioClip> clip;  // kept while its converted samples may play
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int channel;
        float volume;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    int ChannelOf(int voice) const;
    void ApplyVolume(int channel, float volume);

    std::unordered_map<const AudioClip*, Chunk> _chunks;
    std::unordered_map<int, Voice> _voices;
    int _next = 0;
    int _frequency = 0;
    uint16_t _format = 0;
    int _deviceChannels = 0;
    float _master = 1;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioEvent { Play, OneShot, Stop, End, Pause, Resume, Volume, MasterVolume, MasterPause, MasterResume };

// One thing that happened to a sound, with the game time and frame it happened at.
struct AudioRecord {
    AudioEvent event = AudioEvent::Play;
    int voice = 0;
    std::string source;
    std::string clip;
    float volume = 0;  // the voice's volume (the master volume for master events)
    bool loop = false;
    float time = 0;
    uint64_t frame = 0;
};

// Plays nothing and writes down everything: what started, when, at what volume, what was
// stopped, paused or ended. The default backend for headless runs; tests read it. It keeps the
// most recent records only (between kRecordLimit / 2 and kRecordLimit of them).
class RecordingAudioBackend : public AudioBackend {
public:
    static constexpr size_t kRecordLimit = 8192;
    const char* name() const override { return "recording"; }
    int Play(const AudioPlayRequest& request) override;
    void Stop(int voice) override;
    void Ended(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    void SetMasterVolume(float volume) override;
    void SetMasterPaused(bool paused) override;

    const std::vector<AudioRecord>& records() const { return _records; }
    void Clear() { _records.clear(); }
    // How many records of an event (for a clip name, when given).
    size_t Count(AudioEvent event, const std::string& clip = {}) const;
    // The records of an event, in order.
    std::vector<AudioRecord> Find(AudioEvent event, const std::string& clip = {}) const;
    // Voices started and not yet stopped or ended.
    size_t playingCount() const { return _voices.size(); }
    bool IsPlaying(const std::string& clip) const;
    float masterVolume() const { return _master; }

private:
    struct Voice {
        std::string source, clip;
        float volume;
        bool loop;
    };
    void Add(AudioEvent e, int voice, const Voice* v, float volume);
    std::vector<AudioRecord> _records;
    std::unordered_map<int, Voice> _voices;
    int _next = 0;
    float _master = 1;
};

}  // namespace engine

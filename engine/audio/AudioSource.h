#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// Plays sounds from its object: one main clip (Play, Stop, Pause, loop, time) and any number
// of one-shots laid over it. Volume, pitch and mute apply to everything it plays, at once.
// Playback runs on unscaled time, as sound does; the listener's pause holds it. Disabling the
// source (or deactivating its object) stops it; with playOnAwake it plays its clip in the first
// frame after it is enabled (so a builder can set the clip and settings first).
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;

    float volume() const { return _volume; }
    void SetVolume(float v);  // clamped to 0..1
    float pitch() const { return _pitch; }
    void SetPitch(float p);
    bool mute() const { return _mute; }
    void SetMute(bool m);

    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    void Stop();  // the main clip and the one-shots
    void Pause();
    void UnPause();

    bool isPlaying() const { return _main != 0 && !_paused; }
    bool isPaused() const { return _paused; }
    float time() const { return _time; }  // seconds into the main clip
    void SetTime(float seconds);
    size_t oneShotsPlaying() const { return _oneShots.size(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    ~AudioSource() override;

private:
    struct OneShot {
        int voice;
        float scale;
        float remaining;
    };
    void StartVoice();  // the main clip from _time
    float Effective(float scale) const;
    void ApplyVolume();
    bool CanPlay(const char* what) const;
    void StopAll(bool ended);

    float _volume = 1;
    float _pitch = 1;
    bool _mute = false;
    int _main = 0;  // voice of the main clip, 0 when none
    bool _paused = false;
    bool _playOnEnablePending = false;
    float _time = 0;
    std::vector<OneShot> _oneShots;
};

}  // namespace engine

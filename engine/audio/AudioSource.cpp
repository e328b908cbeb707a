/*
 * Starts voices on AudioOutput's backend and follows their progress by its own clock. Update
 * advances the main clip's time and counts down the one-shots, then reports each finished voice
 * with Ended. OnEnable merely raises a flag that the next Update acts on, while OnDisable stops
 * everything and rewinds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Copies settings but no voice ids, time or pause state, so two sources never steer the same
// voice.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), _volume(o._volume), _pitch(o._pitch),
      _mute(o._mute) {}

AudioSource::~AudioSource() {
    // StopAll needs AudioOutput's per-run state, so it is skipped when the engine is not
    // initialized.
    if (Engine::IsInitialized()) StopAll(false);
}

// Volume 0.5 with a one-shot scale of 0.5 gives 0.25; mute overrides both.
float AudioSource::Effective(float scale) const { return _mute ? 0.0f : _volume * scale; }

void AudioSource::ApplyVolume() {
    auto& b = AudioOutput::backend();
    if (_main) b.SetVolume(_main, Effective(1));
    for (auto& s : _oneShots) b.SetVolume(s.voice, Effective(s.scale));
}

void AudioSource::SetVolume(float v) {
    _volume = std::clamp(v, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetPitch(float p) { _pitch = std::clamp(p, -3.0f, 3.0f); }

void AudioSource::SetMute(bool m) {
    _mute = m;
    ApplyVolume();
}

bool AudioSource::CanPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        Log::Warning("{} on '{}': the audio source is disabled", what, gameObject()->name());
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    _time = 0;
    StartVoice();
}

void AudioSource::StartVoice() {
    auto& b = AudioOutput::backend();
    // The old voice is stopped before its id is overwritten, as nothing could stop it afterwards.
    if (_main) b.Stop(_main), _main = 0;
    _paused = false;
    if (!clip) return;  // nothing to play, as with an empty slot in the scene
    // A position at or past the end starts over, for instance after a shorter clip was assigned.
    if (_time >= clip->length()) _time = 0;
    AudioPlayRequest q{gameObject()->name(), clip, Effective(1), _pitch, loop, false, _time};
    _main = b.Play(q);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float scale) {
    if (!shot) {
        Log::Warning("PlayOneShot on '{}': no clip given", gameObject()->name());
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    AudioPlayRequest q{gameObject()->name(), shot, Effective(scale), _pitch, false, true, 0};
    // Id 0 means the backend could not play, so no entry is kept for Update to end.
    if (int v = AudioOutput::backend().Play(q)) _oneShots.push_back({v, scale, shot->length()});
}

void AudioSource::StopAll(bool ended) {
    auto& b = AudioOutput::backend();
    if (_main) ended ? b.Ended(_main) : b.Stop(_main);
    for (auto& s : _oneShots) b.Stop(s.voice);
    _main = 0;
    _oneShots.clear();
    _paused = false;
}

void AudioSource::Stop() {
    StopAll(false);
    _time = 0;
}

void AudioSource::Pause() {
    // Pausing concerns the main voice alone; one-shots play on.
    if (!_main || _paused) return;
    _paused = true;
    AudioOutput::backend().SetPaused(_main, true);
}

void AudioSource::UnPause() {
    if (!_main || !_paused) return;
    _paused = false;
    AudioOutput::backend().SetPaused(_main, false);
}

void AudioSource::SetTime(float seconds) {
    float len = clip ? clip->length() : 0.0f;
    _time = std::clamp(seconds, 0.0f, len);
    // The backend interface has no seek, so a new position needs a new voice.
    if (_main && !_paused) StartVoice();  // restart the voice from there
}

void AudioSource::OnEnable() { _playOnEnablePending = true; }

void AudioSource::OnDisable() {
    _playOnEnablePending = false;
    StopAll(false);
    _time = 0;
}

void AudioSource::Update() {
    if (_playOnEnablePending) {
        _playOnEnablePending = false;
        // A Play() made between enabling and this frame already set _main, and is not restarted.
        if (playOnAwake && clip && !_main) Play();
    }
    if (AudioOutput::paused()) return;
    // Clip seconds, not real ones: 0.02 s at pitch 2 advances 0.04. The absolute value keeps time
    // moving forward at negative pitch.
    float dt = Time::unscaledDeltaTime() * std::fabs(_pitch);
    auto& b = AudioOutput::backend();
    for (auto& s : _oneShots) s.remaining -= dt;
    // Reported before the erase below discards the ids.
    for (auto& s : _oneShots)
        if (s.remaining <= 0) b.Ended(s.voice);
    std::erase_if(_oneShots, [](const OneShot& s) { return s.remaining <= 0; });
    // Placed after the one-shots so that they run out even with no main clip playing.
    if (!_main || _paused || !clip) return;
    _time += dt;
    float len = clip->length();
    if (_time < len) return;
    if (loop && len > 0) {
        // Keeps the overshoot: 2.6 s into a 2.5 s clip becomes 0.1 s. The length check above
        // avoids a remainder by zero, so an empty looping clip ends instead.
        _time = std::fmod(_time, len);
    } else {
        b.Ended(_main);
        _main = 0;
        _time = 0;
    }
}

}  // namespace engine

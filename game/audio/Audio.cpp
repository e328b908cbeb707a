/*
 * Plays the game's music and sounds through two sources, driven by events from EventBus. Awake
 * restores the saved mute choices, keeps a single tagged object alive across scenes and creates
 * missing sources; OnEnable then subscribes the handlers and OnDisable removes them. One-shot
 * sounds go through PlayOnce, while a looped tool sound occupies the clip of the same sound
 * source. The mute flags are saved to PlayerPrefs on each change.
 */
#include "game/audio/Audio.h"

#include "engine/audio/AudioTweens.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventBus.h"

using engine::PlayerPrefs;

// Copies the sources and clip tables only; mute, loop and subscription state is not carried over,
// and Awake reads the mute flags again.
Audio::Audio(const Audio& o)
    : engine::Component(o), _backgroundMusicAudioSource(o._backgroundMusicAudioSource), _soundsAudioSource(o._soundsAudioSource),
      _toolsClips(o._toolsClips), _effectsClips(o._effectsClips), _girlEmptionsClips(o._girlEmptionsClips),
      _boyEmotionsClips(o._boyEmotionsClips) {}

void Audio::Awake() {
    _isMuteMusic = PlayerPrefs::GetInt(MUSIC_KEY, 0) == 1;
    _isMuteSounds = PlayerPrefs::GetInt(SOUNDS_KEY, 0) == 1;
    // An object already carrying the tag is the one kept from an earlier scene, so this one
    // destroys itself. The flag stops OnEnable from subscribing it, which would make sounds play
    // twice.
    engine::GameObject* kept = engine::GameObject::FindWithTag(_audio);
    if (kept && kept != gameObject()) {
        _isDuplicate = true;
        engine::Object::Destroy(gameObject());
        return;
    }
    gameObject()->SetTag(_audio);
    engine::Object::DontDestroyOnLoad(gameObject());
    // A created source has no clip yet, so it stays silent until one is assigned. Play on awake is
    // off because playback is started below, once the mute state is applied.
    if (!_backgroundMusicAudioSource) {
        auto* s = engine::GameObject::Create("BackgroundMusic", gameObject())->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        s->loop = true;
        _backgroundMusicAudioSource = s;
    }
    if (!_soundsAudioSource) {
        auto* s = engine::GameObject::Create("Sounds", gameObject())->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        _soundsAudioSource = s;
    }
    _backgroundMusicAudioSource->SetEnabled(!_isMuteMusic);
    _soundsAudioSource->SetEnabled(!_isMuteSounds);
    if (!_isMuteMusic && _backgroundMusicAudioSource->clip) _backgroundMusicAudioSource->Play();
}

void Audio::OnEnable() {
    // Guards against double subscription, which would flip a mute toggle twice per event and so
    // cancel it.
    if (_isDuplicate || _subscribed) return;
    _subscribed = true;
    EventBus::OnMusicStateChanged.Subscribe<&Audio::ChangeMusicState>(this);
    EventBus::OnSoundsStateChanged.Subscribe<&Audio::ChangeSoundsState>(this);
    EventBus::OnMusicVolumeChanged.Subscribe<&Audio::ChangeBackgroundVolume>(this);
    EventBus::OnToolSoundCalled.Subscribe<&Audio::CallToolSound>(this);
    EventBus::OnLoopToolSoundCalled.Subscribe<&Audio::CallLoopedToolSound>(this);
    EventBus::OnEffectsSoundCalled.Subscribe<&Audio::CallEffectSound>(this);
    EventBus::OnEmotionSoundCalled.Subscribe<&Audio::CallEmotionSound>(this);
    EventBus::OnCurrentVisitorSetted.Subscribe<&Audio::SetCurrentVisitor>(this);
}

void Audio::OnDisable() {
    // Each handler added in OnEnable needs its counterpart here, or the bus would keep calling a
    // disabled object.
    if (!_subscribed) return;
    _subscribed = false;
    EventBus::OnMusicStateChanged.Unsubscribe<&Audio::ChangeMusicState>(this);
    EventBus::OnSoundsStateChanged.Unsubscribe<&Audio::ChangeSoundsState>(this);
    EventBus::OnMusicVolumeChanged.Unsubscribe<&Audio::ChangeBackgroundVolume>(this);
    EventBus::OnToolSoundCalled.Unsubscribe<&Audio::CallToolSound>(this);
    EventBus::OnLoopToolSoundCalled.Unsubscribe<&Audio::CallLoopedToolSound>(this);
    EventBus::OnEffectsSoundCalled.Unsubscribe<&Audio::CallEffectSound>(this);
    EventBus::OnEmotionSoundCalled.Unsubscribe<&Audio::CallEmotionSound>(this);
    EventBus::OnCurrentVisitorSetted.Unsubscribe<&Audio::SetCurrentVisitor>(this);
}

// Toggles rather than sets: the event carries no state. The choice is stored as 1 for muted, even
// when there is no source to apply it to.
void Audio::ChangeMusicState() {
    _isMuteMusic = !_isMuteMusic;
    PlayerPrefs::SetInt(MUSIC_KEY, _isMuteMusic ? 1 : 0);
    engine::AudioSource* music = _backgroundMusicAudioSource.get();
    if (!music) return;
    music->SetEnabled(!_isMuteMusic);
    if (!_isMuteMusic) music->Play();
}

void Audio::ChangeSoundsState() {
    _isMuteSounds = !_isMuteSounds;
    PlayerPrefs::SetInt(SOUNDS_KEY, _isMuteSounds ? 1 : 0);
    engine::AudioSource* sounds = _soundsAudioSource.get();
    if (!sounds) return;
    sounds->SetEnabled(!_isMuteSounds);
    // The loop flag survives muting, so a tool sound that was looping resumes when sounds come
    // back.
    if (!_isMuteSounds && _loopedSoundIsOn) sounds->Play();
}

void Audio::ChangeBackgroundVolume(float volume, float duration) {
    engine::AudioSource* music = _backgroundMusicAudioSource.get();
    if (!music) return;
    engine::Tweens::Kill(music);  // a new fade replaces a running one
    engine::AudioTweens::Volume(music, volume, duration);
}

// The index is an enumeration value, so the order of each clip table must match its enumeration.
// An index outside the table or an empty slot plays nothing.
void Audio::PlayOnce(const std::vector<std::shared_ptr<engine::AudioClip>>& table, int index, float volume) {
    if (_isMuteSounds) return;
    engine::AudioSource* sounds = _soundsAudioSource.get();
    if (!sounds || index < 0 || size_t(index) >= table.size() || !table[size_t(index)]) return;
    // The volume is set on the shared source, so each one-shot has to set its own.
    sounds->SetVolume(volume);
    sounds->PlayOneShot(table[size_t(index)]);
}

void Audio::CallToolSound(Tool tool) { PlayOnce(_toolsClips, int(tool), 1.0f); }

void Audio::CallEffectSound(Effect effect, float volume) { PlayOnce(_effectsClips, int(effect), volume); }

void Audio::CallEmotionSound(Emotion emotion) {
    PlayOnce(_isGirlVisitor ? _girlEmptionsClips : _boyEmotionsClips, int(emotion), 1.0f);
}

void Audio::CallLoopedToolSound(Tool tool, bool isActive) {
    engine::AudioSource* sounds = _soundsAudioSource.get();
    if (isActive) {
        if (_isMuteSounds || !sounds) return;
        // A negative value turns into a huge unsigned one and fails the range check below.
        size_t i = size_t(tool);
        if (i >= _toolsClips.size() || !_toolsClips[i]) return;
        _loopedSoundIsOn = true;
        sounds->clip = _toolsClips[i];
        sounds->loop = true;
        sounds->Play();
    } else {
        // Cleared before the source check and regardless of muting, so that unmuting later does
        // not restart a loop that has ended.
        _loopedSoundIsOn = false;
        if (!sounds) return;
        sounds->Stop();
        sounds->loop = false;
    }
}

// Selects the clip table for the emotion sounds that follow.
void Audio::SetCurrentVisitor(bool isGirl) { _isGirlVisitor = isGirl; }

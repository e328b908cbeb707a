#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioEffect.h"
#include "game/audio/AudioEmotion.h"
#include "game/audio/AudioTool.h"

// The game's sound router: tool, effect and emotion sounds from clip tables indexed by their
// enumerations, the music with its fades, and the player's two mute switches ("Music" and
// "Sounds", 1 = muted). Other components reach it only through the event bus. The first router
// survives scene loads; a later one (a reloaded scene's) removes itself.
class Audio : public engine::Component {
public:
    using Tool = AudioTool;
    using Effect = AudioEffect;
    using Emotion = AudioEmotion;

    static constexpr const char* MUSIC_KEY = "Music";
    static constexpr const char* SOUNDS_KEY = "Sounds";

    Audio() = default;
    Audio(const Audio& o);

    // Scene data; sources are made as children when not given.
    engine::Ref<engine::AudioSource> _backgroundMusicAudioSource;
    engine::Ref<engine::AudioSource> _soundsAudioSource;
    std::vector<std::shared_ptr<engine::AudioClip>> _toolsClips;
    std::vector<std::shared_ptr<engine::AudioClip>> _effectsClips;
    std::vector<std::shared_ptr<engine::AudioClip>> _girlEmptionsClips;
    std::vector<std::shared_ptr<engine::AudioClip>> _boyEmotionsClips;
    bool _isGirlVisitor = false;
    bool _isMuteMusic = false;
    bool _isMuteSounds = false;
    bool _loopedSoundIsOn = false;
    std::string _audio = "Audio";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ChangeMusicState();
    void ChangeSoundsState();
    void ChangeBackgroundVolume(float volume, float duration);
    void CallToolSound(Tool tool);
    void CallLoopedToolSound(Tool tool, bool isActive);
    void CallEffectSound(Effect effect, float volume);
    void CallEmotionSound(Emotion emotion);
    void SetCurrentVisitor(bool isGirl);

private:
    void PlayOnce(const std::vector<std::shared_ptr<engine::AudioClip>>& table, int index, float volume);
    bool _isDuplicate = false;
    bool _subscribed = false;
};

#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/library/foundation/AManager.h"

namespace ZelkoTools {

class SceneAudio;

// The library's sound tables: per scene, short sound ids ("Click" for clips named S_Click_01,
// S_Click_02) map to clip variants, played with a minimum repeat interval per id. Volumes live
// in the preference store as floats (default 1).
class Audio : public AManager<Audio> {
public:
    enum class ESFXType { UI = 0, IN_GAME = 1 };

    static constexpr const char* SOUND_VOLUME_KEY = "SOUND_VOLUME";
    static constexpr const char* BG_MUSIC_VOLUME_KEY = "BG_MUSIC_VOLUME";
    static constexpr const char* LAST_ACTIVE_SFX_VOLUME_KEY = "LastActiveSFXVolume";
    static constexpr const char* LAST_ACTIVE_BG_VOLUME_KEY = "LastActiveBGVolume";

    Audio() = default;
    Audio(const Audio& o);

    float m_globalSoundDelay = 0.1f;
    // Scene data; made as children of the manager when not given.
    engine::Ref<engine::AudioSource> m_sfxSource, m_uiSource, m_musicSource;
    std::optional<std::map<std::string, std::vector<std::shared_ptr<engine::AudioClip>>>> m_typeClipTable;
    // Seconds since the scene was loaded at each id's last play.
    std::optional<std::map<std::string, float>> m_soundDelayTable;

    // The stored volumes, read and written directly.
    static float SFXVolume();
    static void StoreSFXVolume(float v);
    static float BGMusicVolume();
    static void StoreBGMusicVolume(float v);
    static float LastActiveSFXVolume();
    static void SetLastActiveSFXVolume(float v);
    static float LastActiveBGVolume();
    static void SetLastActiveBGVolume(float v);
    static bool IsMuted() { return SFXVolume() == 0; }
    static bool IsMusicMuted() { return BGMusicVolume() == 0; }

    // The id of a clip name, or empty when it does not begin with "S_".
    static std::string SoundIdOf(const std::string& clipName);

    static void InitSoundTableForScene(SceneAudio* A);
    // A variant of the id (random when Index < 0) once per repeat interval; false when refused.
    static bool PlaySound(const std::string& Sound, int Index = -1, ESFXType InType = ESFXType::IN_GAME);
    static void PlaySound(std::shared_ptr<engine::AudioClip> a_clip);
    static void PlaySoundWithDelay(const std::string& a_soundId, int a_index, float a_delayInSeconds);
    static void SetBGMusic(std::shared_ptr<engine::AudioClip> a_music);
    static void PlayBGMusic(bool a_play);
    static void SwitchBGMusic(std::shared_ptr<engine::AudioClip> a_music, float a_fadeOutTime);
    static void SetSFXVolume(float a_value);
    static void SetMusicVolume(float a_value);
    static void ToggleSFXMute(bool bMute);
    static void TemporaryDisableSounds(bool a_disable);

protected:
    void Init() override;

private:
    engine::AudioSource* SourceFor(ESFXType type) const;
    void UpdateLastPlayTime(const std::string& id, float now);
    engine::Routine DelayedPlay(std::string id, int index, float delay);
    engine::AudioSource* MakeSource(const char* name, bool loop);
};

}  // namespace ZelkoTools

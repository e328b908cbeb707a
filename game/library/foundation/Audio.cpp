/*
 * Plays effects by id and background music for the whole game through static calls that act on the
 * one registered instance and do nothing without it. Each scene hands over its clips, which are
 * grouped by an id cut from the clip name. PlaySound() looks the id up, picks a variant and
 * throttles repeats through a table of last play times. Volumes live in the preferences; the
 * setters also pass them on to the sources.
 */
#include "game/library/foundation/Audio.h"

#include "engine/audio/AudioTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Wait.h"
#include "game/library/foundation/ExtensionMethods.h"
#include "game/library/foundation/SceneAudio.h"

namespace ZelkoTools {

using engine::PlayerPrefs;

// The two tables are not copied: Init() makes a fresh delay table, and the clip table waits for
// the next scene set-up.
Audio::Audio(const Audio& o)
    : AManager<Audio>(o), m_globalSoundDelay(o.m_globalSoundDelay), m_sfxSource(o.m_sfxSource),
      m_uiSource(o.m_uiSource), m_musicSource(o.m_musicSource) {}

// These accessors touch only the preferences, with full volume when nothing is stored. Changing
// what is heard at once takes SetSFXVolume() or SetMusicVolume().
float Audio::SFXVolume() { return PlayerPrefs::GetFloat(SOUND_VOLUME_KEY, 1.0f); }
void Audio::StoreSFXVolume(float v) { PlayerPrefs::SetFloat(SOUND_VOLUME_KEY, v); }
float Audio::BGMusicVolume() { return PlayerPrefs::GetFloat(BG_MUSIC_VOLUME_KEY, 1.0f); }
void Audio::StoreBGMusicVolume(float v) { PlayerPrefs::SetFloat(BG_MUSIC_VOLUME_KEY, v); }
float Audio::LastActiveSFXVolume() { return PlayerPrefs::GetFloat(LAST_ACTIVE_SFX_VOLUME_KEY, 1.0f); }
void Audio::SetLastActiveSFXVolume(float v) { PlayerPrefs::SetFloat(LAST_ACTIVE_SFX_VOLUME_KEY, v); }
float Audio::LastActiveBGVolume() { return PlayerPrefs::GetFloat(LAST_ACTIVE_BG_VOLUME_KEY, 1.0f); }
void Audio::SetLastActiveBGVolume(float v) { PlayerPrefs::SetFloat(LAST_ACTIVE_BG_VOLUME_KEY, v); }

// Cuts the id out of a clip name: "S_Click_2" and "S_Click" both give "Click". A name without the
// "S_" prefix, or with nothing after it, gives an empty id, which the caller rejects. A second
// underscore right after the prefix keeps the whole rest, so "S__Hit" gives "_Hit".
std::string Audio::SoundIdOf(const std::string& name) {
    if (name.rfind("S_", 0) != 0) return {};
    std::string rest = name.substr(2);
    if (rest.empty() || rest[0] == '_') return rest;
    auto underscore = rest.find('_');
    return underscore == std::string::npos ? rest : rest.substr(0, underscore);
}

engine::AudioSource* Audio::MakeSource(const char* name, bool loop) {
    engine::GameObject* go = engine::GameObject::Create(name, gameObject());
    auto* s = go->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    return s;
}

// Awake() can run this before the instance is registered, when the static setters would return
// early, so it works on the members directly. Sources assigned in the scene are kept; only missing
// ones are made.
void Audio::Init() {
    if (!m_sfxSource) m_sfxSource = MakeSource("SFX", false);
    if (!m_uiSource) m_uiSource = MakeSource("UI", false);
    if (!m_musicSource) m_musicSource = MakeSource("Music", true);
    m_soundDelayTable.emplace();
    m_sfxSource->SetVolume(SFXVolume());
    m_musicSource->SetVolume(BGMusicVolume());
}

engine::AudioSource* Audio::SourceFor(ESFXType type) const {
    switch (type) {
        case ESFXType::UI: return m_uiSource.get();
        case ESFXType::IN_GAME: return m_sfxSource.get();
    }
    return nullptr;
}

void Audio::InitSoundTableForScene(SceneAudio* A) {
    if (!Exist()) return;
    Audio* self = m_instance.get();
    self->m_typeClipTable.emplace();
    // Play times are measured since the level was loaded. Times kept from an earlier scene could
    // lie ahead of the new clock and block sounds, so the table starts empty.
    self->m_soundDelayTable.emplace();
    if (!A) {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        engine::Log::Error("Unable to load sounds for Current Scene! {}", scene ? scene->name() : std::string());
        return;
    }
    if (A->allClips.empty()) {
        engine::Log::Error("Audio doesn't have any sounds!");
    } else {
        // Clips sharing an id become its variants in list order: "S_Hit_1" and "S_Hit_2" are
        // indexes 0 and 1 of "Hit". Skipped clips take up no index.
        for (const auto& clip : A->allClips) {
            if (!clip) continue;
            std::string id = SoundIdOf(clip->name());
            if (id.empty()) {
                engine::Log::Error("SceneAudio has a null audio file!");
                continue;
            }
            (*self->m_typeClipTable)[id].push_back(clip);
        }
    }
    // The clip is set before Play() so that the new track is the one that starts.
    if (A->bgMusic) SetBGMusic(A->bgMusic);
    if (engine::AudioSource* music = self->m_musicSource.get()) {
        if (A->setBGMusicOnStart)
            music->Play();
        else
            music->Stop();
    }
}

void Audio::UpdateLastPlayTime(const std::string& id, float now) {
    if (!m_soundDelayTable) {
        engine::Log::Error("[ERROR] SoundManager Error! SoundDelayTable is nt initilized! ({})", gameObject()->name());
        return;
    }
    (*m_soundDelayTable)[id] = now;
}

// Returns true only when the clip was handed to a source. A negative index picks a random variant;
// one past the end plays nothing. A stored effects volume of 0 silences both types, the UI source
// included.
bool Audio::PlaySound(const std::string& Sound, int Index, ESFXType InType) {
    if (!Exist()) return false;
    Audio* self = m_instance.get();
    if (SFXVolume() == 0 || !self->m_typeClipTable) return false;
    if (InType != ESFXType::UI && InType != ESFXType::IN_GAME) return false;
    engine::AudioSource* source = self->SourceFor(InType);
    if (!source) return false;
    auto it = self->m_typeClipTable->find(Sound);
    if (it == self->m_typeClipTable->end()) return false;
    std::shared_ptr<engine::AudioClip> clip;
    if (Index < 0)
        clip = ExtensionMethods::Random(it->second).value_or(nullptr);
    else if (size_t(Index) < it->second.size())
        clip = it->second[size_t(Index)];
    if (!clip) return false;
    const float now = engine::Time::timeSinceLevelLoad();
    if (self->m_soundDelayTable) {
        auto last = self->m_soundDelayTable->find(Sound);
        if (last != self->m_soundDelayTable->end()) {
            // Without a global delay the picked clip's own length is the gap. A 2 second clip
            // started at 5 is refused up to and including 7. The entry belongs to the id, so all
            // variants and both source types share it.
            float interval = self->m_globalSoundDelay > 0 ? self->m_globalSoundDelay : clip->length();
            if (!(last->second + interval < now)) return false;
        }
    }
    // Written only for accepted plays, so refused requests do not extend the wait.
    self->UpdateLastPlayTime(Sound, now);
    source->PlayOneShot(clip);
    return true;
}

// A bare clip has no id, so neither the variant choice nor the repeat throttle applies.
void Audio::PlaySound(std::shared_ptr<engine::AudioClip> a_clip) {
    if (!Exist() || !a_clip) return;
    if (engine::AudioSource* s = m_instance->m_sfxSource.get()) s->PlayOneShot(std::move(a_clip));
}

// The id is taken by value because the caller's string may be gone when the wait ends. Volume,
// throttle and instance are checked at that later moment, not when the delay was requested.
engine::Routine Audio::DelayedPlay(std::string id, int index, float delay) {
    co_await engine::Wait(delay);
    PlaySound(id, index, ESFXType::IN_GAME);
}

void Audio::PlaySoundWithDelay(const std::string& a_soundId, int a_index, float a_delayInSeconds) {
    if (!Exist()) return;
    m_instance->StartCoroutine(m_instance->DelayedPlay(a_soundId, a_index, a_delayInSeconds));
}

// Only swaps the clip; starting it is left to the caller.
void Audio::SetBGMusic(std::shared_ptr<engine::AudioClip> a_music) {
    if (!Exist() || !a_music) return;
    if (engine::AudioSource* music = m_instance->m_musicSource.get()) music->clip = std::move(a_music);
}

void Audio::PlayBGMusic(bool a_play) {
    if (!Exist()) return;
    engine::AudioSource* music = m_instance->m_musicSource.get();
    if (!music || !music->clip) return;
    if (!a_play)
        music->Stop();
    else if (BGMusicVolume() != 0)
        music->Play();
}

void Audio::SwitchBGMusic(std::shared_ptr<engine::AudioClip> a_music, float a_fadeOutTime) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (!Exist() || !(a_fadeOutTime > 0)) return;
    engine::AudioSource* music = m_instance->m_musicSource.get();
    if (music && a_music && a_music != music->clip) {
        float volume = music->volume();
        // The time covers both directions: 2 seconds means 1 down to silence and 1 back up to the
        // volume read beforehand.
        float half = a_fadeOutTime * 0.5f;
        // The source may be destroyed during the fade, so the callback holds a reference it can
        // check instead of a raw pointer.
        engine::Ref<engine::AudioSource> ref = music;
        engine::AudioTweens::Volume(music, 0, half).OnComplete([ref, a_music, volume, half] {
            engine::AudioSource* s = ref.get();
            if (!s) return;
            s->clip = a_music;
            s->Play();
            engine::AudioTweens::Volume(s, volume, half);
        });
    } else {
        SetBGMusic(a_music);
    }
}

void Audio::SetSFXVolume(float a_value) {
    if (!Exist()) return;
    StoreSFXVolume(a_value);
    if (engine::AudioSource* s = m_instance->m_sfxSource.get()) s->SetVolume(a_value);
}

void Audio::SetMusicVolume(float a_value) {
    if (!Exist()) return;
    StoreBGMusicVolume(a_value);
    engine::AudioSource* music = m_instance->m_musicSource.get();
    if (!music) return;
    music->SetVolume(a_value);
    if (a_value > 0 && !music->isPlaying() && music->clip) music->Play();
}

// Muting works through the stored volume that PlaySound() checks; the source is left alone. From
// 0.8, muting saves 0.8 and stores 0, and unmuting stores 0.8 again.
void Audio::ToggleSFXMute(bool bMute) {
    if (!Exist()) return;
    if (bMute) {
        SetLastActiveSFXVolume(SFXVolume());
        StoreSFXVolume(0);
    } else {
        StoreSFXVolume(LastActiveSFXVolume());
    }
}

void Audio::TemporaryDisableSounds(bool a_disable) {
    if (!Exist()) return;
    float v = a_disable ? 0.0f : 1.0f;
    // A source whose stored volume is 0 is skipped, so enabling sounds again cannot make a muted
    // channel audible. The preferences are not changed.
    if (SFXVolume() != 0)
        if (engine::AudioSource* s = m_instance->m_sfxSource.get()) s->SetVolume(v);
    if (BGMusicVolume() != 0)
        if (engine::AudioSource* s = m_instance->m_musicSource.get()) s->SetVolume(v);
}

}  // namespace ZelkoTools

/*
 * Tests the sound manager from clip names to recorded playback. SceneAudio hands its clips and
 * music to Audio, which groups the clips by an id taken from their names; PlaySound then looks up
 * an id and a variant and may refuse because of a mute, a missing entry or a repeat that comes too
 * soon. A recording backend counts the plays, so refusals can be checked without sound. Volumes
 * live both in PlayerPrefs and on the audio sources, and the tests follow the two separately.
 * Since repeats are limited by time, many of the waits are there to let that interval pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "game/library/foundation/Audio.h"
#include "game/library/foundation/PlayAudio.h"
#include "game/library/foundation/SceneAudio.h"

using namespace ZelkoTools;
using engine::AudioClip;
using engine::AudioEvent;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {
// The default length of 0.05 s matters in the interval test, where the clip's own length becomes
// the limit.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 0.05f) { return AudioClip::Tone(name, seconds); }

class AudioTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    engine::RecordingAudioBackend& rec() { return *engine::AudioOutput::recorder(); }
    // The fields are filled before the step because Start reads them; a clip added afterwards
    // would not be in the table.
    SceneAudio* MakeScene(std::vector<std::shared_ptr<AudioClip>> clips, std::shared_ptr<AudioClip> music = nullptr) {
        GameObject* go = GameObject::Create("SceneAudio");
        auto* sa = go->AddComponent<SceneAudio>();
        sa->allClips = std::move(clips);
        sa->bgMusic = std::move(music);
        h.Step();  // Start builds the table
        return sa;
    }
};
}  // namespace

TEST(AudioSoundIds, FromClipNames) {
    struct Case {
        const char* name;
        const char* id;
    };
    // The id is the text after "S_" up to the next underscore, so "S_a_b_c" gives "a". An
    // underscore right after the prefix belongs to the id, as "S__x" shows. The prefix is case
    // sensitive, and without it the id is empty.
    const Case cases[] = {{"S_Click_01", "Click"}, {"S_Click_02", "Click"}, {"S_Click", "Click"}, {"S__x", "_x"},
                          {"S_", ""},              {"Click_01", ""},        {"s_Click", ""},     {"S_a_b_c", "a"}};
    for (const auto& c : cases) EXPECT_EQ(Audio::SoundIdOf(c.name), c.id) << c.name;
}

TEST_F(AudioTest, TablesFromTheSceneAndTheRepeatInterval) {
    // Three names share the id "Click" and one gives "Pop". The name without the prefix and the
    // null entry are left out, which leaves two ids.
    MakeScene({Clip("S_Click_01"), Clip("S_Click_02"), Clip("S_Click"), Clip("Click_01"), nullptr, Clip("S_Pop")});
    EXPECT_TRUE(h.LogContains("SceneAudio has a null audio file!"));
    Audio* a = Audio::I();
    ASSERT_TRUE(a->m_typeClipTable);
    EXPECT_EQ(a->m_typeClipTable->at("Click").size(), 3u);
    EXPECT_EQ(a->m_typeClipTable->size(), 2u);

    EXPECT_TRUE(Audio::PlaySound("Click", 0));
    h.RunSeconds(0.05);
    EXPECT_FALSE(Audio::PlaySound("Click", 1));  // 0.05 s later
    EXPECT_TRUE(Audio::PlaySound("Pop", 0));     // another id has its own interval
    h.RunSeconds(0.2);
    // A variant of -1 is accepted although it is no index, unlike the 5 below, which is refused
    // because "Click" has three variants.
    EXPECT_TRUE(Audio::PlaySound("Click", -1));
    h.RunSeconds(0.2);
    EXPECT_FALSE(Audio::PlaySound("Click", 5));  // no such variant
    EXPECT_FALSE(Audio::PlaySound("Nope", 0));
    // Two plays of "Click" and one of "Pop"; the refused calls must not reach the backend.
    EXPECT_EQ(rec().Count(AudioEvent::OneShot), 3u);

    // With no global interval the clip's own length is the interval.
    a->m_globalSoundDelay = 0;
    h.RunSeconds(0.2);
    EXPECT_TRUE(Audio::PlaySound("Pop", 0));
    // 0.03 s is shorter than the 0.05 s clip, so the repeat is refused; another 0.05 s makes 0.08
    // s and it plays.
    h.RunSeconds(0.03);
    EXPECT_FALSE(Audio::PlaySound("Pop", 0));
    h.RunSeconds(0.05);
    EXPECT_TRUE(Audio::PlaySound("Pop", 0));
}

TEST_F(AudioTest, RefusalsAndMessages) {
    EXPECT_FALSE(Audio::PlaySound("Click", 0));  // no manager
    Audio::I();
    // A manager alone is not enough: until a scene has supplied its clips there is no table to
    // search.
    EXPECT_FALSE(Audio::PlaySound("Click", 0));  // no table yet
    Audio::InitSoundTableForScene(nullptr);
    EXPECT_TRUE(h.LogContains("Unable to load sounds for Current Scene! "));
    MakeScene({});
    EXPECT_TRUE(h.LogContains("Audio doesn't have any sounds!"));

    MakeScene({Clip("S_Click")});
    // There is no separate mute flag to set: a stored volume of 0 is what counts as muted.
    PlayerPrefs::SetFloat("SOUND_VOLUME", 0);
    EXPECT_FALSE(Audio::PlaySound("Click", 0));
    EXPECT_TRUE(Audio::IsMuted());
    EXPECT_FALSE(Audio::PlaySound("Click", 0, static_cast<Audio::ESFXType>(7)));
}

TEST_F(AudioTest, VolumesMutesAndMusic) {
    PlayerPrefs::SetFloat("SOUND_VOLUME", 0.5f);
    Audio* a = Audio::I();
    EXPECT_FLOAT_EQ(a->m_sfxSource->volume(), 0.5f);
    EXPECT_FLOAT_EQ(a->m_musicSource->volume(), 1.0f);

    // Muting puts the present 0.5 aside under a second key and stores 0; unmuting brings the 0.5
    // back from there.
    Audio::ToggleSFXMute(true);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SOUND_VOLUME", 1), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("LastActiveSFXVolume", 1), 0.5f);
    EXPECT_FLOAT_EQ(a->m_sfxSource->volume(), 0.5f);  // the source is left as it is
    Audio::ToggleSFXMute(false);
    EXPECT_FLOAT_EQ(Audio::SFXVolume(), 0.5f);

    // The temporary switch acts on the two sources and not on the stored volume, which still reads
    // 0.5 afterwards.
    Audio::TemporaryDisableSounds(true);
    EXPECT_FLOAT_EQ(a->m_sfxSource->volume(), 0);
    EXPECT_FLOAT_EQ(a->m_musicSource->volume(), 0);
    Audio::TemporaryDisableSounds(false);
    EXPECT_FLOAT_EQ(a->m_sfxSource->volume(), 1);
    EXPECT_FLOAT_EQ(Audio::SFXVolume(), 0.5f);

    auto first = Clip("Theme_A", 10), second = Clip("Theme_B", 10);
    MakeScene({Clip("S_Click")}, first);
    EXPECT_TRUE(a->m_musicSource->isPlaying());
    Audio::SetMusicVolume(0);
    EXPECT_TRUE(Audio::IsMusicMuted());
    Audio::PlayBGMusic(false);
    Audio::PlayBGMusic(true);  // muted: stays silent
    EXPECT_FALSE(a->m_musicSource->isPlaying());
    // Raising the volume from 0 starts the music again by itself, with no call to PlayBGMusic.
    Audio::SetMusicVolume(0.8f);
    EXPECT_TRUE(a->m_musicSource->isPlaying());

    Audio::SwitchBGMusic(second, 0);  // no fade time: nothing
    EXPECT_EQ(a->m_musicSource->clip, first);
    Audio::SwitchBGMusic(second, 1);
    // Just past the middle of the one second switch the new clip is in place and still quiet, so
    // the clips change at the low point of the fade. By 1.15 s the volume is back at 0.8.
    h.RunSeconds(0.55);
    EXPECT_EQ(a->m_musicSource->clip, second);
    EXPECT_LT(a->m_musicSource->volume(), 0.2f);
    h.RunSeconds(0.6);
    EXPECT_NEAR(a->m_musicSource->volume(), 0.8f, 1e-3);
    EXPECT_TRUE(a->m_musicSource->isPlaying());
}

TEST_F(AudioTest, DelayedPlaysAndPlayAudioComponents) {
    MakeScene({Clip("S_Open"), Clip("S_Close"), Clip("S_Tap")});
    Audio::PlaySoundWithDelay("Open", 0, 0.5f);
    // Checks at 0.4 s and 0.6 s enclose the 0.5 s delay.
    h.RunSeconds(0.4);
    EXPECT_EQ(rec().Count(AudioEvent::OneShot, "S_Open"), 0u);
    h.RunSeconds(0.2);
    EXPECT_EQ(rec().Count(AudioEvent::OneShot, "S_Open"), 1u);

    // Lets the repeat interval of "Open" run out, or the play on enable below could be refused.
    h.RunSeconds(0.5);
    GameObject* go = GameObject::Create("Panel");
    // Kept inactive while the components are added and the names set, so that the enable sound
    // finds its name when the object is switched on.
    go->SetActive(false);
    auto* button = go->AddComponent<engine::ui::Button>();
    auto* pa = go->AddComponent<PlayAudio>();
    pa->onEnableSound = "Open";
    pa->onDisableSound = "Close";
    pa->onClickSound = "Tap";
    pa->type = Audio::ESFXType::UI;
    go->SetActive(true);
    EXPECT_EQ(rec().Count(AudioEvent::OneShot, "S_Open"), 2u);
    button->onClick.Invoke();
    EXPECT_EQ(rec().Count(AudioEvent::OneShot, "S_Tap"), 1u);
    go->SetActive(false);
    EXPECT_EQ(rec().Count(AudioEvent::OneShot, "S_Close"), 1u);
    // Waits out the interval of "Tap", so the silence that follows must come from the removed
    // handler and not from a refused repeat.
    h.RunSeconds(0.5);
    button->onClick.Invoke();  // the handler went with the disable
    EXPECT_EQ(rec().Count(AudioEvent::OneShot, "S_Tap"), 1u);
}

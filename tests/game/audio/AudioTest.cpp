/*
 * Checks the Audio router by raising sound and music requests on the EventBus and reading what a
 * recording backend was asked to play. Requests name a sound by an enum value, which the router
 * uses to pick a clip from its lists, so the order of those lists matters. The mute events carry
 * no state: each raise flips a switch that is kept in PlayerPrefs and read again when a router is
 * made. The router has to be awake before the first event, and a single one is kept across scene
 * loads.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/audio/Audio.h"
#include "game/core/EventBus.h"

using engine::AudioClip;
using engine::AudioEvent;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {
class RouterTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    // The recorder is looked up on each call, so no test holds a reference to it across
    // h.Restart().
    engine::RecordingAudioBackend& rec() { return *engine::AudioOutput::recorder(); }

    // Built the way a scene builds it: settings first, then the object wakes.
    Audio* MakeRouter(const char* name = "AudioRouter") {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* a = go->AddComponent<Audio>();
        auto* music = GameObject::Create("Music", go)->AddComponent<engine::AudioSource>();
        music->playOnAwake = false;
        music->loop = true;
        music->clip = AudioClip::Tone("Theme", 30);
        a->_backgroundMusicAudioSource = music;
        // The position in the list decides which clip a tool gets, so these names must stay in the
        // order of the AudioTool values.
        for (const char* n : {"Spray", "SketchDown", "SketchUp", "TattooMachine", "ColorTattooMachine", "CleanInk"})
            a->_toolsClips.push_back(AudioClip::Tone(n, 0.2f));
        // The names carry their index, so a test can see which slot was used: Money plays
        // "Effect1", and Ouch plays "Boy2" or "Girl2".
        for (int i = 0; i < 12; ++i) a->_effectsClips.push_back(AudioClip::Tone("Effect" + std::to_string(i), 0.2f));
        for (int i = 0; i < 7; ++i) {
            a->_girlEmptionsClips.push_back(AudioClip::Tone("Girl" + std::to_string(i), 0.2f));
            a->_boyEmotionsClips.push_back(AudioClip::Tone("Boy" + std::to_string(i), 0.2f));
        }
        go->SetActive(true);
        return a;
    }
};
}  // namespace

TEST_F(RouterTest, PlaysRequestsFromTheBus) {
    Audio* a = MakeRouter();
    h.Step();
    EXPECT_TRUE(rec().IsPlaying("Theme"));
    EXPECT_EQ(a->gameObject()->tag(), "Audio");

    EventBus::OnToolSoundCalled.Raise(AudioTool::SketchUp);
    EXPECT_EQ(rec().Count(AudioEvent::OneShot, "SketchUp"), 1u);
    EventBus::OnEffectsSoundCalled.Raise(AudioEffect::Money, 0.4f);
    EXPECT_EQ(rec().Count(AudioEvent::OneShot, "Effect1"), 1u);
    EXPECT_FLOAT_EQ(a->_soundsAudioSource->volume(), 0.4f);
    // No visitor has been announced yet, so the boy's list is used. Raising OnCurrentVisitorSetted
    // with true switches to the girl's.
    EventBus::OnEmotionSoundCalled.Raise(AudioEmotion::Ouch);
    EXPECT_EQ(rec().Count(AudioEvent::OneShot, "Boy2"), 1u);
    EventBus::OnCurrentVisitorSetted.Raise(true);
    EventBus::OnEmotionSoundCalled.Raise(AudioEmotion::Ouch);
    EXPECT_EQ(rec().Count(AudioEvent::OneShot, "Girl2"), 1u);
    // The volume of 0.4 given with the effect does not stick: the emotion sounds that followed put
    // the shared source back to full volume.
    EXPECT_FLOAT_EQ(a->_soundsAudioSource->volume(), 1.0f);

    // Out-of-range requests are ignored.
    EventBus::OnToolSoundCalled.Raise(static_cast<AudioTool>(40));

    // Fades the music to 0.1 over one second. Running 1.1 s leaves a margin for the last frame of
    // the fade.
    EventBus::OnMusicVolumeChanged.Raise(0.1f, 1.0f);
    h.RunSeconds(1.1);
    EXPECT_NEAR(a->_backgroundMusicAudioSource->volume(), 0.1f, 1e-3);
}

TEST_F(RouterTest, MuteSwitchesPersistAndSilenceTheLoop) {
    Audio* a = MakeRouter();
    h.Step();
    EventBus::OnLoopToolSoundCalled.Raise(AudioTool::TattooMachine, true);
    h.Step();
    EXPECT_TRUE(rec().IsPlaying("TattooMachine"));
    EventBus::OnSoundsStateChanged.Raise();
    // A stored 1 means muted, for the sounds here and for the music below.
    EXPECT_EQ(PlayerPrefs::GetInt("Sounds"), 1);
    h.Step();
    EXPECT_FALSE(rec().IsPlaying("TattooMachine"));
    EventBus::OnToolSoundCalled.Raise(AudioTool::Spray);
    EXPECT_EQ(rec().Count(AudioEvent::OneShot, "Spray"), 0u);
    // Stopped while muted: unmuting leaves it silent.
    EventBus::OnLoopToolSoundCalled.Raise(AudioTool::TattooMachine, false);
    EventBus::OnSoundsStateChanged.Raise();
    h.Step();
    EXPECT_FALSE(rec().IsPlaying("TattooMachine"));
    // Muted while it runs, unmuted while still on: it comes back.
    EventBus::OnLoopToolSoundCalled.Raise(AudioTool::CleanInk, true);
    EventBus::OnSoundsStateChanged.Raise();
    // The mute and the unmute come without a frame between them, and the loop must still be there
    // afterwards, because its request was never withdrawn.
    EventBus::OnSoundsStateChanged.Raise();
    h.Step();
    EXPECT_TRUE(rec().IsPlaying("CleanInk"));
    EventBus::OnLoopToolSoundCalled.Raise(AudioTool::CleanInk, false);
    // A start request while muted, then unmuting, starts nothing.
    EventBus::OnSoundsStateChanged.Raise();
    EventBus::OnLoopToolSoundCalled.Raise(AudioTool::TattooMachine, true);
    EventBus::OnSoundsStateChanged.Raise();
    h.Step();
    EXPECT_FALSE(rec().IsPlaying("TattooMachine"));
    // The request made while muted was not remembered either, so no later unmute can bring it to
    // life.
    EXPECT_FALSE(a->_loopedSoundIsOn);

    EventBus::OnMusicStateChanged.Raise();
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
    h.Step();
    EXPECT_FALSE(rec().IsPlaying("Theme"));
    EventBus::OnMusicStateChanged.Raise();
    h.Step();
    EXPECT_TRUE(rec().IsPlaying("Theme"));

    // A stored mute is read when the router is made.
    EventBus::OnMusicStateChanged.Raise();
    // Stored settings survive the restart, but the old router must not be used after it, hence the
    // new one below.
    h.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
    Audio* again = MakeRouter();
    h.Step();
    EXPECT_TRUE(again->_isMuteMusic);
    EXPECT_FALSE(rec().IsPlaying("Theme"));
}

TEST_F(RouterTest, ASecondRouterRemovesItselfAndTheMusicGoesOn) {
    engine::SceneManager::Register("Game", 2, [](engine::Scene&) {});
    Audio* first = MakeRouter("First");
    h.Step();
    // Taken before the scene change and compared afterwards: an equal count shows that the theme
    // kept playing and was not started again.
    size_t plays = rec().Count(AudioEvent::Play, "Theme");
    engine::SceneManager::LoadScene("Game");
    h.Step(2);
    MakeRouter("Second");
    // Gives the second router time to remove itself before it is looked up by name.
    h.Step(2);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
    EXPECT_EQ(GameObject::Find("First"), first->gameObject());
    EXPECT_EQ(rec().Count(AudioEvent::Play, "Theme"), plays);
    EXPECT_TRUE(rec().IsPlaying("Theme"));
    // Only the kept router answers.
    EventBus::OnToolSoundCalled.Raise(AudioTool::Spray);
    // If both routers were still listening, the clip would be recorded twice.
    EXPECT_EQ(rec().Count(AudioEvent::OneShot, "Spray"), 1u);
}

/*
 * Tests audio sources, the listener, clips and volume tweens against the recording backend, which
 * turns sound into events that can be counted and searched. Calls on a source show up in the
 * records at once, while the end of a clip appears only as the harness advances time. The fixture
 * supplies one source and two short tones, and the tests compare the source's own state with what
 * the recorder saw.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

struct AudioFixture : ::testing::Test {
    engine::testing::Harness h;
    // Belongs to its GameObject, which is created in SetUp; the fixture only borrows it.
    AudioSource* sounds = nullptr;
    std::shared_ptr<AudioClip> stars = AudioClip::Tone("Stars", 0.5f);
    std::shared_ptr<AudioClip> machine = AudioClip::Tone("TattooMachine", 0.25f);
    void SetUp() override {
        sounds = GameObject::Create("Sounds")->AddComponent<AudioSource>();
        // Switched off before the first step, because that step would otherwise start a clip set
        // by the test.
        sounds->playOnAwake = false;
    }
    // Valid only while the recording backend is in use, since recorder() is null under the mixer.
    RecordingAudioBackend& rec() { return *AudioOutput::recorder(); }
};

TEST_F(AudioFixture, OneShotsAreRecordedWithTheirVolumeAndEndOnTheirOwn) {
    ASSERT_NE(AudioOutput::recorder(), nullptr) << "recording is the default";
    // One step first, so the recorded time can be checked against a value other than zero.
    h.Step();
    sounds->SetVolume(0.5f);
    sounds->PlayOneShot(stars, 0.75f);
    auto shots = rec().Find(AudioEvent::OneShot, "Stars");
    ASSERT_EQ(shots.size(), 1u);
    // The shot's volume is multiplied by the source's: 0.5 * 0.75 = 0.375.
    EXPECT_FLOAT_EQ(shots[0].volume, 0.375f);
    EXPECT_EQ(shots[0].source, "Sounds");
    EXPECT_FLOAT_EQ(shots[0].time, h.step());
    EXPECT_FALSE(sounds->isPlaying()) << "a one-shot is not the source's clip";
    // Just past the 0.5 seconds of the tone, so its end has been recorded.
    h.RunSeconds(0.55);
    EXPECT_EQ(rec().Count(AudioEvent::End, "Stars"), 1u);
    EXPECT_EQ(sounds->oneShotsPlaying(), 0u);
}

TEST_F(AudioFixture, ALoopPlaysUntilStoppedAndAVolumeChangeReachesEverythingPlaying) {
    sounds->clip = machine;
    sounds->loop = true;
    sounds->Play();
    sounds->PlayOneShot(stars);
    h.RunSeconds(1);
    EXPECT_TRUE(sounds->isPlaying());
    // One second is four rounds of the 0.25 second tone, and starting over is not recorded as an
    // end.
    EXPECT_EQ(rec().Count(AudioEvent::End, "TattooMachine"), 0u);
    // The position starts again with each round, so it stays below the clip's length.
    EXPECT_LT(sounds->time(), machine->length());
    sounds->SetVolume(0.2f);  // the source is shared: every sound on it follows
    EXPECT_EQ(rec().Count(AudioEvent::Volume, "TattooMachine"), 1u);
    sounds->Stop();
    EXPECT_FALSE(sounds->isPlaying());
    auto stops = rec().Find(AudioEvent::Stop, "TattooMachine");
    ASSERT_EQ(stops.size(), 1u);
    // A stop carries the volume in force at that moment, so the change made during play shows here
    // too.
    EXPECT_FLOAT_EQ(stops[0].volume, 0.2f);
    EXPECT_EQ(rec().playingCount(), 0u);
}

TEST_F(AudioFixture, ADisabledSourcePlaysNothingAndDisablingStopsIt) {
    sounds->clip = machine;
    sounds->loop = true;
    sounds->Play();
    sounds->SetEnabled(false);
    EXPECT_FALSE(sounds->isPlaying());
    EXPECT_EQ(rec().Count(AudioEvent::Stop, "TattooMachine"), 1u);
    sounds->Play();
    sounds->PlayOneShot(stars);
    // Both counts take in every clip; the 1 is the Play from before the source was disabled, and
    // the two later calls add nothing.
    EXPECT_EQ(rec().Count(AudioEvent::Play) + rec().Count(AudioEvent::OneShot), 1u);
    EXPECT_TRUE(h.LogContains("the audio source is disabled"));
    sounds->SetEnabled(true);
    h.Step();
    EXPECT_FALSE(sounds->isPlaying()) << "no play on enable without playOnAwake";
}

TEST_F(AudioFixture, PlayOnAwakePlaysTheClipSetAfterTheSourceWasAdded) {
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    // Setting the clip after AddComponent is early enough, because play on awake waits for the
    // next step.
    music->clip = stars;
    music->loop = true;
    h.Step();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(rec().Count(AudioEvent::Play, "Stars"), 1u);
    music->gameObject()->SetActive(false);
    music->gameObject()->SetActive(true);
    h.Step();
    EXPECT_EQ(rec().Count(AudioEvent::Play, "Stars"), 2u) << "enabled again, it plays again";
}

TEST_F(AudioFixture, MuteSilencesWithoutStoppingAndTheListenerScalesAndPausesAll) {
    sounds->clip = stars;
    sounds->Play();
    sounds->SetMute(true);
    EXPECT_TRUE(sounds->isPlaying());
    // Mute reaches the backend as a volume of 0, and the voice keeps running.
    EXPECT_FLOAT_EQ(rec().Find(AudioEvent::Volume, "Stars").back().volume, 0);
    AudioListener::SetVolume(0.35f);
    // The listener's volume goes to the backend as a master volume, apart from the volumes of the
    // sources.
    EXPECT_FLOAT_EQ(rec().masterVolume(), 0.35f);
    AudioListener::SetPause(true);
    h.RunSeconds(1);
    EXPECT_TRUE(sounds->isPlaying()) << "paused time does not run the clip out";
    AudioListener::SetPause(false);
    // Only unpaused time counts: the second spent in pause used up nothing of the 0.5 second clip,
    // and these 0.6 seconds finish it.
    h.RunSeconds(0.6);
    EXPECT_FALSE(sounds->isPlaying());
    EXPECT_EQ(rec().Count(AudioEvent::End, "Stars"), 1u);
}

TEST(AudioClip, ClipsLoadFromWavByKeyAndABrokenFileFailsWithALine) {
    auto dir = std::filesystem::temp_directory_path() / ("ts-audio-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sounds");
    auto stars = AudioClip::Tone("Stars", 0.5f);
    ASSERT_TRUE(stars->SaveWav(dir / "Sounds" / "S_Click_01.wav"));
    // Begins with the RIFF tag but has no sound behind it, so reading it has to fail past the tag.
    std::ofstream(dir / "Sounds" / "Broken.wav") << "RIFF nonsense";
    engine::testing::Harness::Options o;
    o.contentDir = dir;
    engine::testing::Harness h(o);
    // Done after the harness is up and before the first request, so the AudioClip loads below find
    // their loader.
    RegisterAudioLoaders();
    auto ok = Assets::LoadAssetAsync<AudioClip>("Sounds/S_Click_01.wav");
    auto bad = Assets::LoadAssetAsync<AudioClip>("Sounds/Broken.wav");
    h.Step(2);
    ASSERT_TRUE(ok.Succeeded());
    EXPECT_EQ(ok.Result()->name(), "S_Click_01");
    EXPECT_EQ(ok.Result()->frequency(), 44100);
    EXPECT_EQ(ok.Result()->samples(), stars->samples());
    // Length and samples are compared with a tolerance, as the trip through the file may round
    // them.
    EXPECT_NEAR(ok.Result()->length(), 0.5f, 1e-4);
    EXPECT_NEAR(ok.Result()->data()[100], stars->data()[100], 1e-4);
    EXPECT_EQ(bad.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(h.LogContains("Cannot read the sound"));
    std::filesystem::remove_all(dir);
}

}  // namespace

#include "engine/audio/AudioTweens.h"

namespace {

TEST(AudioTweens, TheMusicFadesToAVolumeAndTheListenerToo) {
    engine::testing::Harness h;
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    music->clip = AudioClip::Tone("Theme", 30);
    music->loop = true;
    h.Step();
    AudioTweens::Volume(music, 0.1f, 12);
    AudioTweens::ListenerVolume(0.5f, 1);
    // Six seconds is halfway through the twelve-second fade, so the volume must lie strictly
    // between its start and 0.1; the later 6.1 seconds carry it past the end.
    h.RunSeconds(6);
    EXPECT_LT(music->volume(), 1.0f);
    EXPECT_GT(music->volume(), 0.1f);
    h.RunSeconds(6.1);
    EXPECT_FLOAT_EQ(music->volume(), 0.1f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    // The source's last recorded volume is 0.1 and not 0.05: the listener's 0.5 is not multiplied
    // into it.
    EXPECT_FLOAT_EQ(AudioOutput::recorder()->Find(AudioEvent::Volume, "Theme").back().volume, 0.1f);
}

}  // namespace

// A long headless run fades and plays sounds without end: the recorder keeps only the recent past,
// newest last, and what is playing is still known.
TEST_F(AudioFixture, TheRecorderKeepsOnlyTheRecentPastOfALongRun) {
    sounds->clip = machine;
    sounds->loop = true;
    sounds->Play();
    const size_t volumes = 3 * RecordingAudioBackend::kRecordLimit;
    // The two values alternate so that each call is a real change of volume, and three times the
    // limit forces old records out.
    for (size_t i = 0; i < volumes; ++i) sounds->SetVolume((i % 2) ? 0.5f : 0.25f);
    sounds->PlayOneShot(stars);
    EXPECT_LE(rec().records().size(), RecordingAudioBackend::kRecordLimit);
    // Trimming must not empty the list: at least half the limit stays, so the recent past can
    // still be searched.
    EXPECT_GE(rec().records().size(), RecordingAudioBackend::kRecordLimit / 2);
    ASSERT_FALSE(rec().records().empty());
    EXPECT_EQ(rec().records().back().event, AudioEvent::OneShot);
    EXPECT_TRUE(rec().IsPlaying("TattooMachine")) << "the voices in play are kept apart from the records";
}

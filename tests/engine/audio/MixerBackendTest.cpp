/*
 * Checks the switch from the recording backend to the mixer, once with a driver that does not
 * exist and once with SDL's dummy driver, which needs no sound hardware. When UseMixer fails, the
 * recorder stays in place; when it succeeds, the recorder is gone. Both tests declare ScopedEnv
 * before the harness, so the driver is chosen before the engine starts and put back after it is
 * gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Sets an environment variable for one test and puts the old value back.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(const char* n, const char* v) : name(n) {
        // Copied into a string at once, because the pointer from getenv may no longer hold after
        // setenv.
        if (const char* o = std::getenv(n)) old = o;
        setenv(n, v, 1);
    }
    // A variable that did not exist before is removed again, not left behind as an empty one.
    ~ScopedEnv() { old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str()); }
};

TEST(MixerBackend, WithoutADeviceItLogsOneLineAndKeepsRecording) {
    ScopedEnv env("SDL_AUDIODRIVER", "no-such-driver");
    engine::testing::Harness h;
    EXPECT_FALSE(AudioOutput::UseMixer());
    EXPECT_EQ(h.LogCount("No sound device"), 1u);
    ASSERT_NE(AudioOutput::recorder(), nullptr);
    auto* src = GameObject::Create("Sounds")->AddComponent<AudioSource>();
    src->PlayOneShot(AudioClip::Tone("Stars", 0.1f));
    EXPECT_EQ(AudioOutput::recorder()->Count(AudioEvent::OneShot, "Stars"), 1u);
}

TEST(MixerBackend, OnTheDummyDriverSourcesPlayThroughTheMixer) {
    ScopedEnv env("SDL_AUDIODRIVER", "dummy");
    engine::testing::Harness h;
    ASSERT_TRUE(AudioOutput::UseMixer());
    EXPECT_EQ(AudioOutput::recorder(), nullptr);
    auto* mixer = dynamic_cast<MixerAudioBackend*>(&AudioOutput::backend());
    ASSERT_NE(mixer, nullptr);
    auto* src = GameObject::Create("Music")->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = AudioClip::Tone("Theme", 0.2f, 220, 22050, 1);  // converted to the device format
    src->loop = true;
    src->Play();
    src->PlayOneShot(AudioClip::Tone("Click", 0.05f, 880, 44100, 2));
    EXPECT_TRUE(src->isPlaying());
    // One entry for each of the two clips played, the loop and the one-shot.
    EXPECT_EQ(mixer->cachedClips(), 2u);
    src->SetVolume(0.5f);
    // Longer than both the 0.2 second loop and the 0.05 second click, so the loop has started over
    // before it is stopped.
    h.RunSeconds(0.3);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

}  // namespace

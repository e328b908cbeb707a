#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "app/Autoplayer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/GLDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/Harness.h"
#include "game/scenes/GameScenes.h"

namespace {

// A long batch keeps none of the finished levels' sound events: the headless recorder writes
// one down for every volume step of every fade, so a run of hundreds of levels grew without end.
TEST(AutoplayerBatch, EachFinishedLevelLeavesTheSoundRecorderEmpty) {
    engine::testing::Harness h;
    engine::GLDevice::Options d;
    d.headless = true;
    d.width = 540;
    d.height = 960;
    auto device = engine::GLDevice::Create(d);
    std::unique_ptr<engine::RenderSystem> renderer;
    if (device) {
        renderer = std::make_unique<engine::RenderSystem>(*device);
        renderer->Attach(false);
    }
    game::RegisterGameScenes();
    ASSERT_TRUE(engine::SceneManager::LoadScene(game::STARTUP_SCENE_INDEX));
    AutoplayOptions o;
    o.levels = 2;
    Autoplayer player(o);
    player.Start();
    size_t most = 0;                // records held while a level is played
    std::vector<size_t> atFinish;   // records held as each level is written down as finished
    const int listener = engine::Log::AddListener([&](engine::LogLevel, std::string_view m) {
        if (m.starts_with("Autoplay: level ") && m.find(" finished") != std::string_view::npos)
            if (auto* r = engine::AudioOutput::recorder()) atFinish.push_back(r->records().size());
    });
    const bool ended = h.RunUntil(
        [&] {
            if (auto* r = engine::AudioOutput::recorder()) most = std::max(most, r->records().size());
            return player.done();
        },
        1400.0);
    engine::Log::RemoveListener(listener);
    ASSERT_TRUE(ended) << "the automatic player did not finish";
    ASSERT_FALSE(player.failed()) << player.failure();
    EXPECT_GT(most, 0u) << "a level makes sounds";
    EXPECT_EQ(atFinish, (std::vector<size_t>{0, 0}));
    renderer.reset();
    device.reset();
}

}  // namespace

/*
 * Runs the whole game headless, from the startup scene into a level, and checks what the player
 * and the analytics would see. The Level fixture owns a Harness, which exists before SetUp loads
 * the scene; the tests then advance time through it until the start screen's log line appears.
 * From there TapStart sends a tap through the UI event system, and raised EventBus events move the
 * level on. Results are read back from the log, the scene's objects and the event file in the data
 * folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AdNetwork.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene3d/Camera.h"
#include "game/content/ContentKeys.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EventBus.h"
#include "game/scenes/GameScenes.h"

namespace {

using nlohmann::ordered_json;

// The game's own events in the AppMetrica outbox, in the order they were sent.
std::vector<ordered_json> GameEvents(const std::filesystem::path& dataDir) {
    static const std::vector<std::string> names = {"Level_Start", "Level_Finish", "Stage_Start", "Stage_Finish"};
    std::vector<ordered_json> out;
    std::ifstream in(dataDir / "analytics" / "appmetrica.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        // Parsing is told not to throw, so a blank or half-written line yields a discarded value;
        // that is not an object, and the check below skips it.
        auto j = ordered_json::parse(line, nullptr, false);
        if (!j.is_object() || j.value("type", "") != "event") continue;
        const std::string e = j.value("event", "");
        for (const auto& n : names)
            if (e == n) out.push_back(j);
    }
    return out;
}

// Answers false for a missing StageLoader or child as well as for an inactive stage, so a false
// result alone does not prove that the stage exists.
bool StageActive(const char* name) {
    engine::GameObject* loader = engine::GameObject::Find("StageLoader");
    engine::GameObject* stage = loader ? loader->FindChild(name) : nullptr;
    return stage && stage->activeSelf();
}

// TS_E2E_DATA_DIR keeps the data folder of a run there, to read its analytics and preferences.
engine::testing::Harness::Options HarnessOptions() {
    engine::testing::Harness::Options o;
    if (const char* dir = std::getenv("TS_E2E_DATA_DIR")) o.dataDir = dir;
    return o;
}

struct Level : ::testing::Test {
    // Initialised as a member, so the engine is up before SetUp runs; gtest makes a new fixture
    // for each test, which gives each its own harness.
    engine::testing::Harness h{HarnessOptions()};
    void SetUp() override {
        game::RegisterGameScenes();
        ASSERT_TRUE(engine::SceneManager::LoadScene(game::STARTUP_SCENE_INDEX));
    }
    // Call it only once the start screen is up. Its fatal assertions return from this helper
    // alone, so after a failed one the calling test still runs on.
    void TapStart() {
        engine::GameObject* button = engine::GameObject::Find("Canvas/StartCanvas/StartButton");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(engine::ui::EventSystem::Tap(button->GetComponent<engine::ui::RectTransform>()));
        h.Step(2);
    }
};

TEST_F(Level, TheHeadlessGameReachesTheStartScreenOfLevelOne) {
    // The 20 bounds the wait: a game that never gets to the start screen fails here instead of
    // hanging the run.
    ASSERT_TRUE(h.RunUntil([&] { return h.LogContains("Start screen shown (level 1)"); }, 20));
    EXPECT_TRUE(AdsManager::Ready());
    EXPECT_FALSE(StageActive("TattooAreaSelectionStage"));
}

TEST_F(Level, MusicPlaysFromTheStartAndTheStartScreenSitsInTheSalon) {
    ASSERT_TRUE(h.RunUntil([&] { return h.LogContains("Start screen shown (level 1)"); }, 20));
    auto* recorder = engine::AudioOutput::recorder();
    // The recorder is null when the mixer backend is in use, so this stops the test before the
    // dereference below.
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(recorder->IsPlaying(ContentKeys::Music())) << "the background loop plays";
    EXPECT_NE(engine::Camera::main(), nullptr) << "the salon's camera shows the scene";
    // The visitor may be either of two objects. The boy is looked up only when the girl is
    // missing, and the check fails only when neither is found.
    EXPECT_NE(engine::GameObject::Find("Girl_Visitor(Clone)") ? engine::GameObject::Find("Girl_Visitor(Clone)")
                                                               : engine::GameObject::Find("Boy_Visitor(Clone)"),
              nullptr)
        << "the level's visitor is there";
}

TEST_F(Level, ADoubleTapOnStartStartsTheLevelOnce) {
    ASSERT_TRUE(h.RunUntil([&] { return h.LogContains("Start screen shown (level 1)"); }, 20));
    h.RunSeconds(1.6);
    TapStart();
    // The button is still shrinking: the second tap of the series lands on it too.
    engine::GameObject* button = engine::GameObject::Find("Canvas/StartCanvas/StartButton");
    engine::ui::EventSystem::Tap(button->GetComponent<engine::ui::RectTransform>());
    h.Step(2);
    // A count is needed here: LogContains could not tell one start from two.
    EXPECT_EQ(h.LogCount("Stage 0 started"), 1u);
    EXPECT_TRUE(StageActive("TattooAreaSelectionStage"));
    EXPECT_FALSE(StageActive("SketchStage"));
}

TEST_F(Level, WithoutAnSdkKeyTheGameGoesOnWithoutAds) {
    // Both sources of the key are emptied before RunUntil, because the ads start up while the
    // harness advances time towards the start screen.
    engine::AdNetwork::config().sdkKey.clear();
    MAXCustomSettings::OverrideSdkKey(std::string());
    ASSERT_TRUE(h.RunUntil([&] { return h.LogContains("Start screen shown (level 1)"); }, 30));
    // The override is set through a static call and not through the harness, so it is lifted as
    // soon as the start screen is reached.
    MAXCustomSettings::OverrideSdkKey(std::nullopt);
    EXPECT_TRUE(h.LogContains("[Quorvel] Cant init SDK with a null SDK key!"));
    EXPECT_TRUE(h.LogContains("the game goes on without ads"));
    EXPECT_FALSE(AdsManager::Ready());
    // The sketch stage's ad request still lets the level go on.
    h.RunSeconds(1.6);
    TapStart();
    // The events are raised by hand instead of playing the stage and an ad through. The calling
    // point passed with the second one tells the level which step the ad belonged to, and
    // TattooStage must then be active.
    EventBus::OnFirstStageStarted.Raise();
    EventBus::OnInterstitialAdShowed.Raise(AdsInvokerCallingPoint::After_Removal_Stencil);
    h.Step(2);
    EXPECT_TRUE(StageActive("TattooStage"));
    // The analytics still report the level.
    EventBus::OnStartLevelDataSended.Raise();
    auto events = GameEvents(h.dataDir());
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // written.
    ASSERT_FALSE(events.empty());
    // GameEvents keeps file order and drops other names, so the last entry is the newest of the
    // four level and stage events, even if other analytics lines follow it.
    EXPECT_EQ(events.back()["event"], "Level_Start");
}

}  // namespace

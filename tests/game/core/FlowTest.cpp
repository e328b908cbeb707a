/*
 * Runs the game's flow on simulated frames and checks what it asks for and when: the level start,
 * the stage sequence, the finish presentation and the start screen. A Timeline component listens
 * to the bus and stores each event it hears as text with its frame number, and the tests compare
 * those entries or the gaps between them. Time moves only when a test steps the Harness, so events
 * raised directly by a test land in the current frame. The objects under test are wired by hand
 * and then driven through bus events or button clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventBus.h"
#include "game/core/LevelLoader.h"
#include "game/core/StageLoader.h"
#include "game/core/StartCanvas.h"

namespace {

// Writes down, with the frame it came in, every bus event the flow raises.
class Timeline : public engine::Component {
public:
    // Each line has a twin in OnDisable; a new event needs both, or the shared bus would keep a
    // registration for a disabled component.
    void OnEnable() override {
        EventBus::OnFadeCanvasEnabled.Subscribe<&Timeline::Fade>(this);
        EventBus::OnVisitorAnimChanged.Subscribe<&Timeline::Anim>(this);
        EventBus::OnEnvironmentStateChanged.Subscribe<&Timeline::Env>(this);
        EventBus::OnCameraSetted.Subscribe<&Timeline::Camera>(this);
        EventBus::OnSkinStateChanged.Subscribe<&Timeline::Skin>(this);
        EventBus::OnLightIntensityChanged.Subscribe<&Timeline::Light>(this);
        EventBus::OnCameraForFinalPresentationEnabled.Subscribe<&Timeline::Final>(this);
        EventBus::OnPhotoCreationPanelShowed.Subscribe<&Timeline::Photo>(this);
        EventBus::OnCurtainStateSetted.Subscribe<&Timeline::Curtain>(this);
        EventBus::OnStartCanvasShowed.Subscribe<&Timeline::StartScreen>(this);
        EventBus::OnBannerShowed.Subscribe<&Timeline::Banner>(this);
        EventBus::OnRateUsPopupShowed.Subscribe<&Timeline::RateUs>(this);
        EventBus::OnPreStagePreparationStarted.Subscribe<&Timeline::PreStage>(this);
    }
    void OnDisable() override {
        EventBus::OnFadeCanvasEnabled.Unsubscribe<&Timeline::Fade>(this);
        EventBus::OnVisitorAnimChanged.Unsubscribe<&Timeline::Anim>(this);
        EventBus::OnEnvironmentStateChanged.Unsubscribe<&Timeline::Env>(this);
        EventBus::OnCameraSetted.Unsubscribe<&Timeline::Camera>(this);
        EventBus::OnSkinStateChanged.Unsubscribe<&Timeline::Skin>(this);
        EventBus::OnLightIntensityChanged.Unsubscribe<&Timeline::Light>(this);
        EventBus::OnCameraForFinalPresentationEnabled.Unsubscribe<&Timeline::Final>(this);
        EventBus::OnPhotoCreationPanelShowed.Unsubscribe<&Timeline::Photo>(this);
        EventBus::OnCurtainStateSetted.Unsubscribe<&Timeline::Curtain>(this);
        EventBus::OnStartCanvasShowed.Unsubscribe<&Timeline::StartScreen>(this);
        EventBus::OnBannerShowed.Unsubscribe<&Timeline::Banner>(this);
        EventBus::OnRateUsPopupShowed.Unsubscribe<&Timeline::RateUs>(this);
        EventBus::OnPreStagePreparationStarted.Unsubscribe<&Timeline::PreStage>(this);
    }
    // Entries read as frame, one space, text, for example "37 light". The tests cut at the first
    // space, so this layout is relied on further down.
    void Add(const std::string& what) { entries.push_back(std::to_string(engine::Time::frameCount()) + " " + what); }
    void Fade() { Add("fade"); }
    void Anim(VisitorAnimationSelectorAnimation a) { Add("anim " + std::string(EnumName(a))); }
    // The state is folded into the text, so switching on and switching off compare as different
    // entries.
    void Env(EnvironmentControllerAction a, bool on) { Add("env " + std::string(EnumName(a)) + (on ? " on" : " off")); }
    void Camera(CameraSelectorType t) { Add("camera " + std::string(EnumName(t))); }
    void Skin(TattooAreaSelectorSkinType s, bool on) { Add("skin " + std::string(EnumName(s)) + (on ? " on" : " off")); }
    void Light() { Add("light"); }
    void Final() { Add("final camera"); }
    void Photo() { Add("photo panel"); }
    void Curtain(CurtainControllerState s) { Add("curtain " + std::string(EnumName(s))); }
    void StartScreen() { Add("start screen"); }
    void Banner() { Add("banner"); }
    void RateUs() { Add("rate us"); }
    void PreStage() { Add("pre stage"); }
    std::vector<std::string> entries;
};

StageLoader* MakeStages() {
    auto* root = engine::GameObject::Create("StageLoader");
    auto* loader = root->AddComponent<StageLoader>();
    for (size_t i = 0; i < 4; ++i) {
        auto* s = engine::GameObject::Create("Stage" + std::to_string(i), root);
        // Stages start inactive, so one found active later was switched on by the loader.
        s->SetActive(false);
        loader->_stages[i] = s;
    }
    return loader;
}

// At 60 frames a second the eight steps come 1, 6, 30, 75, 45, 30 and 30 frames apart.
TEST(Flow, TheFinishPresentationKeepsItsTimingToTheFrame) {
    engine::testing::Harness h;
    auto* timeline = engine::GameObject::Create("Timeline")->AddComponent<Timeline>();
    StageLoader* loader = MakeStages();
    // Walks the loader through its normal order up to stage 3, the last one, since the finish
    // begins when that stage ends.
    EventBus::OnPreStagePreparationStarted.Raise();
    EventBus::OnFirstStageStarted.Raise();
    EventBus::OnNextStageLoaded.Raise();
    EventBus::OnNextStageLoaded.Raise();
    EXPECT_EQ(loader->stageNumber(), 3);
    h.Step();
    // Drops what the preparation raised, so that the list starts with the finish itself.
    timeline->entries.clear();
    // Read before the raise, so whatever happens inside that call has offset 0.
    const uint64_t f0 = engine::Time::frameCount();
    EventBus::OnNextStageLoaded.Raise();  // the clean stage ends
    // Four seconds are 240 frames, enough to pass the last expected entry at 217 and to catch an
    // unwanted one shortly after it.
    h.RunSeconds(4);
    auto at = [&](uint64_t offset, const std::string& what) { return std::to_string(f0 + offset) + " " + what; };
    // Offsets are running sums of the gaps: 1, 1 + 6 = 7, 7 + 30 = 37, 37 + 75 = 112, 112 + 45 =
    // 157, then 187 and 217. Lengthening one wait therefore moves every later entry. Entries with
    // the same offset must also keep their order.
    EXPECT_EQ(timeline->entries, (std::vector<std::string>{
                                     at(0, "fade"), at(0, "anim SittingOnChair"), at(0, "env TattooRoom on"),
                                     at(1, "camera After_Getting_Tattoo"), at(1, "skin All off"),
                                     at(7, "camera Before_Presentation"), at(37, "anim StandUp"), at(37, "light"),
                                     at(112, "camera Presentation"), at(157, "anim Final_Presentation"),
                                     at(187, "final camera"), at(217, "photo panel")}));
    EXPECT_FALSE(loader->_stages[3]->activeSelf());
    // A further stage end after the finish is ignored.
    EventBus::OnNextStageLoaded.Raise();
    EXPECT_TRUE(h.LogContains("cannot end now"));
}

TEST(Flow, StagesAreSwitchedInOrderAndNamed) {
    engine::testing::Harness h;
    StageLoader* loader = MakeStages();
    EXPECT_EQ(loader->SetName(), "NotAssigned");
    EventBus::OnPreStagePreparationStarted.Raise();
    EXPECT_TRUE(loader->_stages[0]->activeSelf());
    EXPECT_EQ(loader->stageName(), "NotAssigned");
    const char* names[] = {"SketchStage", "TattooStage", "CleanStage"};
    EventBus::OnFirstStageStarted.Raise();
    // Stage 0 is the preparation and has no name of its own, so stage n is named by names[n - 1].
    // The inner loop demands that stage n is active and the other three are not. The raise at the
    // end moves on to the next n; after n = 3 it ends the last stage.
    for (int n = 1; n <= 3; ++n) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(loader->_stages[static_cast<size_t>(i)]->activeSelf(), i == n) << n;
        EXPECT_EQ(loader->stageName(), names[n - 1]);
        EventBus::OnNextStageLoaded.Raise();
    }
}

// The level start: template loaded, 2 s, curtain opens, 0.15 s, walk, 1 s, start screen.
TEST(Flow, TheLevelStartOpensTheCurtainWalksAndShowsTheStartScreenOnTime) {
    engine::testing::Harness h;
    // Both visitors need a template, because the loader chooses between them by chance and either
    // choice must load.
    engine::Assets::RegisterTemplate(std::string(LevelLoader::VISITOR_PREFAB_PATH) + LevelLoader::FIRST_VISITOR_NAME,
                                     [](engine::GameObject& g) { g.SetName("Girl_Visitor"); });
    engine::Assets::RegisterTemplate(std::string(LevelLoader::VISITOR_PREFAB_PATH) + LevelLoader::SECOND_VISITOR_NAME,
                                     [](engine::GameObject& g) { g.SetName("Boy_Visitor"); });
    auto* timeline = engine::GameObject::Create("Timeline")->AddComponent<Timeline>();
    auto* level = engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    const uint64_t f0 = engine::Time::frameCount();
    h.RunSeconds(4);
    ASSERT_NE(level->currentVisitor(), nullptr);
    EXPECT_TRUE(level->currentVisitor()->activeSelf());
    // The waits add up to 2 + 0.15 + 1 = 3.15 seconds, about 189 frames, so the three entries fit
    // well into the 240 frames run.
    ASSERT_EQ(timeline->entries.size(), 3u);
    // The load completes on the next frame; the waits follow from there.
    auto frame = [&](size_t i) { return std::stoull(timeline->entries[i]) - f0; };
    EXPECT_EQ(timeline->entries[0].substr(timeline->entries[0].find(' ') + 1), "curtain Hide");
    EXPECT_EQ(frame(1) - frame(0), 9u);   // 0.15 s
    EXPECT_EQ(frame(2) - frame(1), 60u);  // 1 s
    EXPECT_EQ(timeline->entries[1].substr(timeline->entries[1].find(' ') + 1), "anim WalkToTable");
    // Two seconds are 120 frames; the upper bound leaves up to two more for the load to complete.
    // The gaps above are exact because they do not depend on the load.
    EXPECT_GE(frame(0), 120u);
    EXPECT_LE(frame(0), 122u);
}

TEST(Flow, AMissingVisitorTemplateStillOpensTheStartScreen) {
    engine::testing::Harness h;
    auto* timeline = engine::GameObject::Create("Timeline")->AddComponent<Timeline>();
    auto* level = engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    // No template is registered here, so the load fails, yet the same three events have to arrive;
    // otherwise the player would be stuck without a start screen.
    h.RunSeconds(4);
    EXPECT_EQ(level->currentVisitor(), nullptr);
    ASSERT_EQ(timeline->entries.size(), 3u);
    EXPECT_NE(timeline->entries[2].find("start screen"), std::string::npos);
}

TEST(Flow, TheGirlIsLikelierOnOddLevelsAndTheBoyOnEvenOnes) {
    const std::pair<int, float> cases[] = {{1, 0.7f}, {2, 0.3f}, {3, 0.7f}, {4, 0.3f}};
    for (const auto& [levelNumber, chance] : cases) {
        engine::testing::Harness h;
        // Set before the loaders are created, since the chance is read from them straight after
        // creation.
        engine::PlayerPrefs::SetInt("level_number", levelNumber);
        int girls = 0;
        const int runs = 400;
        for (int i = 0; i < runs; ++i) {
            auto* go = engine::GameObject::Create("L");
            auto* level = go->AddComponent<LevelLoader>();
            EXPECT_FLOAT_EQ(level->probabilityPercentage(), chance);
            // The choice is read from the resource path, so no visitor has to be loaded and no
            // frame has to pass.
            girls += level->resourcePath().find("Girl_Visitor.prefab") != std::string::npos ? 1 : 0;
            // Destroyed at once because the loop steps no frames; 400 loaders would otherwise be
            // alive together.
            engine::Object::DestroyImmediate(go);
        }
        // With 400 draws at 0.7 or 0.3 the share has a standard deviation of about 0.023, so 0.08
        // allows roughly 3.5 of them. That is loose enough for chance and still far from confusing
        // 0.7 with 0.3.
        EXPECT_NEAR(girls / static_cast<double>(runs), chance, 0.08) << "level " << levelNumber;
    }
}

struct StartScreen : ::testing::Test {
    // Googletest builds a new fixture for each test, so objects and entries do not carry over from
    // one test to the next.
    engine::testing::Harness h;
    StartCanvas* canvas = nullptr;
    Timeline* timeline = nullptr;
    engine::ui::RectTransform* Rect(const char* name, engine::GameObject* parent) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        // Starts at zero width and height, so a scale near 1 later proves that the canvas grew it.
        rt->SetLocalScale({0, 0, 1});
        return rt;
    }
    void SetUp() override {
        timeline = engine::GameObject::Create("Timeline")->AddComponent<Timeline>();
        auto* root = engine::GameObject::Create("StartCanvas");
        // The root stays inactive until the buttons exist and the canvas has its three rects, and
        // is activated last. Activating it earlier would enable the canvas while those pointers
        // are still unset.
        root->SetActive(false);
        auto* start = Rect("Start", root);
        start->gameObject()->AddComponent<engine::ui::Button>();
        auto* album = Rect("Album", root);
        album->gameObject()->AddComponent<engine::ui::Button>();
        canvas = root->AddComponent<StartCanvas>();
        canvas->_startButtonRect = start;
        canvas->_albumButtonRect = album;
        canvas->_moneyPanelRect = Rect("Money", root);
        root->SetActive(true);
    }
    int Count(const std::string& what) const {
        int n = 0;
        // Compares the whole text after the frame number, so "fade" does not match a longer entry
        // that contains it.
        for (const auto& e : timeline->entries) n += e.substr(e.find(' ') + 1) == what ? 1 : 0;
        return n;
    }
};

TEST_F(StartScreen, ShowingTwiceChangesNothingAndTheBannerComesOnceTheButtonHasGrown) {
    EventBus::OnStartCanvasShowed.Raise();
    EventBus::OnStartCanvasShowed.Raise();
    EXPECT_TRUE(canvas->isShowed());
    // Long enough for the growth to finish; the banner is tied to that, so a second animation
    // started by the repeated raise could show up as a second banner.
    h.RunSeconds(1.6);
    EXPECT_EQ(Count("banner"), 1);
    EXPECT_NEAR(canvas->_startButtonRect->localScale().x, 1.0f, 0.02f);
    EXPECT_NEAR(canvas->_albumButtonRect->anchoredPosition().x, -75.0f, 0.01f);
    EXPECT_NEAR(canvas->_moneyPanelRect->localScale().x, 1.0f, 0.01f);
    EXPECT_EQ(Count("rate us"), 0);
}

TEST_F(StartScreen, TheRateUsRequestComesEachTimeOnTheThirdLevel) {
    // A stored count of 2 stands for the third level here, and it has to be in place before the
    // screen is shown.
    engine::PlayerPrefs::SetInt("level_count", 2);
    EventBus::OnStartCanvasShowed.Raise();
    // Hiding in between is what makes the second raise a real showing; a raise while the screen is
    // already shown is ignored.
    canvas->Hide();
    EventBus::OnStartCanvasShowed.Raise();
    EXPECT_EQ(Count("rate us"), 2);
}

TEST_F(StartScreen, StartDuringTheSlideInHidesEverythingAndStartsTheLevelOnce) {
    EventBus::OnStartCanvasShowed.Raise();
    // Stops partway through the animations, so the click has to cut them short and not merely
    // reverse finished ones.
    h.RunSeconds(0.2);
    auto* button = canvas->_startButtonRect->gameObject()->GetComponent<engine::ui::Button>();
    button->Click();
    // The second click arrives in the same frame, before any hiding animation has moved, so a
    // single pre stage entry shows that the first click alone already blocks it.
    button->Click();  // the same tap series
    EXPECT_EQ(Count("pre stage"), 1);
    EXPECT_EQ(Count("fade"), 1);
    EXPECT_FALSE(canvas->isShowed());
    // Longer than the 1.6 seconds in which the banner appears when nothing interrupts, so its
    // absence below means stopped, not late.
    h.RunSeconds(2);
    EXPECT_NEAR(canvas->_startButtonRect->localScale().x, 0.0f, 1e-4);
    EXPECT_NEAR(canvas->_albumButtonRect->localScale().x, 0.0f, 1e-4);
    // The album button has slid to 200, while a completed showing leaves it at -75.
    EXPECT_NEAR(canvas->_albumButtonRect->anchoredPosition().x, 200.0f, 0.01f);
    EXPECT_EQ(Count("banner"), 0);  // the growth that would have asked for it was stopped
}

}  // namespace

/*
 * Checks the flight of reward icons toward a counter, from the burst a bunch spawns to the landing
 * that removes it. The fixture registers an icon template under a test key and creates the
 * counter; a bunch spawns its icons from that key, while two tests instantiate the template
 * themselves and call SetDistort with an index, a target, the bunch to remove and a landing
 * callback. Time advances as a test steps the harness, so state can be inspected between frames.
 * Objects expected to disappear are held through Ref, which tests false once the object is gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Wait.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/library/foundation/Audio.h"
#include "game/library/foundation/SceneAudio.h"
#include "game/library/ui/UIResVFXAsync.h"
#include "game/library/ui/UIResVFXBunchAsync.h"

using namespace ZelkoTools;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;
namespace ui = engine::ui;

namespace {
const char* kIconKey = "test/CoinIcon";

class ResVFXTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    GameObject* counter = nullptr;
    // The template has to be registered before a test calls Bunch() or GetTemplate, since both go
    // by kIconKey. The counter starts at 1.2 and not at 1, so that a reset of its scale can be
    // seen.
    void SetUp() override {
        engine::Assets::RegisterTemplate(kIconKey, [](GameObject& root) {
            root.AddComponent<ui::RectTransform>();
            root.AddComponent<ui::Image>();
            root.AddComponent<UIResVFXAsync>()->AudioSound = "Coin";
        });
        counter = GameObject::Create("Counter");
        counter->transform()->SetPosition({500, 1800, 0});
        counter->transform()->SetLocalScale({1.2f, 1.2f, 1.2f});
    }
    UIResVFXBunchAsync* Bunch() {
        GameObject* go = GameObject::Create("Bunch");
        auto* b = go->AddComponent<UIResVFXBunchAsync>();
        b->ResVFXAsyncAddressablePath = kIconKey;
        return b;
    }
};
}  // namespace

TEST(UIResVFXBunchAsync, IconCountIsTheAmountCappedAtTwelve) {
    struct Case {
        int amount;
        int icons;
    };
    for (Case c : {Case{30, 12}, Case{12, 12}, Case{3, 3}, Case{0, 0}, Case{-5, 0}}) {
        Item item("currency", "coins", c.amount);
        EXPECT_EQ(UIResVFXBunchAsync::IconCount(&item), c.icons) << c.amount;
    }
    // Without an item the count is a fixed 10, while an item with amount 0 gives 0: null and empty
    // are different cases.
    EXPECT_EQ(UIResVFXBunchAsync::IconCount(nullptr), 10);
}

TEST_F(ResVFXTest, IconsFlyIntoTheCounterWhichPulsesAndTheLastOneTakesTheBunch) {
    GameObject* sceneAudio = GameObject::Create("SceneAudio");
    sceneAudio->AddComponent<SceneAudio>()->allClips = {engine::AudioClip::Tone("S_Coin_01", 0.05f)};
    h.Step();

    UIResVFXBunchAsync* bunch = Bunch();
    Ref<GameObject> bunchGo = bunch->gameObject();
    Item item("currency", "coins", 3);
    engine::RoutineHandle spawning = bunch->Init(&item, "icons/coin.png", counter->transform(), {100, 100, 0}, 0.5f);
    EXPECT_TRUE(spawning.IsRunning());
    // Spawning is a routine that is still running when Init returns, so the children are counted
    // after it has ended.
    ASSERT_TRUE(h.RunUntil([&] { return !spawning.IsRunning(); }, 1));
    ASSERT_EQ(bunchGo->childCount(), 3u);
    std::vector<Ref<GameObject>> icons;
    for (size_t i = 0; i < 3; ++i) icons.push_back(bunchGo->transform()->GetChild(i)->gameObject());
    EXPECT_EQ(icons[1]->GetComponent<UIResVFXAsync>()->Index(), 1);

    bool punched = false;
    float lastIconScale = 0;
    ASSERT_TRUE(h.RunUntil([&] {
        // Both bounds are strict: the starting 1.2 and the resting 1 do not count, so the flag
        // needs a scale in between, such as 1.1, on some frame.
        if (counter->transform()->localScale().x > 1.0001f && counter->transform()->localScale().x < 1.2f) punched = true;
        // The icon is read only while it exists, so the value kept is the last one seen before its
        // removal.
        if (icons[2]) lastIconScale = icons[2]->transform()->localScale().x;
        return !bunchGo;
    }, 3));
    EXPECT_TRUE(punched);  // reset to 1, then punched
    EXPECT_NEAR(lastIconScale, 0.3f, 0.02f);
    for (auto& icon : icons) EXPECT_FALSE(icon);
    h.RunSeconds(0.2);
    EXPECT_NEAR(counter->transform()->localScale().x, 1.0f, 1e-3f);
    // One landing sound per id interval: the three icons land within a few frames of each other.
    EXPECT_GE(engine::AudioOutput::recorder()->Count(engine::AudioEvent::OneShot), 1u);
}

TEST_F(ResVFXTest, TheFifthIconBurstsAThirdOfASecondAfterTheFirst) {
    GameObject* holder = GameObject::Create("Holder");
    std::vector<GameObject*> icons;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = GameObject::Instantiate(engine::Assets::GetTemplate(kIconKey), holder->transform());
        go->GetComponent<UIResVFXAsync>()->SetDistort(i, counter->transform(), nullptr, nullptr);
        icons.push_back(go);
    }
    EXPECT_FALSE(icons[0]->activeSelf());
    // -1 marks an icon not yet seen active. If the fifth stays hidden until the time limit, the
    // difference below is at most 0 and the check against 0.32 fails.
    std::vector<double> shown(5, -1);
    double start = engine::Time::timeAsDouble();
    h.RunUntil([&] {
        for (int i = 0; i < 5; ++i)
            if (shown[size_t(i)] < 0 && icons[size_t(i)]->activeSelf()) shown[size_t(i)] = engine::Time::timeAsDouble() - start;
        return shown[4] >= 0;
    }, 1);
    // Four index steps take 0.32 seconds, 0.08 a step on average. The tolerance is one and a half
    // frames at 60 a second, 0.025.
    EXPECT_NEAR(shown[4] - shown[0], 0.32, 1.5 / 60);
    // By then the first icon has nearly swollen to 1.5 times its scale.
    EXPECT_NEAR(icons[0]->transform()->localScale().x, 1.5f, 0.02f);
}

TEST_F(ResVFXTest, OnlyTheLastIconRemovesTheBunchAndAMissingCounterEndsTheFlight) {
    GameObject* bunchGo = GameObject::Create("Bunch");
    GameObject* early = GameObject::Instantiate(engine::Assets::GetTemplate(kIconKey), bunchGo->transform());
    GameObject* last = GameObject::Instantiate(engine::Assets::GetTemplate(kIconKey), bunchGo->transform());
    int done = 0;
    // The early icon lands after the last one here (a long flight).
    early->GetComponent<UIResVFXAsync>()->PathDuration = 3;
    // This icon gets no bunch to remove. The next one gets bunchGo, so its landing takes the
    // parent and this icon away, and this callback must not run: done stays at 1.
    early->GetComponent<UIResVFXAsync>()->SetDistort(0, counter->transform(), nullptr, [&] { ++done; });
    last->GetComponent<UIResVFXAsync>()->SetDistort(1, counter->transform(), bunchGo, [&] { ++done; });
    Ref<GameObject> bunchRef = bunchGo, lastRef = last;
    h.RunSeconds(1.2);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(lastRef);
    EXPECT_FALSE(bunchRef);  // and the early icon with it, mid-flight, without a crash

    GameObject* lone = GameObject::Instantiate(engine::Assets::GetTemplate(kIconKey));
    Ref<GameObject> loneRef = lone;
    lone->GetComponent<UIResVFXAsync>()->SetDistort(0, counter->transform(), nullptr, [&] { ++done; });
    // The target goes before the icon can reach it. The landing callback must still run, taking
    // done from 1 to 2, so that whoever counts landings is not left waiting.
    engine::Object::Destroy(counter);
    h.RunSeconds(0.5);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(loneRef);
}

TEST_F(ResVFXTest, DestroyingTheBunchWhileSpawningCancelsTheRest) {
    UIResVFXBunchAsync* bunch = Bunch();
    Ref<GameObject> bunchGo = bunch->gameObject();
    Item item("currency", "coins", 30);
    engine::RoutineHandle spawning = bunch->Init(&item, "icons/coin.png", counter->transform(), {0, 0, 0}, 1);
    h.Step(3);
    engine::Object::Destroy(bunchGo.get());
    h.Step(3);
    EXPECT_FALSE(spawning.IsRunning());
    EXPECT_FALSE(bunchGo);
    h.RunSeconds(2);  // nothing left flies or lands
    EXPECT_EQ(engine::Assets::PendingCount(), 0u);

    Item none("currency", "coins", 0);
    UIResVFXBunchAsync* empty = Bunch();
    // With nothing to spawn, Init returns a handle that is not running, so a caller waiting on it
    // can go on at once.
    EXPECT_FALSE(empty->Init(&none, "", counter->transform(), {}, 1).IsRunning());
}

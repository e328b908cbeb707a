/*
 * Checks how a count of mistakes becomes an accuracy grade and a number of stars, and how the two
 * manager classes come into being on demand. The scoring tests raise the count on CombatGameMode,
 * call CalculateMistakes, then read the stars back from PlayerPrefs, under a key that ends in the
 * level number. The level number is itself read from PlayerPrefs, so a test that needs a given
 * level stores it before grading. The store and the managers are shared state, which is why a
 * Harness is built before either is touched.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/core/CombatGameMode.h"
#include "game/core/GameInstance.h"

namespace {

using Acc = TattooBeatAccuracyAccuracy;

// The rows hold both edges of the bands: 0 to 1, 2 to 3, 4 to 5, and 6 upwards, with 40 to show
// that the last band has no upper end.
struct GradeCase {
    int mistakes;
    Acc accuracy;
    int stars;
};

TEST(Scoring, MistakesGradeIntoAccuracyAndStars) {
    const GradeCase cases[] = {{0, Acc::Good, 3}, {1, Acc::Good, 3},  {2, Acc::Medium, 2}, {3, Acc::Medium, 2},
                               {4, Acc::Bad, 1},  {5, Acc::Bad, 1},   {6, Acc::Awful, 0},  {40, Acc::Awful, 0}};
    for (const auto& c : cases) {
        // Built inside the loop because the mistakes must be counted from zero again for the next
        // row.
        engine::testing::Harness h;
        engine::PlayerPrefs::SetInt("level_number", 5);
        auto* mode = CombatGameMode::I();
        for (int i = 0; i < c.mistakes; ++i) mode->IncreaseMistakeCount();
        mode->CalculateMistakes();
        EXPECT_EQ(mode->accuracy(), c.accuracy) << c.mistakes << " mistakes";
        EXPECT_EQ(mode->amountPhotoStars(), c.stars) << c.mistakes << " mistakes";
        // The default of -1 tells a key that was not written from a saved result of 0 stars.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("amount_stars_for_tattoo_5", -1), c.stars);
    }
}

TEST(Scoring, TheTutorialLevelIsGradedFlawlessAndTheStarsAreSavedAtOnce) {
    engine::testing::Harness h;
    auto* mode = CombatGameMode::I();  // empty store: level 1
    // On level 5 seven mistakes would fall in the Awful band with 0 stars, so Good and 3 stars can
    // come from the level alone.
    for (int i = 0; i < 7; ++i) mode->IncreaseMistakeCount();
    mode->CalculateMistakes();
    EXPECT_EQ(mode->accuracy(), Acc::Good);
    EXPECT_EQ(mode->mistakeCount(), 7);  // the count itself is kept
    h.Restart();                         // a fresh start reads the saved file
    EXPECT_EQ(engine::PlayerPrefs::GetInt("amount_stars_for_tattoo_1", -1), 3);
}

TEST(Scoring, ARegradedLevelOverwritesItsStars) {
    engine::testing::Harness h;
    engine::PlayerPrefs::SetInt("level_number", 3);
    // The stored result is better than the new one: 4 mistakes earn 1 star, which must replace the
    // 3.
    engine::PlayerPrefs::SetInt("amount_stars_for_tattoo_3", 3);
    auto* mode = CombatGameMode::I();
    for (int i = 0; i < 4; ++i) mode->IncreaseMistakeCount();
    mode->CalculateMistakes();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("amount_stars_for_tattoo_3"), 1);
}

TEST(Singletons, LevelKindsFollowTheStoredLevelNumber) {
    engine::testing::Harness h;
    EXPECT_TRUE(GameInstance::IsTutorialLevel());  // first run
    EXPECT_FALSE(GameInstance::IsSecondOrThirdLevel());
    const int levels[] = {2, 3, 4};
    const bool secondOrThird[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        engine::PlayerPrefs::SetInt("level_number", levels[i]);
        EXPECT_FALSE(GameInstance::IsTutorialLevel());
        EXPECT_EQ(GameInstance::IsSecondOrThirdLevel(), secondOrThird[i]) << levels[i];
    }
}

TEST(Singletons, AskingForAMissingInstanceCreatesAnObjectNamedAfterTheClass) {
    engine::testing::Harness h;
    EXPECT_FALSE(ZelkoTools::AManager<CombatGameMode>::Exist());
    CombatGameMode* mode = CombatGameMode::I();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->gameObject()->name(), "CombatGameMode");
    EXPECT_EQ(CombatGameMode::I(), mode);
}

TEST(Singletons, ASecondInstanceDestroysItselfAndLogs) {
    engine::testing::Harness h;
    GameInstance* first = GameInstance::I();
    auto* second = engine::GameObject::Create("Another")->AddComponent<GameInstance>();
    (void)second;
    // The newcomer is still removed by way of the frame loop, so the lookup by name has to wait
    // for a step.
    h.Step();
    EXPECT_TRUE(h.LogContains("Two singletons at a time!"));
    EXPECT_EQ(engine::GameObject::Find("Another"), nullptr);
    EXPECT_EQ(GameInstance::I(), first);
}

}  // namespace

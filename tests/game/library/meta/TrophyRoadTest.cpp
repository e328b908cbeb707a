/*
 * Checks a reward road whose level thresholds come from a quadratic curve, from the curve
 * arithmetic up to saved progress. Points passed to UpdateProgress accumulate, raise the level
 * when they reach a threshold, and queue the levels gained as unclaimed until ClaimReward takes
 * them out. New builds a road from a configuration, while Load also picks up what is stored under
 * the configuration's save key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/testing/Harness.h"
#include "game/library/foundation/Persistence.h"
#include "game/library/meta/CubicFunction.h"
#include "game/library/meta/JsonConfig.h"
#include "game/library/meta/TrophyRoadStatics.h"

using namespace ZelkoTools;

namespace {
// Level n spans 10n² to 10(n+1)² points, so the thresholds are 0, 10, 40 and 90. Rewards are
// indexed by level: entry 0 belongs to the starting level, entry 2 is the ruby of level 2, and
// level 3 has no entry.
std::shared_ptr<const TrophyRoadConfig> TenSquared() {
    auto c = LoadJsonConfig<TrophyRoadConfig>(R"({"saveKey":"ROAD","requirements":{"a":10,"b":0,"c":0},
        "rewards":[{"type":"COIN","id":"gold","amount":0},{"type":"COIN","id":"gold","amount":50},
                   {"type":"GEM","id":"ruby","amount":2}]})");
    return std::make_shared<const TrophyRoadConfig>(*c);
}
}  // namespace

TEST(TrophyRoad, PointsFillLevelsAlongTheCurve) {
    engine::testing::Harness h;
    auto config = TenSquared();
    EXPECT_EQ(config->GetLevelBounds(0), std::make_pair(0, 10));
    EXPECT_EQ(config->GetLevelBounds(1), std::make_pair(10, 40));
    EXPECT_EQ(config->GetLevelBounds(2), std::make_pair(40, 90));

    auto road = TrophyRoadStatics::New(config);
    ASSERT_TRUE(road);
    std::vector<int> gains;
    road->e_onTrophyRoadProgress.Subscribe([&](int, int gain, Vector3Int, std::vector<int>) { gains.push_back(gain); });
    // 45 points pass the thresholds 10 and 40 but not 90, so one call gains two levels and queues
    // both.
    EXPECT_EQ(road->UpdateProgress(45), 2);
    EXPECT_EQ(road->currentLevel, 2);
    EXPECT_EQ(road->unclaimedReward, (std::vector<int>{1, 2}));
    // The vector holds the lower bound of the level, the total points and the upper bound.
    EXPECT_EQ(road->currentProgress, (Vector3Int{40, 45, 90}));
    // Progress is measured inside the current level: (45 - 40) / (90 - 40) = 0.1.
    EXPECT_FLOAT_EQ(TrophyRoadStatics::NormalizedProgress(*road), 0.1f);

    EXPECT_EQ(road->UpdateProgress(5), 0);  // below the next threshold: gain 0, still reported
    EXPECT_EQ(gains, (std::vector<int>{2, 0}));
    EXPECT_EQ(road->UpdateProgress(40), 1);  // exactly 90 reaches level 3
    EXPECT_EQ(road->unclaimedReward, (std::vector<int>{1, 2, 3}));

    auto rewards = road->GetUnclaimedRewards();
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[1].id, "ruby");
    EXPECT_EQ(rewards[2].id, "");  // level 3 has no configured reward
}

TEST(TrophyRoad, ALevelIsClaimedOnce) {
    engine::testing::Harness h;
    auto road = TrophyRoadStatics::New(TenSquared());
    // 100 lies between 90 and 160, so levels 1, 2 and 3 are all waiting to be claimed.
    road->UpdateProgress(100);
    std::optional<Item> reward;
    EXPECT_TRUE(road->ClaimReward(2, reward));
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->id, "ruby");
    // A refused claim also empties the output, so the ruby from the first claim cannot be mistaken
    // for a new one.
    EXPECT_FALSE(road->ClaimReward(2, reward));
    EXPECT_FALSE(reward);
    EXPECT_FALSE(road->ClaimReward(3, reward));  // unclaimed but without a reward: removed, false
    EXPECT_EQ(road->unclaimedReward, (std::vector<int>{1}));
}

TEST(TrophyRoad, BoundsRoundHalvesToEven) {
    struct Case {
        float c;
        int lower;
    };
    for (Case k : std::vector<Case>{{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {2.4f, 2}}) {
        TrophyRoadConfig config;
        // With the first two coefficients zero the lower bound is the constant alone, which leaves
        // just its rounding to test.
        config.requirements = {0, 0, k.c};
        EXPECT_EQ(config.GetLevelBounds(0).first, k.lower) << k.c;
    }
    QuadraticFunction f{1, 0, 5};  // never reaches 0: no real root, the vertex stands in
    EXPECT_FLOAT_EQ(f.GetPositiveRootFor(0), 0);
    EXPECT_FLOAT_EQ((QuadraticFunction{0, 2, 4}).GetPositiveRootFor(10), 3);
    // A constant 4 never reaches 10, and the result is then 10, the value asked for.
    EXPECT_FLOAT_EQ((QuadraticFunction{0, 0, 4}).GetPositiveRootFor(10), 10);
    EXPECT_FLOAT_EQ((CubicFunction{1, 0, 0, 1}).Value(2), 9);
}

TEST(TrophyRoad, TheRoadIsSavedAndLoadedAcrossARestart) {
    engine::testing::Harness h;
    EXPECT_EQ(TrophyRoadStatics::New(nullptr), nullptr);
    EXPECT_TRUE(h.LogContains("Unable to init Trophy road! Please fix it!"));
    EXPECT_EQ(TrophyRoadStatics::Load(nullptr), nullptr);
    EXPECT_TRUE(h.LogContains("Something went wrong!"));

    // No save is requested here: the progress of a loaded road must already be stored when the
    // restart comes.
    TrophyRoadStatics::Load(TenSquared())->UpdateProgress(45);
    h.Restart();
    auto road = TrophyRoadStatics::Load(TenSquared());
    EXPECT_EQ(road->currentLevel, 2);
    EXPECT_EQ(road->currentProgress, (Vector3Int{40, 45, 90}));
    EXPECT_EQ(road->unclaimedReward, (std::vector<int>{1, 2}));

    // A saved road with a negative level, or one that does not parse, starts over.
    for (const char* saved : {R"({"currentLevel":-1,"currentProgress":{"x":0,"y":5,"z":10},"unclaimedReward":[]})", R"("oops")"}) {
        // The key equals the saveKey in TenSquared, so Load finds this text and has to reject it.
        Persistence::SaveEncryptedJson("ROAD", saved);
        auto fresh = TrophyRoadStatics::Load(TenSquared());
        EXPECT_EQ(fresh->currentLevel, 0) << saved;
        EXPECT_EQ(fresh->currentProgress, (Vector3Int{0, 0, 10})) << saved;
    }
}

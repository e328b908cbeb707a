#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/testing/Harness.h"
#include "game/core/CombatGameMode.h"
#include "game/rewards/AwardAccrualer.h"

namespace {

using A = TattooBeatAccuracyAccuracy;

TEST(AwardAccrualer, TheGradeDecidesMoneyStarsAndTheLikesRangeTheLevelCountRaisesIt) {
    engine::testing::Harness h;  // the game's random source
    const struct {
        A accuracy;
        int levelCount;
        int money, stars, likesMin, likesMax;  // likes inclusive
    } cases[] = {
        {A::Good, 0, 150, 3, 1000, 1299},  {A::Good, 10, 150, 3, 1030, 1329}, {A::Medium, 0, 100, 2, 600, 799},
        {A::Bad, 2, 50, 1, 206, 405},      {A::Awful, 0, 25, 0, 50, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.accuracy));
        const auto award = AwardAccrualer::AwardFor(c.accuracy);
        EXPECT_EQ(award.money, c.money);
        EXPECT_EQ(award.stars, c.stars);
        EXPECT_EQ(award.stars, CombatGameMode::StarsOf(c.accuracy));  // the photo's stars agree
        int lo = INT_MAX, hi = INT_MIN;
        for (int i = 0; i < 5000; ++i) {
            const int likes = AwardAccrualer::LikesFor(award, c.levelCount);
            lo = std::min(lo, likes);
            hi = std::max(hi, likes);
        }
        EXPECT_EQ(lo, c.likesMin);
        EXPECT_EQ(hi, c.likesMax);  // the upper bound itself is never drawn
    }
    // A grade outside the table keeps the defaults and draws likes from 10 to 99.
    const auto odd = AwardAccrualer::AwardFor(static_cast<A>(7));
    EXPECT_EQ(odd.money, 150);
    EXPECT_EQ(odd.stars, 3);
    EXPECT_EQ(odd.likesFrom, 10);
    EXPECT_EQ(odd.likesTo, 100);
}

}  // namespace

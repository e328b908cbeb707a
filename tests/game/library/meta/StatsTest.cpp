/*
 * Checks a keyed stats record and the component that wraps it: defaults for absent keys, one
 * stored value read as different types, and survival across a restart. The component answers with
 * defaults until BeginPlay gives it data, either from an optional record or from a save key. In
 * the restart test the changes are written by Save and found again under the same key.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/testing/Harness.h"
#include "game/library/meta/Stats.h"

using namespace ZelkoTools;

TEST(StatsData, ANewRecordHasThePlaceholderAndItsCreationTime) {
    engine::testing::Harness h;
    // The clock is set before New so that the creation time can be compared to the second.
    engine::WallClock::Set(*engine::WallClock::Parse("2026-03-04T05:06:07Z"));
    StatsData d = StatsData::New();
    EXPECT_EQ(d.GetFloat("Placeholder"), 123.0f);
    auto created = DateTime::ParseExact(d.GetString("DateTime_Created"), true);
    ASSERT_TRUE(created);
    EXPECT_EQ(*created, DateTime(2026, 3, 4, 5, 6, 7));

    EXPECT_EQ(d.SetFloatStat("", 5), 0.0f);
    EXPECT_EQ(d.fData.count(""), 0u);
    // A key that does not exist yet counts from 0, so the deltas give 0 + 2.5 = 2.5 and then 2.5 +
    // 1 = 3.5.
    EXPECT_EQ(d.DeltaStat("kills", 2.5f), 2.5f);
    EXPECT_EQ(d.DeltaStat("kills", 1), 3.5f);
    EXPECT_EQ(d.GetString("missing"), "");
}

TEST(Stats, IntegersRoundHalvesToEven) {
    engine::testing::Harness h;
    auto* stats = engine::GameObject::Create("stats")->AddComponent<Stats>();
    EXPECT_EQ(stats->Get_INT("a"), 0);  // no data yet
    stats->BeginPlay(std::optional<StatsData>());
    EXPECT_EQ(stats->m_saveKey, "DefaultStatsSaveKey");
    EXPECT_EQ(stats->Set_INT("a", 3), 3);
    struct Case {
        float stored;
        int read;
    };
    // Halves are exact in binary, so these are true ties: 2.5 goes down to 2 while 3.5 goes up to
    // 4.
    for (Case c : std::vector<Case>{{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}}) {
        stats->Set_FLOAT("f", c.stored);
        EXPECT_EQ(stats->Get_INT("f"), c.read) << c.stored;
    }
    DateTime t(2025, 12, 31, 23, 59, 58);
    EXPECT_EQ(stats->Set_DT("when", t), t);
    EXPECT_EQ(stats->Get_DT("when"), t);
    // No field order makes 31 a month, so parsing fails and the minimum date comes back, as for a
    // missing key.
    stats->Set_STRING("bad", "31/31/2025");
    EXPECT_TRUE(stats->Get_DT("bad").IsMinValue());
    EXPECT_TRUE(stats->Get_DT("missing").IsMinValue());
}

TEST(Stats, SavedStatsComeBackAfterARestart) {
    engine::testing::Harness h;
    {
        auto* stats = engine::GameObject::Create("stats")->AddComponent<Stats>();
        stats->BeginPlay(std::string("PlayerStats"));
        EXPECT_EQ(stats->Get_FLOAT("Placeholder"), 123.0f);  // nothing stored: a new record
        stats->Set_INT("wins", 7);
        stats->Set_STRING("name", "Ana");
        stats->Save();
    }
    h.Restart();
    auto* stats = engine::GameObject::Create("stats")->AddComponent<Stats>();
    stats->BeginPlay(std::string("PlayerStats"));
    EXPECT_EQ(stats->Get_INT("wins"), 7);
    EXPECT_EQ(stats->Get_STR("name"), "Ana");
}

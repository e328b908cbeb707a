/*
 * Checks random draws, the wall clock, files and input, which are reached through static functions
 * and so keep what state they have outside the tests. Random is seeded before two runs of draws
 * are compared. A Harness is built where a test needs frames, a data folder or pointer events;
 * events are given to it first and read back from Input after a step.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(Random, SameSeedSameDrawsAndInclusiveRanges) {
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::RangeInclusive(1, 6));
    Random::Seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::RangeInclusive(1, 6), first[i]);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::RangeInclusive(1, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3})) << "both ends are reachable";
    seen.clear();
    for (int i = 0; i < 2000; ++i) seen.insert(Random::RangeExclusive(1, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
    EXPECT_EQ(Random::RangeInclusive(5, 5), 5);
    // An empty exclusive range gives back its bound instead of failing.
    EXPECT_EQ(Random::RangeExclusive(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
}

TEST(WallClock, PinnedClockAdvancesWithGameFrames) {
    engine::testing::Harness h;
    auto t = WallClock::Parse("2026-01-05T23:50:00Z");
    ASSERT_TRUE(t);
    WallClock::Set(*t);
    std::tm utc = WallClock::UtcNowTm();
    EXPECT_EQ(utc.tm_hour, 23);
    EXPECT_EQ(utc.tm_min, 50);
    EXPECT_EQ(utc.tm_wday, 1) << "a Monday";
    // 601 seconds are ten minutes and one second: 23:50:00 becomes 00:00:01, so both the hour and
    // the day must roll over.
    h.RunSeconds(601);
    utc = WallClock::UtcNowTm();
    EXPECT_EQ(utc.tm_mday, 6);
    EXPECT_EQ(utc.tm_hour, 0);
    for (const char* bad : {"", "yesterday", "2026-13-01T00:00:00", "2026-01-01T25:00:00", "2026-01-01T00:00:00Q"})
        EXPECT_FALSE(WallClock::Parse(bad).has_value()) << bad;
}

TEST(Files, ResolveInsideRefusesEscapes) {
    fs::path root = "/data/content";
    struct Case {
        const char* rel;
        bool ok;
    };
    // What counts is where the path ends: a/../b.png comes back to the root and is accepted,
    // a/../../b climbs one level above it and is refused.
    for (Case c : {Case{"a/b.png", true}, Case{"a/../b.png", true}, Case{"../b.png", false}, Case{"a/../../b", false},
                   Case{"/etc/passwd", false}, Case{"", false}, Case{"./x", true}}) {
        EXPECT_EQ(Files::ResolveInside(root, c.rel).has_value(), c.ok) << c.rel;
    }
}

TEST(Files, AtomicWriteReplacesWholeContent) {
    engine::testing::Harness h;
    fs::path f = h.dataDir() / "sub" / "x.txt";
    ASSERT_TRUE(Files::WriteAtomic(f, "old content that is long"));
    // The second text is shorter, so leftovers of the first would show if the old bytes were
    // merely overwritten.
    ASSERT_TRUE(Files::WriteAtomic(f, "new"));
    EXPECT_EQ(Files::Read(f).value_or(""), "new");
    EXPECT_FALSE(fs::exists(f.string() + ".tmp"));
    EXPECT_FALSE(Files::WriteAtomic("/proc/definitely/not/writable", "x"));
}

TEST(Input, PressAndReleaseInOneFrameAreBothSeen) {
    engine::testing::Harness h;
    h.Press({10, 20});
    h.Release({12, 22});
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{12, 22}));
    h.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    h.Press({0, 0});
    h.Step();
    // The press had a frame of its own, so the move is the one change in the next frame: from 0 to
    // 5 gives the delta of 5 and the Moved phase.
    h.Move({5, 0});
    h.Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mouseDelta(), (Vector2{5, 0}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
}

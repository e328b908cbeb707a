/*
 * Checks the Haptic component by raising EventBus events and counting what the engine's haptics
 * history records. Single requests pick a preset by type, while looping requests start a routine
 * that pulses until it sees its flag cleared. Since that routine looks at the flag only between
 * waits, the tests depend on exact times and frame counts. The on/off switch is flipped by an
 * event, kept in PlayerPrefs and read when the component is made.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/audio/Haptic.h"
#include "game/core/EventBus.h"

using engine::Haptics;
using Kind = engine::Haptics::Event::Kind;

namespace {
size_t CountOf(Kind kind) {
    size_t n = 0;
    // The comparison yields 0 or 1, so adding it counts the matching events.
    for (const auto& e : Haptics::History()) n += e.kind == kind;
    return n;
}
class HapticTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    Haptic* haptic = nullptr;
    void SetUp() override {
        // The history is static and outlives a single test, so earlier events would spoil the
        // counts if it were not cleared first.
        Haptics::ClearHistory();
        haptic = engine::GameObject::Create("Haptic")->AddComponent<Haptic>();
    }
};
}  // namespace

TEST_F(HapticTest, SinglePresetsFollowTheType) {
    haptic->_presetType = {engine::HapticPattern::LightImpact, engine::HapticPattern::HeavyImpact};
    // The type serves as an index into the presets: Success takes the second entry, while the
    // value 9 used below lies past the end of the list.
    EventBus::OnSingleHapticCalled.Raise(HapticType::Success);
    ASSERT_EQ(Haptics::History().size(), 1u);
    EXPECT_EQ(Haptics::History()[0].pattern, engine::HapticPattern::HeavyImpact);
    EventBus::OnSingleHapticCalled.Raise(static_cast<HapticType>(9));  // no preset: nothing
    EXPECT_EQ(Haptics::History().size(), 1u);
    EventBus::OnHapticStateChanged.Raise();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Haptic"), 1);
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    EXPECT_EQ(Haptics::History().size(), 1u);
}

TEST_F(HapticTest, PulsesEveryFourTenthsUntilStopped) {
    EventBus::OnLoopingHapticEnabled.Raise();
    h.RunSeconds(1.0);  // at 0, 0.4 and 0.8
    EXPECT_EQ(CountOf(Kind::Emphasis), 3u);
    EXPECT_FLOAT_EQ(Haptics::History()[0].amplitude, 0.5f);
    EXPECT_FLOAT_EQ(Haptics::History()[0].frequency, 0.5f);
    EventBus::OnLoopingHapticEnabled.Raise();  // no second rhythm
    // The time is now 1.35 s, so only the pulse due at 1.2 s is new. A second rhythm begun at 1.0
    // s would have added at least one more.
    h.RunSeconds(0.35);
    EXPECT_EQ(CountOf(Kind::Emphasis), 4u);
    // Switching haptics off ends the pulsing within 0.4 s.
    EventBus::OnHapticStateChanged.Raise();
    h.RunSeconds(2);
    EXPECT_EQ(CountOf(Kind::Emphasis), 4u);
    // While off a looping request is ignored, and switching on does not start it.
    EventBus::OnLoopingHapticEnabled.Raise();
    EventBus::OnHapticStateChanged.Raise();
    h.RunSeconds(1);
    EXPECT_EQ(CountOf(Kind::Emphasis), 4u);
    EventBus::OnLoopingHapticEnabled.Raise();
    EventBus::OnLoopingHapticDisabled.Raise();
    h.RunSeconds(1);
    // Enabling pulses at once, so even a loop that is disabled straight away leaves one pulse: 4 +
    // 1 = 5.
    EXPECT_EQ(CountOf(Kind::Emphasis), 5u);
}

TEST_F(HapticTest, PulsingEndsAfterItsTailAndARequestDuringTheTailStartsAFreshRhythm) {
    EventBus::OnLoopingHapticEnabled.Raise();  // a pulse at 0
    h.Step(6);
    EventBus::OnLoopingHapticDisabled.Raise();
    // At 60 steps a second, 6 + 19 = 25 steps are about 0.417 s: past the check at 0.4 s but
    // before the tail ends at 0.45 s.
    h.Step(19);  // at 0.4 the routine sees the flag clear and waits its 0.05 s tail
    ASSERT_EQ(CountOf(Kind::Emphasis), 1u);
    EventBus::OnLoopingHapticEnabled.Raise();
    EXPECT_EQ(CountOf(Kind::Emphasis), 2u) << "a new rhythm starts at once";
    h.Step(60);  // one more second: pulses 0.4 s apart, from one rhythm only
    // The new rhythm pulses at 0, 0.4 and 0.8 s, which with the very first pulse makes 4. A
    // surviving old rhythm would push the count higher.
    EXPECT_EQ(CountOf(Kind::Emphasis), 4u);
}

TEST_F(HapticTest, TheStoredSwitchIsReadWhenMade) {
    // Written after the fixture made its own component, which therefore stays unmuted: the stored
    // value is not followed later.
    engine::PlayerPrefs::SetInt("Haptic", 1);
    auto* other = engine::GameObject::Create("Other")->AddComponent<Haptic>();
    EXPECT_TRUE(other->_isMuteHaptic);
    EXPECT_FALSE(haptic->_isMuteHaptic);
}

/*
 * Checks the level bar and the stage bar by raising events on the bus, letting simulated time pass
 * and reading back scales, positions and the fill. The fixture builds a new canvas with both bars
 * for each test, and no test calls a bar's methods to change it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "game/core/EventBus.h"
#include "game/rewards/RewardsInstall.h"

namespace {

struct Bars : ::testing::Test {
    engine::testing::Harness h;
    ProgressBarObjects bars;
    void SetUp() override {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        bars = InstallProgressBars(*canvas, nullptr);
    }
    float Scale(const engine::Ref<engine::ui::RectTransform>& r) const { return r->localScale().x; }
    float Fill() const { return bars.stageBar->_filler->fillAmount(); }
};

TEST_F(Bars, TheLevelBarMarksEachFinishedStageAndIgnoresAdvancesPastTheLast) {
    LevelProgressBar& bar = *bars.levelBar;
    EventBus::OnLevelProgressBarShowed.Raise();
    h.RunSeconds(1.5);
    for (const auto& icon : bar._stageIcons) EXPECT_FLOAT_EQ(Scale(icon), 1.0f);
    EXPECT_FLOAT_EQ(bar._outline->localPosition().x, bar._stageIcons[0]->localPosition().x);
    // The outline starts on the first icon at 1.25, and after each move it settles at 1.1 instead.
    EXPECT_FLOAT_EQ(Scale(bar._outline), 1.25f);

    const size_t n = bar._stageIcons.size();
    // Event k puts the check mark on icon k and moves the outline to icon k + 1. After the last
    // icon there is nowhere to move, so the outline shrinks to 0.
    for (size_t k = 0; k < n; ++k) {
        EventBus::OnNextStageLoaded.Raise();  // the stage k + 1 has ended
        h.RunSeconds(1.5);
        EXPECT_FLOAT_EQ(Scale(bar._checkMarkIcons[k]), 1.0f) << k;
        if (k + 1 < n) {
            EXPECT_FLOAT_EQ(bar._outline->localPosition().x, bar._stageIcons[k + 1]->localPosition().x) << k;
            EXPECT_FLOAT_EQ(Scale(bar._outline), 1.1f) << k;
        } else {
            EXPECT_FLOAT_EQ(Scale(bar._outline), 0.0f);
        }
    }
    EXPECT_EQ(bar.currentStageNumber(), static_cast<int>(n));
    // One event too many must change nothing: the stage number stays at n and the outline stays
    // hidden where it was.
    const float x = bar._outline->localPosition().x;
    EventBus::OnNextStageLoaded.Raise();
    h.RunSeconds(1.5);
    EXPECT_EQ(bar.currentStageNumber(), static_cast<int>(n));
    EXPECT_FLOAT_EQ(bar._outline->localPosition().x, x);
    EXPECT_FLOAT_EQ(Scale(bar._outline), 0.0f);

    EventBus::OnLevelProgressBarHided.Raise();
    h.RunSeconds(0.5);
    EXPECT_FALSE(bar.gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Scale(bar._checkMarkIcons[0]), 0.0f);
}

TEST_F(Bars, AFullStageBarEmptiesTwoSecondsLaterAndAPartOneStays) {
    EventBus::OnStageProgressBarActivityChanged.Raise(true);
    h.RunSeconds(0.8);
    EXPECT_FLOAT_EQ(bars.stageBar->transform()->localScale().x, 1.0f);
    EventBus::OnStageProgressBarFillValueAdded.Raise(0.5f, 0.5f);
    h.RunSeconds(4);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    // Amounts add up: 0.5 + 0.495 = 0.995. That already counts as full, while the 0.5 before it
    // stayed for 4 s.
    EventBus::OnStageProgressBarFillValueAdded.Raise(0.495f, 0.5f);
    h.RunSeconds(0.6);
    EXPECT_NEAR(Fill(), 0.995f, 1e-4);
    h.RunSeconds(1.9);
    EXPECT_NEAR(Fill(), 0.995f, 1e-4);  // still full just before the 2 s
    // The three checks fall 0.6, 2.5 and 3.7 s after the event, so the emptying has to happen
    // between the last two.
    h.RunSeconds(1.2);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);

    // Hiding the bar also clears a part fill, so the next showing starts from zero.
    EventBus::OnStageProgressBarFillValueAdded.Raise(0.3f, 0.2f);
    h.RunSeconds(0.5);
    EventBus::OnStageProgressBarActivityChanged.Raise(false);
    h.RunSeconds(0.4);
    EXPECT_FLOAT_EQ(bars.stageBar->transform()->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

}  // namespace

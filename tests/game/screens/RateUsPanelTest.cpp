/*
 * Checks that the rate-us prompt depends on the stored CountLevels value, and that refusing it
 * closes the panel with its rays switched off. The fixture registers a small panel template and
 * gives its key to a controller; each test then adds a RateUS object pointing at that controller
 * and looks at UIRateUsInstance. CountLevels has to be stored before the starter is added.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "game/library/ui/RateUsController.h"
#include "game/screens/RateUS.h"
#include "game/screens/RateUsPanel.h"

using engine::GameObject;
namespace ui = engine::ui;

namespace {
const char* kPanelKey = "test/GameRateUs";

class RateUsScreenTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    ZelkoTools::RateUsController* controller = nullptr;
    void SetUp() override {
        engine::Assets::RegisterTemplate(kPanelKey, [](GameObject& root) {
            root.AddComponent<ui::RectTransform>();
            auto* panel = root.AddComponent<RateUsPanel>();
            panel->_raysFx = GameObject::Create("Rays", &root);
        });
        GameObject* go = GameObject::Create("RateUsController");
        controller = go->AddComponent<ZelkoTools::RateUsController>();
        controller->UIInfoPanelRef = kPanelKey;
    }
    void AddStarter() {
        GameObject* go = GameObject::Create("RateUS");
        // The controller is assigned before the harness runs a frame, so the starter has it by its
        // first update.
        go->AddComponent<RateUS>()->m_rateUsController = controller;
        h.RunSeconds(0.1);
    }
};
}  // namespace

TEST_F(RateUsScreenTest, WithoutFinishedLevelsTheStarterNeverAsks) {
    AddStarter();
    EXPECT_FALSE(controller->UIRateUsInstance);
    engine::PlayerPrefs::SetInt("CountLevels", 0);
    AddStarter();
    EXPECT_FALSE(controller->UIRateUsInstance);
}

TEST_F(RateUsScreenTest, AfterALevelTheGamePanelShowsWithItsRaysOffAndClosesTheSameWay) {
    engine::PlayerPrefs::SetInt("CountLevels", 1);
    AddStarter();
    auto* panel = dynamic_cast<RateUsPanel*>(controller->UIRateUsInstance.get());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_FALSE(panel->_raysFx->activeSelf());

    h.RunSeconds(0.5);
    // Turned on by hand, so the later inactive check can pass only if closing turns the rays off
    // again.
    panel->_raysFx->SetActive(true);
    // Held separately so the last checks need not reach the rays through a closing panel.
    engine::Ref<GameObject> rays = panel->_raysFx;
    controller->OnNoClick();
    EXPECT_TRUE(panel->IsClosing());
    EXPECT_FALSE(rays->activeSelf());
    EXPECT_EQ(controller->GetRateUsResult(), -1);
}

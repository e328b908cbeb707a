#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/catalog/UiConfetti.h"
#include "game/presentation/ScreenshotManager.h"
#include "game/rewards/AwardAccrualer.h"

// The end-of-level presentation: the photo slides in with its stars, likes and money, then the
// share button and the two ways to take the money — tripled after a watched rewarded ad, or plain.
class PhotoPresentationPanel : public engine::Component {
public:
    static constexpr const char* X3_PLACEMENT = "get_x3_button";

    PhotoPresentationPanel() = default;
    PhotoPresentationPanel(const PhotoPresentationPanel&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void ShowPanel();
    void Share();
    void GetMoney();
    void GetMultipliedMoney();

    // Scene settings.
    engine::Ref<ScreenshotManager> _screenshotManager;
    engine::Ref<AwardAccrualer> _awardAccrualer;
    engine::Ref<engine::ui::RectTransform> _panel;
    engine::Ref<engine::ui::RectTransform> _photography;
    engine::Ref<engine::ui::Image> _photo;
    engine::Ref<engine::ui::RectTransform> _shareButtonRect, _getButtonRect, _getInsteadButtonRect;
    engine::Ref<engine::ui::RectTransform> _moneyPanel;
    engine::Ref<engine::ui::Text> _getAmountRewardMoneyText;
    std::vector<engine::Ref<UiConfetti>> _confetti;
    int _targetPanelXPos = 0;
    int _targetPhotographyYPos = 125;
    float _panelAnimDuration = 0.25f;

private:
    engine::Routine ShowPanelRoutine();
    void Pop(engine::ui::RectTransform* rt, float up = 1.1f, float upTime = 0.25f);
    void StartPulse(engine::ui::RectTransform* rt, bool inElastic);
    void SetMoneyButtons(bool on);
    void ReenableButtons();
    void OnRewardedFinished(bool watched);

    engine::Ref<engine::ui::Button> _shareButton, _getButton, _getInsteadButton;
    bool _shown = false;
    bool _moneyPressed = false;  // a money button was pressed and its outcome is pending
};

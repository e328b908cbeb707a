#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/stages/ink/InksBarArrow.h"

// The ink bar: the strip of ink bottles that slides up at the contour step (where the picked ink
// is confirmed with the apply button, which sets the tattoo machine going) and again at the
// painting step (where the first pick lets painting begin). Driven through the event bus.
class InkSelectionBar : public engine::Component {
public:
    InkSelectionBar() = default;
    InkSelectionBar(const InkSelectionBar& o);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Handlers.
    void Show();
    void Hide();
    void ShowInitialTooltip();
    // The apply button: confirms the contour ink and starts the machine.
    void SelectContourInkColor();

    bool isFirstInkSelected() const { return _isFirstInkSelected; }
    bool isFirstContourColorSelected() const { return _isFirstContourColorSelected; }
    bool isContourStepCompleted() const { return _isContourStepCompleted; }

    // Scene settings.
    engine::Ref<engine::Component> _scrollTooltipSwitch;  // watches the bar's scroll view
    engine::Ref<engine::ui::Scrollbar> _scrollbar;
    engine::Ref<InksBarArrow> _leftArrow, _rightArrow;
    engine::Ref<engine::GameObject> _scrollTooltip;
    engine::Ref<engine::ui::RectTransform> _applyContourColorButtonRect;
    engine::Ref<engine::ui::RectTransform> _inkBar;
    engine::Ref<engine::GameObject> _bar;
    float _showPosition = 0;
    float _hidePosition = -500;
    float _animDuration = 0.5f;

private:
    static bool TutorialLevel();
    void SetArrowsActive(bool active);
    void AttachApplyButton();

    engine::Ref<engine::ui::Button> _applyContourColorButton;
    int _applyListener = 0;
    bool _isFirstInkSelected = false;
    bool _isFirstContourColorSelected = false;
    bool _isContourStepCompleted = false;
    bool _contourInkApplied = false;  // the apply button acts once
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// The terms popup shown at start: it pops up 1 s after it is created; its start button closes it
// (and, while the ad manager waits on the terms, accepts them). The back button does not close
// it: only the player's acceptance does.
class TermsPanelPopup : public engine::Component {
public:
    TermsPanelPopup() = default;
    TermsPanelPopup(const TermsPanelPopup& o)
        : engine::Component(o), _background(o._background), _popup(o._popup), _startButtonRect(o._startButtonRect) {}

    void Awake() override;
    void OnDestroy() override;

    void Show();
    void OnStartButton();

    engine::Ref<engine::ui::Image> _background;
    engine::Ref<engine::ui::RectTransform> _popup;
    engine::Ref<engine::ui::RectTransform> _startButtonRect;

private:
    engine::Routine ShowLater();
    engine::Ref<engine::ui::Button> _startButton;
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace ZelkoTools {

// Base of button behaviours: routes the click of the button on its own object to OnButtonClick
// while enabled.
class UIButtonClick : public engine::Component {
public:
    UIButtonClick() = default;
    UIButtonClick(const UIButtonClick& o) : engine::Component(o) {}

    engine::Ref<engine::ui::Button> MyButton;

    void Awake() override { OnAwakeRoutine(); }
    void OnEnable() override { OnEnableRoutine(); }
    void OnDisable() override { OnDisableRoutine(); }

    virtual void OnEnableRoutine();
    virtual void OnDisableRoutine();
    virtual void OnAwakeRoutine();
    virtual void OnButtonClick();

private:
    int m_listener = 0;
};

}  // namespace ZelkoTools

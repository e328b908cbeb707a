#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "game/library/ui/Panel.h"
#include "game/library/ui/UIShowHideElement.h"

namespace ZelkoTools {

// A short-lived information message: shows a localised text and hides itself after a delay
// counted in unscaled time.
class UIPopupMessage : public Panel {
public:
    UIPopupMessage() = default;
    UIPopupMessage(const UIPopupMessage& o) : Panel(o), Description(o.Description), SHE(o.SHE) {}

    engine::Ref<engine::ui::Text> Description;
    engine::Ref<UIShowHideElement> SHE;

    using Panel::Show;
    void Show(const std::string& SID, float a_delayBeforeHide);
    void Hide();

private:
    engine::Routine HideRoutine(float a_delay);
    void StopHideRoutine();
    engine::RoutineHandle m_hideRoutine;
};

}  // namespace ZelkoTools

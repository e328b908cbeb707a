/*
 * Shows a localised text, plays the show animation and starts a countdown that hides the message
 * again. One routine handle tracks the countdown, and both Show and Hide stop a running one first.
 * Showing a message that is already up therefore replaces its text and restarts the full delay.
 */
#include "game/library/ui/UIPopupMessage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Wait.h"
#include "game/library/foundation/Locale.h"

namespace ZelkoTools {

void UIPopupMessage::Show(const std::string& SID, float a_delayBeforeHide) {
    StopHideRoutine();
    if (auto* d = Description.get()) d->SetText(Locale::GetText(SID));
    gameObject()->SetActive(true);
    if (auto* she = SHE.get()) she->Show(true);
    m_hideRoutine = StartCoroutine(HideRoutine(a_delayBeforeHide));
}

void UIPopupMessage::StopHideRoutine() {
    if (m_hideRoutine.IsRunning()) StopCoroutine(m_hideRoutine);
    m_hideRoutine = {};
}

void UIPopupMessage::Hide() {
    StopHideRoutine();
    if (auto* she = SHE.get()) she->Hide(false);
}

engine::Routine UIPopupMessage::HideRoutine(float a_delay) {
    // The delay is checked once a frame, so it ends on the first frame that uses it up: 1.0 with
    // frames of 0.4 goes 0.6, 0.2, -0.2 and hides after the third.
    while (a_delay > 0) {
        co_await engine::NextFrame();
        a_delay -= engine::Time::unscaledDeltaTime();
    }
    // This routine is ending: forget it before hiding, so hiding does not stop it mid-step.
    m_hideRoutine = {};
    if (auto* she = SHE.get()) she->Hide(false);
}

}  // namespace ZelkoTools

/*
 * Looks up the button once at wake-up, then adds a listener on enable and removes that same one on
 * disable, so repeated enabling does not stack up calls.
 */
#include "game/library/ui/UIButtonClick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ZelkoTools {

// An override must still set MyButton, or no listener is added.
void UIButtonClick::OnAwakeRoutine() { MyButton = GetComponent<engine::ui::Button>(); }

void UIButtonClick::OnEnableRoutine() {
    if (engine::ui::Button* b = MyButton.get()) m_listener = b->onClick.AddListener<&UIButtonClick::OnButtonClick>(this);
}

void UIButtonClick::OnDisableRoutine() {
    if (engine::ui::Button* b = MyButton.get()) b->onClick.RemoveListener(m_listener);
    m_listener = 0;
}

void UIButtonClick::OnButtonClick() { engine::Log::Warning("Implement method in inherited scripts..."); }

}  // namespace ZelkoTools

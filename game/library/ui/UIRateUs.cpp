/*
 * Routes up to three buttons to callbacks for as long as the popup is shown. Toggle first detaches
 * whatever an earlier call attached, then either closes, or stores the new callbacks, adds the
 * listeners and shows. A listener keeps a member pointer and looks its callback up at click time,
 * so clearing the stored callback silences it too.
 */
#include "game/library/ui/UIRateUs.h"

namespace ZelkoTools {

namespace {
// The callback is copied before it runs: it may detach (and so destroy) the stored one.
int Attach(engine::ui::Button* button, engine::Ref<UIRateUs> self, UIRateUs::Callback UIRateUs::*slot) {
    // An id of 0 stands for no listener, the value Detach resets to. The owner must be alive here,
    // as its slot is read unchecked.
    if (!button || !(self.get()->*slot)) return 0;
    return button->onClick.AddListener([self, slot] {
        if (UIRateUs* p = self.get()) {
            UIRateUs::Callback cb = p->*slot;
            if (cb) cb();
        }
    });
}
}  // namespace

void UIRateUs::Detach() {
    if (auto* b = YesButton.get()) b->onClick.RemoveListener(m_yesId);
    if (auto* b = NoButton.get()) b->onClick.RemoveListener(m_noId);
    if (auto* b = CloseButton.get()) b->onClick.RemoveListener(m_closeId);
    m_yesId = m_noId = m_closeId = 0;
    m_yesCallback = m_noCallback = m_closeCallback = nullptr;
}

void UIRateUs::Toggle(bool bShow, Callback YesCallback, Callback NoCallback, Callback CloseCallback) {
    Detach();
    if (!bShow) {
        Close();
        return;
    }
    // Stored before the Attach calls, which add no listener for an empty slot.
    m_yesCallback = std::move(YesCallback);
    m_noCallback = std::move(NoCallback);
    m_closeCallback = std::move(CloseCallback);
    m_yesId = Attach(YesButton.get(), this, &UIRateUs::m_yesCallback);
    m_noId = Attach(NoButton.get(), this, &UIRateUs::m_noCallback);
    m_closeId = Attach(CloseButton.get(), this, &UIRateUs::m_closeCallback);
    Show();
}

}  // namespace ZelkoTools

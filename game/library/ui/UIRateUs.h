#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/library/ui/PopupPanel.h"

namespace ZelkoTools {

// The rate-us popup: a yes and a no button plus the popup's close button, each routed to the
// callback attached while it is shown.
class UIRateUs : public PopupPanel {
public:
    using Callback = std::function<void()>;

    UIRateUs() = default;
    UIRateUs(const UIRateUs& o) : PopupPanel(o), YesButton(o.YesButton), NoButton(o.NoButton) {}

    engine::Ref<engine::ui::Button> YesButton;
    engine::Ref<engine::ui::Button> NoButton;
    Callback m_yesCallback, m_noCallback, m_closeCallback;

    // Attaches the callbacks and shows, or detaches them and closes.
    void Toggle(bool bShow, Callback YesCallback, Callback NoCallback, Callback CloseCallback);

private:
    void Detach();
    int m_yesId = 0, m_noId = 0, m_closeId = 0;
};

}  // namespace ZelkoTools

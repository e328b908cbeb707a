#pragma once
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/library/ui/UIPopupMessage.h"

namespace ZelkoTools {

// Shows information messages, at most three at a time: a fourth reuses the oldest.
class UIPopUps : public engine::Component {
public:
    static constexpr size_t kMaxMessages = 3;

    UIPopUps() = default;
    UIPopUps(const UIPopUps& o) : engine::Component(o), InfoPanelRef(o.InfoPanelRef) {}

    std::string InfoPanelRef;
    std::deque<engine::Ref<UIPopupMessage>> InfoPanels;

    void ShowInfoPanel(const std::string& SidText, float a_showTime);

private:
    // A message still loading; a request made while three exist or are loading and none has
    // arrived yet replaces its text.
    struct PendingMessage {
        std::string sid;
        float time = 0;
    };
    std::deque<std::shared_ptr<PendingMessage>> m_pending;
};

}  // namespace ZelkoTools

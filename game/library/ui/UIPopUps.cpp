/*
 * Keeps a bounded set of information messages, counting both those that exist and those whose
 * template is still loading. ShowInfoPanel either recycles the oldest message or starts an
 * asynchronous instantiate whose completion shows the text and adds the message to the list. The
 * pending entry is shared with that completion, so a later request can rewrite the text before the
 * load ends.
 */
#include "game/library/ui/UIPopUps.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/library/foundation/PoolExtensionMethods.h"

namespace ZelkoTools {

void UIPopUps::ShowInfoPanel(const std::string& SidText, float a_showTime) {
    // Messages destroyed elsewhere leave null references; they are dropped first so that they do
    // not take up a slot.
    std::erase_if(InfoPanels, [](const engine::Ref<UIPopupMessage>& m) { return !m; });
    if (InfoPanels.size() + m_pending.size() >= kMaxMessages) {
        if (!InfoPanels.empty()) {
            // Moving the reused message to the back keeps the list in order of last showing: A, B,
            // C becomes B, C, A, with A carrying the new text.
            engine::Ref<UIPopupMessage> oldest = InfoPanels.front();
            InfoPanels.pop_front();
            oldest->Show(SidText, a_showTime);
            oldest->gameObject()->SetAsLastSibling();
            InfoPanels.push_back(oldest);
        } else {
            *m_pending.front() = {SidText, a_showTime};
        }
        return;
    }
    auto pending = std::make_shared<PendingMessage>(PendingMessage{SidText, a_showTime});
    m_pending.push_back(pending);
    engine::Ref<UIPopUps> self = this;
    engine::Assets::InstantiateAsync(InfoPanelRef, transform()).OnCompleted([self, pending](const auto& h) {
        UIPopUps* p = self.get();
        if (!p) return;
        // Removed before the result is checked, so a failed load frees its slot as well.
        std::erase(p->m_pending, pending);
        engine::GameObject* go = h.Result();
        if (!go) return;  // the loader has logged why
        auto* msg = go->GetComponent<UIPopupMessage>();
        if (!msg) msg = go->GetComponentInChildren<UIPopupMessage>(true);
        if (!msg) {
            engine::Log::Error("[ERROR] Info panel template '{}' has no UIPopupMessage", p->InfoPanelRef);
            PoolExtensionMethods::ADestroy(go);
            return;
        }
        msg->Show(pending->sid, pending->time);
        p->InfoPanels.push_back(msg);
    });
}

}  // namespace ZelkoTools

/*
 * Moves a window through its states with two animation flags and one shown flag, and passes the
 * start and end of closing to the owner. An animation flag left set blocks both Show and Close, so
 * overrides must reach the base finish methods.
 */
#include "game/library/ui/Panel.h"

namespace ZelkoTools {

void Panel::InitCloseCallbacksInUIManager(CloseStartCallback a_closeStart, CloseFinishCallback a_closeFinish) {
    PanelCloseStartCallback = std::move(a_closeStart);
    PanelCloseFinishCallback = std::move(a_closeFinish);
}

void Panel::Show() {
    if (IsShowingAnim || IsClosingAnim) return;
    IsShowingAnim = true;
    IsPanelShown = true;
    OnShowStart();
}

void Panel::Close() {
    if (IsShowingAnim || IsClosingAnim) return;
    IsClosingAnim = true;
    OnCloseStart();
}

void Panel::OnShowFinish() { IsShowingAnim = false; }

void Panel::OnCloseStart() {
    // Calls a copy, so the running callback survives if the owner replaces the member meanwhile.
    if (auto cb = PanelCloseStartCallback) cb(this);
}

void Panel::OnCloseFinish() {
    IsClosingAnim = false;
    IsPanelShown = false;
    // The flags are cleared first, so the owner sees a hidden panel here.
    if (auto cb = PanelCloseFinishCallback) cb(this, IsDeleteOnClose());
}

}  // namespace ZelkoTools

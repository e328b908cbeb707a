#pragma once
#include "engine/core/Component.h"
#include "game/library/ui/IPanel.h"

namespace ZelkoTools {

// The shared life cycle of every window: hidden -> showing -> shown -> closing -> hidden.
// Show and Close requests are ignored while either animation runs. Subclasses animate in
// OnShowStart/OnCloseStart and call OnShowFinish/OnCloseFinish when their animation ends.
class Panel : public engine::Component, public IPanel {
public:
    Panel() = default;
    // Wiring and life-cycle state stay with the original; a copy starts hidden.
    Panel(const Panel& o) : engine::Component(o) {}

    CloseStartCallback PanelCloseStartCallback;
    CloseFinishCallback PanelCloseFinishCallback;
    bool IsShowingAnim = false;
    bool IsClosingAnim = false;
    bool IsPanelShown = false;

    engine::GameObject* GetGameObject() override { return gameObject(); }
    bool IsShowing() const override { return IsPanelShown; }
    bool IsClosing() const override { return IsClosingAnim; }
    bool IsCanCloseByBack() const override { return false; }
    void InitCloseCallbacksInUIManager(CloseStartCallback a_closeStart, CloseFinishCallback a_closeFinish) override;
    virtual bool IsDeleteOnClose() const { return false; }
    void Show() override;
    void Close() override;

protected:
    virtual void OnShowStart() {}
    virtual void OnShowFinish();
    virtual void OnCloseStart();
    virtual void OnCloseFinish();
};

}  // namespace ZelkoTools

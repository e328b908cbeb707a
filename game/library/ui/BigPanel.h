#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/library/ui/Panel.h"

namespace ZelkoTools {

// A full-screen panel that fades in and out as a whole, on the game clock. After closing it
// stays active and transparent until its owner acts on the close-finish callback.
class BigPanel : public Panel {
public:
    static constexpr float kFadeDuration = 0.4f;

    engine::Ref<engine::ui::CanvasGroup> CGroup;
    engine::Ref<engine::ui::Image> Background;
    engine::Ref<engine::ui::Button> CloseButton;
    bool DeleteOnClose = false;

    bool IsDeleteOnClose() const override { return DeleteOnClose; }

    void Start() override;
    void OnDestroy() override;

protected:
    void OnShowStart() override;
    void OnShowFinish() override;
    void OnCloseStart() override;
};

}  // namespace ZelkoTools

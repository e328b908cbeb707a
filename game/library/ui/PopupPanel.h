#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/library/ui/Panel.h"

namespace ZelkoTools {

// A popup: a dimmed background fading in and a content box that punches in; closing shrinks
// the box and fades the background out. Its tweens run on unscaled time, so a paused game
// still shows and closes it. Input on the content is off while it animates.
class PopupPanel : public Panel {
public:
    static constexpr float kShowFadeDuration = 0.3f;
    static constexpr float kShowPunchDuration = 0.5f;
    static constexpr float kCloseFadeDuration = 0.6f;
    static constexpr float kCloseScaleDuration = 0.4f;

    engine::Ref<engine::ui::CanvasGroup> InnerCGroup;
    engine::Ref<engine::ui::RectTransform> ScalableRect;
    engine::Ref<engine::ui::Image> Background;
    engine::Ref<engine::ui::Button> CloseButton;
    bool DeleteOnClose = true;
    float BackgroundAlpha = 0.82f;

    bool IsDeleteOnClose() const override { return DeleteOnClose; }

    void Start() override;
    void OnDestroy() override;

protected:
    void OnShowStart() override;
    void OnShowFinish() override;
    void OnCloseStart() override;
    void OnCloseFinish() override;

    void SetContentInput(bool on);

private:
    int m_closeListener = 0;
};

}  // namespace ZelkoTools

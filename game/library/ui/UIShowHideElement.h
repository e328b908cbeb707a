#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine::ui {
class RectTransform;
}

namespace ZelkoTools {

// Slides and/or scales one widget between a hidden and a shown placement, on unscaled time.
class UIShowHideElement : public engine::Component {
public:
    bool bMove = false;
    engine::Vector2 HiddenPosition;
    engine::Vector2 ShownPosition;
    bool bScale = false;
    engine::Vector3 HiddenScale = engine::Vector3::zero();
    engine::Vector3 ShownScale = engine::Vector3::one();
    float Duration = 0.3f;
    float Delay = 0;
    engine::Ease Ease = engine::kDefaultEase;
    bool DisableAfterHide = true;

    void Show(bool bFromHidden);
    void Hide(bool bFromShown);
    void OnDestroy() override;

private:
    engine::ui::RectTransform* Rect() const;
};

}  // namespace ZelkoTools

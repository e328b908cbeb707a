#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Scrollbar;
class Slider;
class Text;

// Tweens of interface widgets. Each tween's target is the widget (Tweens::Kill(widget) stops
// them) and it stops by itself when the widget is destroyed. A null widget gives a dead handle.
class UiTweens {
public:
    // Colour and alpha of any graphic (images, texts).
    static engine::Tween Color(Graphic* g, engine::Color end, float duration);
    static engine::Tween Fade(Graphic* g, float endAlpha, float duration);
    static engine::Tween FillAmount(Image* image, float end, float duration);
    static engine::Tween Fade(CanvasGroup* group, float endAlpha, float duration);

    static engine::Tween AnchorPos(RectTransform* rt, Vector2 end, float duration);
    static engine::Tween AnchorPosX(RectTransform* rt, float end, float duration);
    static engine::Tween AnchorPosY(RectTransform* rt, float end, float duration);
    static engine::Tween SizeDelta(RectTransform* rt, Vector2 end, float duration);
    static engine::Tween PunchAnchorPos(RectTransform* rt, Vector2 punch, float duration, int vibrato = 10,
                                        float elasticity = 1.0f);
    static engine::Tween ShakeAnchorPos(RectTransform* rt, float duration, Vector2 strength, int vibrato = 10,
                                        float randomness = 90.0f, bool fadeOut = true);

    static engine::Tween Value(Slider* slider, float end, float duration);
    static engine::Tween Value(Scrollbar* scrollbar, float end, float duration);
    static engine::Tween NormalizedPosition(ScrollRect* scroll, Vector2 end, float duration);
    static engine::Tween HorizontalNormalizedPosition(ScrollRect* scroll, float end, float duration);
    static engine::Tween VerticalNormalizedPosition(ScrollRect* scroll, float end, float duration);
};

}  // namespace engine::ui

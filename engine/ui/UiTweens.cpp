/*
 * Turns a widget property into a tween by pairing a getter with a setter, both of which look the
 * widget up again by its id on every call. Make does this for tweens towards an end value and
 * hands the pair to Tweens::To. The punch and shake tweens build the same kind of pair themselves,
 * as they go through other factories that work in Vector3. A non-null widget is set as the tween's
 * target before the tween is returned.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

namespace {

// Accessors capture the widget's slot id (trivially copyable, so they fit std::function's
// inline storage: starting a tween allocates nothing).
template <class T>
struct Handle {
    // The cast to T is unchecked, so `id` must have been taken from a T, as Make, PunchAnchorPos
    // and ShakeAnchorPos do.
    ObjectId id;
    T* get() const { return static_cast<T*>(ObjectRegistry::Resolve(id)); }
};

// V is deduced from `end` and decides what is animated: a float `end` drives one number, a Vector2
// both axes. The result of `get` must convert to V.
template <class T, class V, class Get, class Set>
engine::Tween Make(T* w, V end, float d, Get get, Set set) {
    if (!w) return {};
    Handle<T> h{w->id()};
    engine::Tween t = engine::Tweens::To(
        [h, get]() -> V {
            // The getter has to return something even when the widget is gone, so it falls back to
            // a value-initialised V; the setter then writes nothing.
            T* p = h.get();
            return p ? get(*p) : V{};
        },
        [h, set](V v) {
            if (T* p = h.get()) set(*p, v);
        },
        end, d);
    t.SetTarget(w);
    return t;
}

}  // namespace

engine::Tween UiTweens::Color(Graphic* g, engine::Color end, float d) {
    return Make(g, end, d, [](Graphic& x) { return x.color(); }, [](Graphic& x, engine::Color c) { x.SetColor(c); });
}

// This alpha is part of the colour that UiTweens::Color writes whole, so the two running on one
// graphic compete for it.
engine::Tween UiTweens::Fade(Graphic* g, float end, float d) {
    return Make(g, end, d, [](Graphic& x) { return x.color().a; }, [](Graphic& x, float a) { x.SetAlpha(a); });
}

engine::Tween UiTweens::FillAmount(Image* image, float end, float d) {
    return Make(image, end, d, [](Image& x) { return x.fillAmount(); }, [](Image& x, float v) { x.SetFillAmount(v); });
}

engine::Tween UiTweens::Fade(CanvasGroup* group, float end, float d) {
    return Make(group, end, d, [](CanvasGroup& x) { return x.alpha(); }, [](CanvasGroup& x, float a) { x.SetAlpha(a); });
}

engine::Tween UiTweens::AnchorPos(RectTransform* rt, Vector2 end, float d) {
    return Make(rt, end, d, [](RectTransform& x) { return x.anchoredPosition(); },
                [](RectTransform& x, Vector2 v) { x.SetAnchoredPosition(v); });
}

// Animates a single float where AnchorPos animates a Vector2, so x and y can each have their own
// end and duration.
engine::Tween UiTweens::AnchorPosX(RectTransform* rt, float end, float d) {
    return Make(rt, end, d, [](RectTransform& x) { return x.anchoredPosition().x; },
                [](RectTransform& x, float v) { x.SetAnchoredPositionX(v); });
}

engine::Tween UiTweens::AnchorPosY(RectTransform* rt, float end, float d) {
    return Make(rt, end, d, [](RectTransform& x) { return x.anchoredPosition().y; },
                [](RectTransform& x, float v) { x.SetAnchoredPositionY(v); });
}

engine::Tween UiTweens::SizeDelta(RectTransform* rt, Vector2 end, float d) {
    return Make(rt, end, d, [](RectTransform& x) { return x.sizeDelta(); },
                [](RectTransform& x, Vector2 v) { x.SetSizeDelta(v); });
}

// Punch works in Vector3, so the 2D position is widened when read and z is dropped when written
// back.
engine::Tween UiTweens::PunchAnchorPos(RectTransform* rt, Vector2 punch, float d, int vibrato, float elasticity) {
    if (!rt) return {};
    Handle<RectTransform> h{rt->id()};
    engine::Tween t = engine::Tweens::Punch(
        [h]() -> Vector3 {
            RectTransform* p = h.get();
            return p ? Vector3(p->anchoredPosition()) : Vector3{};
        },
        [h](Vector3 v) {
            if (RectTransform* p = h.get()) p->SetAnchoredPosition({v.x, v.y});
        },
        Vector3(punch), d, vibrato, elasticity);
    t.SetTarget(rt);
    return t;
}

// Widens and narrows the position as PunchAnchorPos does. The parameter order differs: the
// duration comes before the strength here, but after the punch there.
engine::Tween UiTweens::ShakeAnchorPos(RectTransform* rt, float d, Vector2 strength, int vibrato, float randomness,
                                       bool fadeOut) {
    if (!rt) return {};
    Handle<RectTransform> h{rt->id()};
    engine::Tween t = engine::Tweens::Shake(
        [h]() -> Vector3 {
            RectTransform* p = h.get();
            return p ? Vector3(p->anchoredPosition()) : Vector3{};
        },
        [h](Vector3 v) {
            if (RectTransform* p = h.get()) p->SetAnchoredPosition({v.x, v.y});
        },
        d, Vector3(strength), vibrato, randomness, fadeOut);
    t.SetTarget(rt);
    return t;
}

// Goes through the notifying setter, so the slider's listeners hear the steps that change the
// value. The slider also clamps: with a range of 0 to 1 and an `end` of 2, it stays at 1 while the
// tween is above 1.
engine::Tween UiTweens::Value(Slider* s, float end, float d) {
    return Make(s, end, d, [](Slider& x) { return x.value(); }, [](Slider& x, float v) { x.SetValue(v); });
}

engine::Tween UiTweens::Value(Scrollbar* s, float end, float d) {
    return Make(s, end, d, [](Scrollbar& x) { return x.value(); }, [](Scrollbar& x, float v) { x.SetValue(v); });
}

engine::Tween UiTweens::NormalizedPosition(ScrollRect* s, Vector2 end, float d) {
    return Make(s, end, d, [](ScrollRect& x) { return x.normalizedPosition(); },
                [](ScrollRect& x, Vector2 v) { x.SetNormalizedPosition(v); });
}

engine::Tween UiTweens::HorizontalNormalizedPosition(ScrollRect* s, float end, float d) {
    return Make(s, end, d, [](ScrollRect& x) { return x.horizontalNormalizedPosition(); },
                [](ScrollRect& x, float v) { x.SetHorizontalNormalizedPosition(v); });
}

engine::Tween UiTweens::VerticalNormalizedPosition(ScrollRect* s, float end, float d) {
    return Make(s, end, d, [](ScrollRect& x) { return x.verticalNormalizedPosition(); },
                [](ScrollRect& x, float v) { x.SetVerticalNormalizedPosition(v); });
}

}  // namespace engine::ui

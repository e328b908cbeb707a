/*
 * Turns pointer events into scale tweens on one transform and keeps track of a single tween at a
 * time. Each new animation first calls StopCurrent and then hands its tween to Track, which
 * watches for its end. The serial number ties each end callback to its own tween, so a late one
 * cannot wipe the state of its successor.
 */
#include "game/library/ui/UIButtonAnimation.h"

#include "engine/core/Vector2.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"

namespace ZelkoTools {

using engine::TransformTweens;

namespace {
// Equal within the usual vector tolerance (squared distance below 1e-10).
bool ApproxXY(engine::Vector3 a, engine::Vector3 b) {
    // Only x and y count; z is ignored. Scales 1 and 0.95 on both axes give 0.005, far above the
    // limit, so they differ.
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < 1e-10f;
}
}  // namespace

void UIButtonAnimation::Awake() {
    if (!transformToScale) transformToScale = transform();
    // This is the resting scale that presses are measured from and releases return to.
    _startScale = bSetStartScale ? startScale : transformToScale->localScale();
}

void UIButtonAnimation::OnDestroy() { StopCurrent(); }

void UIButtonAnimation::StopCurrent() {
    engine::Tween t = _currentTween;
    // State is cleared and the serial raised before Kill, since Kill may run the OnKill handler
    // straight away; the handler then finds an old serial and leaves everything alone.
    _currentTween = {};
    _isTweeningInProgress = false;
    ++_serial;
    if (t) t.Kill(false);
}

void UIButtonAnimation::Track(engine::Tween t) {
    unsigned serial = ++_serial;
    engine::Ref<UIButtonAnimation> self = this;
    t.OnKill([self, serial] {
        UIButtonAnimation* b = self.get();
        if (!b || b->_serial != serial) return;
        b->_currentTween = {};
        b->_isTweeningInProgress = false;
    });
    _currentTween = t;
    _isTweeningInProgress = t.IsActive();
}

void UIButtonAnimation::OnPointerDown(engine::ui::PointerEventData&) {
    _isDown = true;
    PointerDown();
}

void UIButtonAnimation::OnPointerUp(engine::ui::PointerEventData&) {
    // A slide-off that started the return has already cleared the flag, so the later release does
    // not animate again.
    if (!_isDown) return;
    _isDown = false;
    PointerUp();
}

void UIButtonAnimation::OnPointerExit(engine::ui::PointerEventData& e) {
    if (e.dragging || !_isDown) return;
    engine::Transform* t = transformToScale.get();
    // At the resting scale there is nothing to undo, and _isDown stays set so the release is still
    // handled.
    if (!t || ApproxXY(t->localScale(), _startScale)) return;
    _isDown = false;
    StopCurrent();
    Track(TransformTweens::Scale(t, _startScale, kExitDuration));
}

void UIButtonAnimation::PointerDown() { RunDownAnimation(_startScale * pressScalePerc); }

void UIButtonAnimation::PointerUp() { RunUpAnimation(isScaleUp, _startScale); }

void UIButtonAnimation::RunDownAnimation(engine::Vector3 scale) {
    StopCurrent();
    engine::Transform* t = transformToScale.get();
    if (!t) return;
    Track(TransformTweens::Scale(t, scale, pressDurationSec).SetUpdate(true));
}

void UIButtonAnimation::RunUpAnimation(bool isScaleUpParam, engine::Vector3 scale) {
    StopCurrent();
    engine::Transform* t = transformToScale.get();
    if (!isScaleUpParam || !t) return;
    engine::Sequence s = engine::Tweens::CreateSequence();
    // With the defaults and a resting scale of 1, the button grows to 1.03 in 0.18 s and settles
    // back to 1 in 0.12 s.
    s.Append(TransformTweens::Scale(t, scale * releaseScalePerc, releaseDurationSec * 0.6f))
        .Append(TransformTweens::Scale(t, scale, releaseDurationSec * 0.4f))
        .SetUpdate(true);
    Track(s);
}

}  // namespace ZelkoTools

#include "game/tutorial/TutorialHandTap.h"

#include "engine/tween/Ease.h"
#include "engine/ui/UiTweens.h"

void TutorialHandTap::OnEnable() {
    engine::ui::RectTransform* picture = _picture.get();
    if (!picture) return;
    // The rest pose is lifted, so each dip ends with the fingertip on the point.
    picture->SetAnchoredPosition({0, _lift});
    _tween = engine::ui::UiTweens::AnchorPos(picture, {0, 0}, _duration)
                 .SetEase(engine::Ease::InOutSine)
                 .SetLoops(-1, engine::LoopType::Yoyo);
}

void TutorialHandTap::OnDisable() {
    _tween.Kill();
    if (engine::ui::RectTransform* picture = _picture.get()) picture->SetAnchoredPosition({0, _lift});
}

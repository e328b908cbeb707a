/*
 * Covers the screen with an opaque image and fades it out, each time the event bus asks for it.
 */
#include "game/screens/FadeCanvas.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/EventBus.h"

void FadeCanvas::OnEnable() {
    EventBus::OnFadeCanvasEnabled.Subscribe<&FadeCanvas::EnadleFade>(this);
}

void FadeCanvas::OnDisable() {
    EventBus::OnFadeCanvasEnabled.Unsubscribe<&FadeCanvas::EnadleFade>(this);
}

void FadeCanvas::EnadleFade() {
    engine::ui::Image* image = _fadeImage.get();
    if (!image) return;
    // Stops an earlier fade still under way, whose completion would otherwise disable the image in
    // the middle of this one.
    engine::Tweens::Kill(image);
    image->SetAlpha(1);
    image->SetEnabled(true);
    engine::Ref<engine::ui::Image> ref = image;
    engine::ui::UiTweens::Fade(image, 0, 1.0f).SetDelay(0.25f).OnComplete([ref] {
        engine::ui::Image* i = ref.get();
        if (!i) return;
        // Disabled before alpha goes back to 1, so the return to opaque is not seen.
        i->SetEnabled(false);
        engine::ui::UiTweens::Fade(i, 1, 0.1f);
    });
}

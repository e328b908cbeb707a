#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

// The fade-in overlay: on `OnFadeCanvasEnabled` the opaque image shows, then fades away, and
// turns opaque again (hidden) for the next use.
class FadeCanvas : public engine::Component {
public:
    FadeCanvas() = default;
    FadeCanvas(const FadeCanvas&) = default;

    void OnEnable() override;
    void OnDisable() override;

    void EnadleFade();

    // Scene settings.
    engine::Ref<engine::ui::Image> _fadeImage;
};

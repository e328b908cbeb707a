#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {
class GameObject;
class Sprite;
}

namespace engine::ui {

// A sprite drawn over the object's rectangle: whole (simple), nine-sliced by the sprite's
// borders (sliced), or partly (filled: `fillAmount` of it along `fillMethod` from `fillOrigin`).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;
    Image(const Image&) = default;

    // Adds to `go` an image of `sprite` nine-sliced and tinted `color` (the rounded panel of
    // ShapeSprites when no sprite is given); `raycastTarget` says whether it takes taps.
    static Image* AddSliced(GameObject* go, Color color, bool raycastTarget,
                            std::shared_ptr<engine::Sprite> sprite = nullptr);

    std::shared_ptr<engine::Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float v);  // clamped to 0..1

private:
    float _fillAmount = 1;
};

}  // namespace engine::ui

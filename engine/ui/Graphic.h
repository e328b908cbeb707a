#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine::ui {

class RectTransform;

// Something drawn on a canvas over its object's rectangle, tinted by `color`. A raycast target
// takes the finger where it covers the screen (even when fully transparent), while it is
// enabled, its object active and no canvas group above it stops raycasts.
class Graphic : public engine::Component {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    Color color() const { return _color; }
    void SetColor(Color c);
    void SetAlpha(float a) { SetColor({_color.r, _color.g, _color.b, a}); }
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The colour as drawn: tinted by canvas groups above it.
    Color drawColor() const;
    // Does this graphic take the finger at that screen point (ignoring what lies above it)?
    virtual bool Raycast(Vector2 screenPoint) const;

    void Awake() override;

private:
    Color _color = Color::white();
};

}  // namespace engine::ui

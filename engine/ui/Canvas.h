#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

class Graphic;

// A screen-space surface for interface widgets. A canvas at the top of its hierarchy covers the
// screen and scales its reference resolution (1080 x 1920 portrait by default) to the screen:
// the scale blends the width and height ratios by `matchWidthOrHeight` (0 width, 1 height).
// Canvases with a higher sorting order draw above, and take the finger first; a nested canvas
// only brings its own sorting order.
class Canvas : public engine::Component {
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    // The active object `name` that holds a canvas, in the loaded scenes; when there is none, a
    // new canvas object of the name `fallback` in the scene of `near`.
    static GameObject* FindOrCreate(const std::string& name, const std::string& fallback, GameObject& near);

    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    float scaleFactor() const;
    bool isRootCanvas() const;
    // The root canvas (this one when it is a root).
    Canvas* rootCanvas() const;

    // Active graphics under this canvas in draw order (hierarchy order: later siblings on top),
    // not descending into nested canvases.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // Enabled canvases in active objects, lowest sorting order first (ties: creation order).
    static std::vector<Canvas*> ActiveCanvases();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui

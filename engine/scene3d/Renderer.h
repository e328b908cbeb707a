#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/scene3d/Material.h"

namespace engine {

// What every drawable component shares: its material, draw order and switch. The shared
// material may be used by many renderers; `material()` gives this renderer its own copy the
// first time it is asked (later calls return the same copy), so edits through it touch only
// this renderer. A copied renderer (a cloned template) gets its own copy of such an instance.
class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& o);

    const std::shared_ptr<Material>& sharedMaterial() const { return _shared; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    Material* material();  // null when the renderer has no material at all
    bool hasInstanceMaterial() const { return _instanced; }

    int sortingOrder = 0;
    int sortingLayer = 0;
    bool castShadows = true;

    // Enabled, and its object active: what the renderer draws.
    bool isVisible() const { return isActiveAndEnabled(); }

private:
    std::shared_ptr<Material> _shared;
    bool _instanced = false;
};

}  // namespace engine

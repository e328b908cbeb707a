/*
 * Keeps track of whether a renderer's material is shared or its own, and clones only when an own
 * copy is needed.
 */
#include "engine/scene3d/Renderer.h"

namespace engine {

Renderer::Renderer(const Renderer& o)
    : Component(o), sortingOrder(o.sortingOrder), sortingLayer(o.sortingLayer), castShadows(o.castShadows),
      _shared(o._instanced && o._shared ? o._shared->Clone() : o._shared), _instanced(o._instanced) {}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    _shared = std::move(m);
    // A newly set material counts as shared, so the next material() call clones it.
    _instanced = false;
}

Material* Renderer::material() {
    if (!_shared) return nullptr;
    if (!_instanced) {
        _shared = _shared->Clone();
        _instanced = true;
    }
    return _shared.get();
}

}  // namespace engine

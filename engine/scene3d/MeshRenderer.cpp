/*
 * Looks the mesh up on every call, so one swapped in the MeshFilter shows at once.
 */
#include "engine/scene3d/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/scene3d/MeshFilter.h"

namespace engine {

Mesh* MeshRenderer::mesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh.get() : nullptr;
}

}  // namespace engine

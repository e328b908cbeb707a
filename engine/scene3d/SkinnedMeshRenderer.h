#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/Renderer.h"

namespace engine {

class Transform;

// Draws a mesh whose vertices follow bone transforms: each vertex moves with up to four bones,
// by the bone's current placement relative to its bind pose. The result is in this renderer's
// local space, so it draws with this object's transform like any mesh.
class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;

    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;  // indexed by the mesh's bone weights

    // Takes the bones' current placement as the bind pose (writes the mesh's bind poses).
    void BindToCurrentPose();
    // The deformed mesh now; vertices of missing bones stay where they are in the mesh.
    void BakeMesh(Mesh& out) const;
    // The deformed mesh, rebuilt only when a bone moved since the last call.
    const Mesh& skinnedMesh();

private:
    std::vector<Matrix4x4> BoneMatrices() const;
    // Moves the vertices and normals of `out` (a copy of the shared mesh) by the bones.
    void Deform(Mesh& out) const;
    Mesh _baked;
    std::vector<Matrix4x4> _lastMatrices;
    uint64_t _bakedVersion = 0;
};

}  // namespace engine

#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/scene3d/Mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : sharedMesh(std::move(m)) {}
    MeshFilter(const MeshFilter&) = default;

    std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace engine

#pragma once
#include "engine/scene3d/Renderer.h"

namespace engine {

class Mesh;

// Draws the mesh of the MeshFilter on the same object with its material.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    // The mesh to draw (from the MeshFilter), or null.
    Mesh* mesh() const;
};

}  // namespace engine

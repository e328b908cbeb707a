#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

class Mesh;

// GPU copies of meshes (interleaved position, normal, uv), re-uploaded when the mesh's version
// changes. Each copy also knows what the renderer needs to skip work: the mesh's bounds, and
// whether it is a closed surface (so its back faces can never be seen and are culled).
class GpuMeshes {
public:
    struct Buffers {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        Vector3 boundsMin, boundsMax;  // in the mesh's own space
        // Closed surface: every edge shared by two triangles of matching winding.
        bool closed = false;
        // For a closed surface: +1 when its triangles wind so that the right-hand normal points
        // outwards, -1 when inwards.
        int outward = 1;
    };
    GpuMeshes() = default;
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    // `owner` tells a live mesh from a later one at the same address; pass null for meshes
    // owned by a component (always re-uploaded when their version moves).
    const Buffers* Get(const Mesh& mesh, const std::shared_ptr<Mesh>& owner);
    void Collect();
    // True when the triangles of `mesh` form a closed surface; `outward` as in Buffers.
    static bool IsClosedSurface(const Mesh& mesh, int& outward);

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        bool owned = false;
        Buffers b;
        uint64_t version = 0;
        size_t vertices = 0;
        uint64_t indexHash = 0;  // the index buffer is sent again only when the triangles change
        bool used = true;
    };
    std::unordered_map<const Mesh*, Entry> _entries;
    std::vector<float> _staging;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Mesh;

// GPU copies of meshes (interleaved position, normal, uv), re-uploaded when the mesh's version
// changes.
class GpuMeshes {
public:
    struct Buffers {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    GpuMeshes() = default;
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    // `owner` tells a live mesh from a later one at the same address; pass null for meshes
    // owned by a component (always re-uploaded when their version moves).
    const Buffers* Get(const Mesh& mesh, const std::shared_ptr<Mesh>& owner);
    void Collect();

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        bool owned = false;
        Buffers b;
        uint64_t version = 0;
        size_t vertices = 0;
        bool used = true;
    };
    std::unordered_map<const Mesh*, Entry> _entries;
};

}  // namespace engine

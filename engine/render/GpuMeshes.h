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
//
// A new scene brings new mesh objects that are often equal to ones just dropped (the same
// figure, the same boxes): the copies of dead meshes are kept a few collections by content, so
// an equal mesh takes its buffers over without an upload, and the surface check is remembered
// by content, so equal geometry is checked once.
class GpuMeshes {
public:
    struct Buffers {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        Vector3 boundsMin, boundsMax;  // in the mesh's own space
        // Its back faces never show and are culled: a closed surface (every edge shared by two
        // triangles of matching winding), or a shell whose small openings the model fills.
        bool closed = false;
        // For a closed surface: +1 when its triangles wind so that the right-hand normal points
        // outwards, -1 when inwards.
        int outward = 1;
        // The mesh's coarser triangles, after the full ones in the index buffer (0: none), and how
        // far their surface strays from the full one (mesh units).
        int coarseCount = 0;
        float coarseError = 0;
    };
    GpuMeshes() = default;
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    // `owner` tells a live mesh from a later one at the same address; pass null for meshes
    // owned by a component (always re-uploaded when their version moves). `surfaceOf`, when
    // given, is the mesh whose surface check stands for this one's: the rest mesh a skinned one is
    // baked from (bending keeps a surface closed and its sides), checked once for every pose.
    const Buffers* Get(const Mesh& mesh, const std::shared_ptr<Mesh>& owner, const Mesh* surfaceOf = nullptr);
    // Frees (or keeps for reuse, see above) the copies of meshes that died or went unused.
    void Collect();
    // True when the triangles of `mesh` form a closed surface; `outward` as in Buffers.
    static bool IsClosedSurface(const Mesh& mesh, int& outward);
    // True for an open shell whose inside is never meant to be seen: its triangles facing the
    // way their vertex normals point (all but one in kMaxFoldedShare), and its openings small:
    // their rims at most kMaxOpening times the square root of the surface's area (a head open
    // at the neck, a hand at the wrist: 0.5 to 1, the rest of the figure fills the openings; a
    // box missing half a face 1.45, a hemisphere 2.5, a disc 3.5, a square 4). Sheets, bowls
    // and boxes with a side gone stay two-sided. `outward` as in Buffers, read from the normals.
    static bool IsOneSidedShell(const Mesh& mesh, int& outward);
    static constexpr double kMaxOpening = 1.25;
    static constexpr size_t kMaxFoldedShare = 200;

    // Work done so far, for tests and profiling: vertex uploads, surface checks, buffers taken
    // over from a dead mesh of equal content.
    size_t uploads() const { return _uploads; }
    size_t surfaceChecks() const { return _surfaceChecks; }
    size_t reuses() const { return _reuses; }
    size_t kept() const { return _retired.size(); }

    // Collections a dead mesh's copy waits for an equal mesh before it is freed.
    static constexpr int kKeepCollections = 2;
    // Surface checks remembered; past this the memory starts afresh.
    static constexpr size_t kMaxShapes = 4096;

private:
    struct Shape {
        bool closed = false;
        int outward = 1;
    };
    struct Entry {
        std::weak_ptr<Mesh> owner;
        bool owned = false;
        Buffers b;
        uint64_t version = 0;
        size_t vertices = 0;
        uint64_t indexHash = 0;  // the index buffer is sent again only when the triangles change
        uint64_t content = 0;    // everything uploaded, at the last upload (0: not known)
        bool used = true;
    };
    struct Retired {
        Buffers b;
        uint64_t indexHash = 0;
        size_t vertices = 0;
        int age = 0;
    };
    struct Hashes {
        uint64_t positions, attributes, indices;
        uint64_t normals;  // also in attributes; a shell's facing is read from them
        uint64_t coarse;   // the coarser triangles, sent with the full ones
        uint64_t indexBuffer() const;  // what the index buffer holds
        uint64_t shape() const;    // what the surface check depends on
        uint64_t content() const;  // everything the buffers hold
    };
    static Hashes HashMesh(const Mesh& mesh);
    static void Free(Buffers& b);
    // The surface check of the geometry, from memory when it was checked before.
    Shape ShapeOf(const Mesh& mesh, uint64_t key);
    void Upload(const Mesh& mesh, Entry& e, const Hashes& h, const Mesh* surfaceOf);

    std::unordered_map<const Mesh*, Entry> _entries;
    std::unordered_multimap<uint64_t, Retired> _retired;
    std::unordered_map<uint64_t, Shape> _shapes;
    std::vector<float> _staging;
    size_t _uploads = 0, _surfaceChecks = 0, _reuses = 0;
};

}  // namespace engine

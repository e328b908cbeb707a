#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// Up to four bones moving one vertex, weights summing to 1.
struct BoneWeight {
    std::array<int, 4> bone{0, 0, 0, 0};
    std::array<float, 4> weight{1, 0, 0, 0};
};

struct Bounds {
    Vector3 min, max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

// Triangle geometry: positions, normals and texture coordinates per vertex, three indices per
// triangle (clockwise seen from the front, in our left-handed frame), optional bone weights and bind poses for
// skinning. The builders make the shapes the game needs; y is up, uv (0,0) at the bottom left.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> triangles;
    std::vector<BoneWeight> boneWeights;  // empty or one per vertex
    std::vector<Matrix4x4> bindposes;     // one per bone: mesh space to the bone's space at bind time
    // A thinner set of triangles over the same vertices, drawn in live frames where the mesh is
    // small on screen, and how far (mesh units) its surface strays at most; empty when none.
    std::vector<uint32_t> coarseTriangles;
    float coarseError = 0;
    uint64_t version = 1;                 // grows when the geometry is changed through the methods

    size_t vertexCount() const { return vertices.size(); }
    size_t triangleCount() const { return triangles.size() / 3; }
    Bounds bounds() const;
    // Smooth normals from the triangles.
    void RecalculateNormals();
    void MarkChanged() { ++version; }
    // True when every index is in range and the per-vertex arrays agree in length.
    bool IsValid() const;

    // A w x h rectangle in the XY plane facing -Z (towards a camera on -Z looking at +Z).
    static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
    // A capsule along Y, `height` from tip to tip (at least 2 x radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 16, int capRings = 6);
    // A patch of skin: `width` x `height` in X and Y, bent around a vertical axis on a cylinder
    // of `curvatureRadius` (0: flat), bulging towards -Z; uv spans the patch.
    static std::shared_ptr<Mesh> SkinPatch(float width, float height, float curvatureRadius, int columns = 16,
                                           int rows = 16);
};

}  // namespace engine

/*
 * Builds the ready-made shapes and does the upkeep of mesh data. Each builder hands Grid a
 * function from (u, v) to a point; Grid appends vertices, uv and triangles, and the builder then
 * adds one normal per vertex in the same order. The builders work out normals from the shape
 * itself, while RecalculateNormals derives them from the triangles of a mesh.
 */
#include "engine/scene3d/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {
namespace {

// A grid of (cols+1) x (rows+1) vertices from a point function over (u, v) in [0,1]^2.
template <class F>
void Grid(Mesh& m, int cols, int rows, F point, bool flip = false) {
    // Indices start after the vertices already present, so Box can append six grids to one mesh.
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            float u = static_cast<float>(c) / static_cast<float>(cols), v = static_cast<float>(r) / static_cast<float>(rows);
            m.vertices.push_back(point(u, v));
            m.uv.push_back({u, v});
        }
    // Vertices lie row by row with cols + 1 in each. With cols = 2, vertex (1, 1) is number 4
    // after base.
    auto idx = [&](int c, int r) { return base + static_cast<uint32_t>(r * (cols + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            uint32_t a = idx(c, r), b = idx(c + 1, r), d = idx(c, r + 1), e = idx(c + 1, r + 1);
            // Unflipped triangles face the side given by v axis x u axis. With u along +X and v
            // along +Y, the order a, e, b runs clockwise for a viewer on -Z and so faces -Z.
            if (flip) m.triangles.insert(m.triangles.end(), {a, b, e, a, e, d});
            else m.triangles.insert(m.triangles.end(), {a, e, b, a, d, e});
        }
}

}  // namespace

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    // Starting from the first vertex, not from the origin, keeps the origin out of the box when
    // the mesh lies away from it.
    Bounds b{vertices[0], vertices[0]};
    for (auto& v : vertices) {
        b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
        b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
    }
    return b;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    // Leftover indices that don't fill a triangle are ignored: 7 indices give two triangles.
    // Triangles with an index out of range are skipped below.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise front faces in a left-handed frame: (b-a) x (c-a) points outwards.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is added at full length, which is twice the triangle's area, so large
        // triangles weigh more in a shared vertex's normal. Normalizing here would lose that.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = n.normalized();
    MarkChanged();
}

// Empty normals, uv or bone weights count as absent and pass; a mesh without triangles passes too.
bool Mesh::IsValid() const {
    if (!normals.empty() && normals.size() != vertices.size()) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    if (!boneWeights.empty() && boneWeights.size() != vertices.size()) return false;
    if (triangles.size() % 3) return false;
    return std::all_of(triangles.begin(), triangles.end(), [&](uint32_t i) { return i < vertices.size(); });
}

std::shared_ptr<Mesh> Mesh::Quad(float w, float h) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    Grid(*m, 1, 1, [&](float u, float v) { return Vector3{(u - 0.5f) * w, (v - 0.5f) * h, 0}; });
    m->normals.assign(m->vertices.size(), Vector3::back());
    return m;
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 s) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    Vector3 h = s * 0.5f;
    // Each face: origin corner, u axis, v axis, normal.
    struct Face { Vector3 o, u, v, n; };
    // For each face, v x u has to point along n, or its triangles would face inwards. For the
    // first one, +Y x +X gives -Z, which is back().
    const Face faces[] = {
        {{-h.x, -h.y, -h.z}, {s.x, 0, 0}, {0, s.y, 0}, Vector3::back()},
        {{h.x, -h.y, h.z}, {-s.x, 0, 0}, {0, s.y, 0}, Vector3::forward()},
        {{-h.x, -h.y, h.z}, {0, 0, -s.z}, {0, s.y, 0}, Vector3::left()},
        {{h.x, -h.y, -h.z}, {0, 0, s.z}, {0, s.y, 0}, Vector3::right()},
        {{-h.x, h.y, -h.z}, {s.x, 0, 0}, {0, 0, s.z}, Vector3::up()},
        {{-h.x, -h.y, h.z}, {s.x, 0, 0}, {0, 0, -s.z}, Vector3::down()},
    };
    for (auto& f : faces) {
        Grid(*m, 1, 1, [&](float u, float v) { return f.o + f.u * u + f.v * v; });
        // A 1 x 1 grid adds four vertices, so four normals keep the arrays level. Faces share no
        // vertices (24 in all), which keeps the edges hard.
        for (int i = 0; i < 4; ++i) m->normals.push_back(f.n);
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int lon, int lat) {
    // The minimums keep the shape solid and also keep Grid from dividing by zero.
    lon = std::max(3, lon);
    lat = std::max(2, lat);
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    Grid(*m, lon, lat, [&](float u, float v) {
        // v runs from the south pole (phi -90 degrees) to the north pole, and u goes once round
        // starting at -Z: u = 0.25 on the equator gives (radius, 0, 0). The first and last columns
        // coincide in space but differ in uv, so a texture can wrap.
        float theta = u * 2 * Mathf::PI, phi = (v - 0.5f) * Mathf::PI;
        return Vector3{std::cos(phi) * std::sin(theta), std::sin(phi), -std::cos(phi) * std::cos(theta)} * radius;
    });
    for (auto& p : m->vertices) m->normals.push_back(p.normalized());
    return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    // A height below the two caps is raised to 2 x radius, which makes half zero and the capsule a
    // sphere.
    height = std::max(height, 2 * radius);
    float half = height * 0.5f - radius;  // centre of each cap
    auto m = std::make_shared<Mesh>();
    m->name = "Capsule";
    // With capRings = 6 there are 13 rows and 14 rings: 0 to 6 form the bottom cap and 7 to 13 the
    // top. Rings 6 and 7 are both equators, at -half and +half, and the row between them is the
    // cylinder wall.
    int rows = capRings * 2 + 1;  // bottom cap, the cylinder, top cap
    Grid(*m, segments, rows, [&](float u, float v) {
        float theta = u * 2 * Mathf::PI;
        // Recovers the ring number from v. Rounding matters, because r / rows * rows can land just
        // under r and truncation would then pick the ring below.
        int r = static_cast<int>(std::lround(v * static_cast<float>(rows)));
        float phi, y;
        if (r <= capRings) {  // bottom hemisphere up to the equator
            phi = -Mathf::PI / 2 + Mathf::PI / 2 * static_cast<float>(r) / static_cast<float>(capRings);
            y = -half;
        } else {
            phi = Mathf::PI / 2 * static_cast<float>(r - capRings - 1) / static_cast<float>(capRings);
            y = half;
        }
        return Vector3{std::cos(phi) * std::sin(theta) * radius, y + std::sin(phi) * radius,
                       -std::cos(phi) * std::cos(theta) * radius};
    });
    for (auto& p : m->vertices) {
        // Normals point away from the centre of the nearer cap. On both equators that is straight
        // sideways, so the wall is shaded as a cylinder.
        Vector3 c{0, p.y > 0 ? half : -half, 0};
        m->normals.push_back((p - c).normalized());
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::SkinPatch(float width, float height, float radius, int cols, int rows) {
    cols = std::max(1, cols);
    rows = std::max(1, rows);
    auto m = std::make_shared<Mesh>();
    m->name = "SkinPatch";
    // A tiny, zero or negative radius counts as flat, which also keeps the division below away
    // from zero.
    bool flat = radius <= 1e-4f;
    Grid(*m, cols, rows, [&](float u, float v) {
        float x = (u - 0.5f) * width, y = (v - 0.5f) * height;
        if (flat) return Vector3{x, y, 0};
        float a = x / radius;  // arc length to angle: the patch keeps its width along the surface
        return Vector3{std::sin(a) * radius, y, radius - std::cos(a) * radius};
    });
    for (auto& p : m->vertices) {
        // The cylinder's axis stands at z = radius, so the normal points from there to the vertex.
        // At the middle of the patch p.z is 0 and the normal is -Z, the same as when flat.
        if (flat) m->normals.push_back(Vector3::back());
        else m->normals.push_back(Vector3{p.x, 0, p.z - radius}.normalized());
    }
    return m;
}

}  // namespace engine

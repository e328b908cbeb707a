#include "engine/render/GpuMeshes.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene3d/Mesh.h"

namespace engine {

namespace {

uint64_t HashIndices(const std::vector<uint32_t>& t) {
    uint64_t h = 1469598103934665603ull ^ t.size();
    for (uint32_t v : t) h = (h ^ v) * 1099511628211ull;
    return h;
}

Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

}  // namespace

GpuMeshes::~GpuMeshes() {
    for (auto& [m, e] : _entries) {
        glDeleteVertexArrays(1, &e.b.vao);
        glDeleteBuffers(1, &e.b.vbo);
        glDeleteBuffers(1, &e.b.ibo);
    }
}

bool GpuMeshes::IsClosedSurface(const Mesh& mesh, int& outward) {
    outward = 1;
    const auto& v = mesh.vertices;
    const auto& t = mesh.triangles;
    if (t.size() < 12) return false;
    // Corners at the same place are one point (boxes and seams repeat vertices for their normals
    // and uvs); the grid is fine against the mesh's size.
    Vector3 lo = v[0], hi = v[0];
    for (const Vector3& p : v) lo = Min(lo, p), hi = Max(hi, p);
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-6f});
    const float cell = extent * 1e-5f;
    std::unordered_map<uint64_t, uint32_t> ids;
    std::vector<uint32_t> weld(v.size());
    ids.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        auto q = [&](float a, float o) { return static_cast<uint64_t>(std::llround((a - o) / cell)) & 0x1FFFFF; };
        const uint64_t key = q(v[i].x, lo.x) | q(v[i].y, lo.y) << 21 | q(v[i].z, lo.z) << 42;
        weld[i] = ids.emplace(key, static_cast<uint32_t>(ids.size())).first->second;
    }
    // Every directed edge must be met once by its reverse: a closed, consistently wound surface.
    std::unordered_map<uint64_t, int> edges;
    edges.reserve(t.size());
    double volume = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const uint32_t a = weld[t[i]], b = weld[t[i + 1]], c = weld[t[i + 2]];
        if (a == b || b == c || a == c) continue;  // degenerate (sphere poles)
        for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
            if (p < q) ++edges[static_cast<uint64_t>(p) << 32 | q];
            else --edges[static_cast<uint64_t>(q) << 32 | p];
        }
        const Vector3 p0 = v[t[i]] - lo, p1 = v[t[i + 1]] - lo, p2 = v[t[i + 2]] - lo;
        volume += Vector3::Dot(p0, Vector3::Cross(p1, p2));
    }
    if (edges.empty()) return false;
    for (const auto& [k, n] : edges)
        if (n != 0) return false;
    if (std::abs(volume) < 1e-12) return false;
    outward = volume > 0 ? 1 : -1;
    return true;
}

const GpuMeshes::Buffers* GpuMeshes::Get(const Mesh& mesh, const std::shared_ptr<Mesh>& owner) {
    if (mesh.vertices.empty() || mesh.triangles.empty()) return nullptr;
    auto found = _entries.find(&mesh);
    if (found != _entries.end()) {
        Entry& e = found->second;
        e.used = true;
        const bool stale = owner ? e.owner.lock() != owner : !e.owned;
        if (e.b.vao && !stale && e.version == mesh.version && e.vertices == mesh.vertices.size()) return &e.b;
    }
    // Checked once per upload rather than every frame: a large mesh's indices are many.
    if (!mesh.IsValid()) return nullptr;
    Entry& e = _entries[&mesh];
    e.used = true;
    if (!e.b.vao) {
        glGenVertexArrays(1, &e.b.vao);
        glGenBuffers(1, &e.b.vbo);
        glGenBuffers(1, &e.b.ibo);
    }
    e.owner = owner;
    e.owned = !owner;
    e.version = mesh.version;
    e.vertices = mesh.vertices.size();
    // One staging buffer for every upload: skinned meshes travel each frame they move.
    std::vector<float>& data = _staging;
    data.resize(mesh.vertices.size() * 8);
    Vector3 lo = mesh.vertices[0], hi = mesh.vertices[0];
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3 p = mesh.vertices[i];
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3{0, 0, -1};
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        float* d = &data[i * 8];
        d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = n.x, d[4] = n.y, d[5] = n.z, d[6] = uv.x, d[7] = uv.y;
        lo = Min(lo, p), hi = Max(hi, p);
    }
    e.b.boundsMin = lo;
    e.b.boundsMax = hi;
    glBindVertexArray(e.b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
    // A skinned mesh baked again keeps its triangles: only its vertices travel.
    const uint64_t hash = HashIndices(mesh.triangles);
    if (hash != e.indexHash || e.b.indexCount != static_cast<int>(mesh.triangles.size())) {
        e.indexHash = hash;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.b.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                     mesh.triangles.data(), GL_DYNAMIC_DRAW);
        e.b.indexCount = static_cast<int>(mesh.triangles.size());
        e.b.closed = IsClosedSurface(mesh, e.b.outward);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    }
    glBindVertexArray(0);
    return &e.b;
}

void GpuMeshes::Collect() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        Entry& e = it->second;
        bool dead = e.owned ? !e.used : e.owner.expired();
        e.used = false;
        if (dead) {
            glDeleteVertexArrays(1, &e.b.vao);
            glDeleteBuffers(1, &e.b.vbo);
            glDeleteBuffers(1, &e.b.ibo);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

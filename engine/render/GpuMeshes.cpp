#include "engine/render/GpuMeshes.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene3d/Mesh.h"

namespace engine {

namespace {

// A well-spread 64-bit mix of two values.
uint64_t Mix(uint64_t a, uint64_t b) {
    uint64_t x = a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    x ^= x >> 30, x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27, x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

template <typename T>
uint64_t HashOf(const std::vector<T>& v) {
    const std::string_view bytes(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
    return Mix(std::hash<std::string_view>{}(bytes), v.size());
}

// An open-addressing table from 64-bit keys (never all ones) to values, sized once for at most
// `capacity` keys: the surface check fills one per vertex and one per edge of large meshes, where
// a node per key costs far more than the check itself.
template <typename V>
class FlatTable {
public:
    explicit FlatTable(size_t capacity) {
        size_t n = 16;
        _shift = 60;
        while (n < capacity * 2) n *= 2, --_shift;
        _keys.assign(n, kEmpty);
        _values.resize(n);
        _mask = n - 1;
    }
    // The value of `key`, made `value` when the key is new.
    V& Emplace(uint64_t key, V value) {
        size_t i = Slot(key);
        if (_keys[i] == kEmpty) _keys[i] = key, _values[i] = value, ++_size;
        return _values[i];
    }
    V& At(uint64_t key) { return Emplace(key, V{}); }
    size_t size() const { return _size; }
    template <typename F>
    bool All(F f) const {
        for (size_t i = 0; i < _keys.size(); ++i)
            if (_keys[i] != kEmpty && !f(_values[i])) return false;
        return true;
    }

private:
    static constexpr uint64_t kEmpty = ~0ull;
    size_t Slot(uint64_t key) const {
        size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> _shift);
        while (_keys[i] != kEmpty && _keys[i] != key) i = (i + 1) & _mask;
        return i;
    }
    std::vector<uint64_t> _keys;
    std::vector<V> _values;
    size_t _mask = 0;
    int _shift = 60;  // the product's top bits pick the slot
    size_t _size = 0;
};

Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
}  // namespace

uint64_t GpuMeshes::Hashes::indexBuffer() const { return Mix(indices, coarse); }
uint64_t GpuMeshes::Hashes::shape() const { return Mix(Mix(positions, indices), normals); }
uint64_t GpuMeshes::Hashes::content() const { return Mix(Mix(positions, attributes), indexBuffer()); }

GpuMeshes::Hashes GpuMeshes::HashMesh(const Mesh& mesh) {
    const uint64_t normals = HashOf(mesh.normals);
    return {HashOf(mesh.vertices), Mix(normals, HashOf(mesh.uv)), HashOf(mesh.triangles), normals, HashOf(mesh.coarseTriangles)};
}

void GpuMeshes::Free(Buffers& b) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
    glDeleteBuffers(1, &b.ibo);
    b.vao = b.vbo = b.ibo = 0;
}

GpuMeshes::~GpuMeshes() {
    for (auto& [m, e] : _entries) Free(e.b);
    for (auto& [k, r] : _retired) Free(r.b);
}

namespace {

// The welded edge count of a mesh: corners at the same place are one point (boxes and seams
// repeat vertices for their normals and uvs); the grid is fine against the mesh's size.
struct EdgeCount {
    size_t edges = 0, open = 0;  // distinct edges; edges not met once by their reverse
    double volume = 0;           // six times the signed volume (meaningful when closed)
    double openLength = 0;       // the summed length of the open edges
    double area = 0;
    std::vector<uint32_t> weld;  // each vertex's welded point
};

EdgeCount CountEdges(const Mesh& mesh) {
    EdgeCount out;
    const auto& v = mesh.vertices;
    const auto& t = mesh.triangles;
    Vector3 lo = v[0], hi = v[0];
    for (const Vector3& p : v) lo = Min(lo, p), hi = Max(hi, p);
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-6f});
    const float cell = extent * 1e-5f;
    FlatTable<uint32_t> ids(v.size());
    std::vector<uint32_t>& weld = out.weld;
    weld.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        auto q = [&](float a, float o) { return static_cast<uint64_t>(std::llround((a - o) / cell)) & 0x1FFFFF; };
        const uint64_t key = q(v[i].x, lo.x) | q(v[i].y, lo.y) << 21 | q(v[i].z, lo.z) << 42;
        weld[i] = ids.Emplace(key, static_cast<uint32_t>(ids.size()));
    }
    // Every directed edge met once by its reverse: a closed, consistently wound surface.
    FlatTable<int> edges(t.size());
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const uint32_t a = weld[t[i]], b = weld[t[i + 1]], c = weld[t[i + 2]];
        if (a == b || b == c || a == c) continue;  // degenerate (sphere poles)
        for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
            if (p < q) ++edges.At(static_cast<uint64_t>(p) << 32 | q);
            else --edges.At(static_cast<uint64_t>(q) << 32 | p);
        }
        const Vector3 p0 = v[t[i]] - lo, p1 = v[t[i + 1]] - lo, p2 = v[t[i + 2]] - lo;
        out.volume += Vector3::Dot(p0, Vector3::Cross(p1, p2));
    }
    out.edges = edges.size();
    edges.All([&](int n) {
        out.open += n != 0;
        return true;
    });
    if (out.open == 0) return out;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const uint32_t w[3] = {weld[t[i]], weld[t[i + 1]], weld[t[i + 2]]};
        if (w[0] == w[1] || w[1] == w[2] || w[0] == w[2]) continue;
        out.area += 0.5 * Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).magnitude();
        for (int k = 0; k < 3; ++k) {
            const uint32_t p = w[k], q = w[(k + 1) % 3];
            if (edges.At(p < q ? static_cast<uint64_t>(p) << 32 | q : static_cast<uint64_t>(q) << 32 | p) != 0)
                out.openLength += (v[t[i + (k + 1) % 3]] - v[t[i + k]]).magnitude();
        }
    }
    return out;
}

}  // namespace

namespace {

// Both checks read one count of the mesh's edges; a mesh that is not closed is asked next whether
// it is a one-sided shell, from the same count.
bool ClosedFrom(const Mesh& mesh, const EdgeCount* e, int& outward) {
    outward = 1;
    if (mesh.triangles.size() < 12 || mesh.vertices.empty() || !e) return false;
    if (e->edges == 0 || e->open != 0) return false;
    if (std::abs(e->volume) < 1e-12) return false;
    outward = e->volume > 0 ? 1 : -1;
    return true;
}

bool ShellFrom(const Mesh& mesh, const EdgeCount* e, int& outward) {
    outward = 1;
    const auto& v = mesh.vertices;
    const auto& n = mesh.normals;
    const auto& t = mesh.triangles;
    if (t.size() < 12 || v.empty() || n.size() != v.size() || !e) return false;
    // Small openings: their length against the size of the surface, the same whatever its scale
    // and fineness (a bowl or a sheet has far longer rims than a head open at the neck).
    if (e->edges == 0 || e->open == 0 || !(e->openLength <= GpuMeshes::kMaxOpening * std::sqrt(e->area))) return false;
    size_t along = 0, against = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const uint32_t wa = e->weld[t[i]], wb = e->weld[t[i + 1]], wc = e->weld[t[i + 2]];
        if (wa == wb || wb == wc || wa == wc) continue;  // degenerate (sphere poles): no facing
        const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        const Vector3 normal = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        const float d = Vector3::Dot(face, normal);
        if (d > 0) ++along;
        else if (d < 0) ++against;
    }
    // A few triangles squeezed the other way (a crease between fingers) lie in folds where
    // the surface round them hides them.
    const size_t most = std::max(along, against), fewest = std::min(along, against);
    if (most == 0 || fewest * GpuMeshes::kMaxFoldedShare > most + fewest) return false;
    outward = along > against ? 1 : -1;
    return true;
}

// The edge count when the mesh is large enough for either check.
std::optional<EdgeCount> CountIfChecked(const Mesh& mesh) {
    if (mesh.triangles.size() < 12 || mesh.vertices.empty()) return std::nullopt;
    return CountEdges(mesh);
}

}  // namespace

bool GpuMeshes::IsClosedSurface(const Mesh& mesh, int& outward) {
    const auto e = CountIfChecked(mesh);
    return ClosedFrom(mesh, e ? &*e : nullptr, outward);
}

bool GpuMeshes::IsOneSidedShell(const Mesh& mesh, int& outward) {
    const auto e = CountIfChecked(mesh);
    return ShellFrom(mesh, e ? &*e : nullptr, outward);
}

GpuMeshes::Shape GpuMeshes::ShapeOf(const Mesh& mesh, uint64_t key) {
    if (auto it = _shapes.find(key); it != _shapes.end()) return it->second;
    if (_shapes.size() >= kMaxShapes) _shapes.clear();
    Shape s;
    const auto e = CountIfChecked(mesh);
    const EdgeCount* count = e ? &*e : nullptr;
    s.closed = ClosedFrom(mesh, count, s.outward) || ShellFrom(mesh, count, s.outward);
    ++_surfaceChecks;
    return _shapes.emplace(key, s).first->second;
}

void GpuMeshes::Upload(const Mesh& mesh, Entry& e, const Hashes& h, const Mesh* surfaceOf) {
    if (!e.b.vao) {
        glGenVertexArrays(1, &e.b.vao);
        glGenBuffers(1, &e.b.vbo);
        glGenBuffers(1, &e.b.ibo);
    }
    e.version = mesh.version;
    e.vertices = mesh.vertices.size();
    e.content = h.content();
    ++_uploads;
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
    if (h.indexBuffer() != e.indexHash || e.b.indexCount != static_cast<int>(mesh.triangles.size())) {
        e.indexHash = h.indexBuffer();
        // The coarser triangles follow the full ones in one buffer, when they name this mesh's vertices.
        const auto& coarse = mesh.coarseTriangles;
        const bool coarseOk = !coarse.empty() && coarse.size() % 3 == 0 && std::isfinite(mesh.coarseError) &&
                              std::all_of(coarse.begin(), coarse.end(), [&](uint32_t i) { return i < mesh.vertices.size(); });
        const size_t full = mesh.triangles.size(), total = full + (coarseOk ? coarse.size() : 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.b.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(uint32_t)), nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(full * sizeof(uint32_t)), mesh.triangles.data());
        if (coarseOk)
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(full * sizeof(uint32_t)),
                            static_cast<GLsizeiptr>(coarse.size() * sizeof(uint32_t)), coarse.data());
        e.b.indexCount = static_cast<int>(full);
        e.b.coarseCount = coarseOk ? static_cast<int>(coarse.size()) : 0;
        e.b.coarseError = coarseOk ? std::max(0.0f, mesh.coarseError) : 0.0f;
        // A stand-in surface must be this mesh in another pose: the same vertices and triangles.
        const bool standsIn = surfaceOf && surfaceOf->vertices.size() == mesh.vertices.size() &&
                              surfaceOf->normals.size() == mesh.normals.size() && surfaceOf->triangles == mesh.triangles;
        const Shape s = standsIn ? ShapeOf(*surfaceOf, HashMesh(*surfaceOf).shape()) : ShapeOf(mesh, h.shape());
        e.b.closed = s.closed;
        e.b.outward = s.outward;
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    }
    glBindVertexArray(0);
}

const GpuMeshes::Buffers* GpuMeshes::Get(const Mesh& mesh, const std::shared_ptr<Mesh>& owner, const Mesh* surfaceOf) {
    if (mesh.vertices.empty() || mesh.triangles.empty()) return nullptr;
    if (auto found = _entries.find(&mesh); found != _entries.end()) {
        Entry& e = found->second;
        e.used = true;
        const bool stale = owner ? e.owner.lock() != owner : !e.owned;
        if (!stale) {
            if (e.b.vao && e.version == mesh.version && e.vertices == mesh.vertices.size()) return &e.b;
            // The same mesh changed (a skinned mesh baked again): its buffers are sent again.
            // Checked once per upload rather than every frame: a large mesh's indices are many.
            if (!mesh.IsValid()) return nullptr;
            Upload(mesh, e, HashMesh(mesh), surfaceOf);
            return &e.b;
        }
        // Another mesh at a dead one's address: the old copy is kept by its content.
        if (e.content && e.b.vao) _retired.emplace(e.content, Retired{e.b, e.indexHash, e.vertices, 0});
        else Free(e.b);
        _entries.erase(found);
    }
    if (!mesh.IsValid()) return nullptr;
    const Hashes h = HashMesh(mesh);
    Entry& e = _entries[&mesh];
    e.owner = owner;
    e.owned = !owner;
    e.used = true;
    // A dead mesh of the same content left buffers that hold exactly this one.
    auto [first, last] = _retired.equal_range(h.content());
    for (auto it = first; it != last; ++it) {
        Retired& r = it->second;
        if (r.vertices != mesh.vertices.size() || r.b.indexCount != static_cast<int>(mesh.triangles.size())) continue;
        e.b = r.b;
        e.indexHash = r.indexHash;
        e.vertices = r.vertices;
        e.version = mesh.version;
        e.content = h.content();
        _retired.erase(it);
        ++_reuses;
        return &e.b;
    }
    Upload(mesh, e, h, surfaceOf);
    return &e.b;
}

void GpuMeshes::Collect() {
    for (auto it = _retired.begin(); it != _retired.end();) {
        if (++it->second.age > kKeepCollections) {
            Free(it->second.b);
            it = _retired.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _entries.begin(); it != _entries.end();) {
        Entry& e = it->second;
        bool dead = e.owned ? !e.used : e.owner.expired();
        e.used = false;
        if (dead) {
            if (e.content && e.b.vao) _retired.emplace(e.content, Retired{e.b, e.indexHash, e.vertices, 0});
            else Free(e.b);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

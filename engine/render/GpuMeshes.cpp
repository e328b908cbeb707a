#include "engine/render/GpuMeshes.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/scene3d/Mesh.h"

namespace engine {

GpuMeshes::~GpuMeshes() {
    for (auto& [m, e] : _entries) {
        glDeleteVertexArrays(1, &e.b.vao);
        glDeleteBuffers(1, &e.b.vbo);
        glDeleteBuffers(1, &e.b.ibo);
    }
}

const GpuMeshes::Buffers* GpuMeshes::Get(const Mesh& mesh, const std::shared_ptr<Mesh>& owner) {
    if (mesh.vertices.empty() || mesh.triangles.empty() || !mesh.IsValid()) return nullptr;
    Entry& e = _entries[&mesh];
    e.used = true;
    bool stale = owner ? e.owner.lock() != owner : !e.owned;
    if (e.b.vao && !stale && e.version == mesh.version && e.vertices == mesh.vertices.size()) return &e.b;
    if (!e.b.vao) {
        glGenVertexArrays(1, &e.b.vao);
        glGenBuffers(1, &e.b.vbo);
        glGenBuffers(1, &e.b.ibo);
    }
    e.owner = owner;
    e.owned = !owner;
    e.version = mesh.version;
    e.vertices = mesh.vertices.size();
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 8);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector3 p = mesh.vertices[i];
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3{0, 0, -1};
        Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindVertexArray(e.b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_DYNAMIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    e.b.indexCount = static_cast<int>(mesh.triangles.size());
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

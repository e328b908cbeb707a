/*
 * Queues quads as plain triangles in a CPU vector and sends them to one vertex buffer when the
 * texture or program changes or the caller asks. Begin sets program and matrix, Quad appends,
 * Flush draws; a run must end with Flush, or its last quads stay queued. Quads are drawn in the
 * order given, so blended layers come out as submitted.
 */
#include "engine/render/QuadBatch.h"

#include <epoxy/gl.h>

#include "engine/render/GpuProgram.h"

namespace engine {

QuadBatch::QuadBatch() {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    // Offsets follow Vertex: position in floats 0 to 2, uv in 3 and 4, colour in 5 to 8.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    _vertices.reserve(6 * 1024);
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

void QuadBatch::Begin(const GpuProgram* program, const Matrix4x4& vp) {
    // Queued quads belong to the old program and matrix, so they go out before either changes.
    Flush();
    _program = program;
    _vp = vp;
}

void QuadBatch::Quad(unsigned texture, const Vector3 c[4], const float uv[8], Color col) {
    if (texture != _texture) {
        Flush();
        _texture = texture;
    }
    auto v = [&](int i) { return Vertex{c[i].x, c[i].y, c[i].z, uv[i * 2], uv[i * 2 + 1], col.r, col.g, col.b, col.a}; };
    // Triangles 0-1-2 and 0-2-3 share a diagonal; without an index buffer a quad takes six
    // vertices.
    _vertices.insert(_vertices.end(), {v(0), v(1), v(2), v(0), v(2), v(3)});
}

void QuadBatch::Quad(unsigned texture, const Vector3 c[4], const float uv[8], const Color col[4]) {
    if (texture != _texture) {
        Flush();
        _texture = texture;
    }
    auto v = [&](int i) {
        return Vertex{c[i].x, c[i].y, c[i].z, uv[i * 2], uv[i * 2 + 1], col[i].r, col[i].g, col[i].b, col[i].a};
    };
    _vertices.insert(_vertices.end(), {v(0), v(1), v(2), v(0), v(2), v(3)});
}

void QuadBatch::Flush() {
    // With no usable program the queue is dropped, so it cannot grow without end.
    if (_vertices.empty() || !_program || !_program->valid()) {
        _vertices.clear();
        return;
    }
    glUseProgram(_program->id());
    glUniformMatrix4fv(_program->Uniform("uViewProjection"), 1, GL_FALSE, _vp.m.data());
    glUniform1i(_program->Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
    ++_drawCalls;
    _vertices.clear();
}

}  // namespace engine

#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"

namespace engine {

class GpuProgram;

// Collects textured, coloured quads and draws them in as few calls as the texture changes
// allow. Used for sprites, particles and the interface.
class QuadBatch {
public:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void Begin(const GpuProgram* program, const Matrix4x4& viewProjection);
    // Corners in order bottom-left, bottom-right, top-right, top-left; uv likewise.
    void Quad(unsigned texture, const Vector3 corners[4], const float uv[8], Color color);
    void Quad(unsigned texture, const Vector3 corners[4], const float uv[8], const Color colors[4]);
    void Flush();
    int drawCalls() const { return _drawCalls; }
    void ResetStats() { _drawCalls = 0; }

private:
    const GpuProgram* _program = nullptr;
    Matrix4x4 _vp;
    unsigned _texture = 0;
    std::vector<Vertex> _vertices;
    unsigned _vao = 0, _vbo = 0;
    int _drawCalls = 0;
};

}  // namespace engine

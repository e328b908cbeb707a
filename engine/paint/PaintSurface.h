#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Transform;

// Where a world position falls on a surface.
struct SurfacePoint {
    Vector2 uv;          // u to the right, v up (0..1 on the surface; outside it beyond the edges)
    float distance = 0;  // from the surface, world units
    Vector2 worldPerUV;  // world units spanned by the whole u and v range there
};

// The shape a paintable texture is laid on, placed by its object's transform, so a brush's world
// position can be turned into texture coordinates.
// Plane: centred on the object in its local X-Z plane (normal +Y); u runs along +X, v along +Z.
// Cylinder: a section of a cylinder around the local Z axis (a curved skin patch); u runs with the
// angle (measured around Z from +Y toward +X) from angleMin to angleMax, v along +Z.
class PaintSurface : public Component {
public:
    enum class Shape { Plane, Cylinder };

    PaintSurface() = default;
    PaintSurface(const PaintSurface&) = default;

    Shape shape() const { return _shape; }
    Vector2 size() const { return _size; }        // plane: extent along local X and Z
    float radius() const { return _radius; }      // cylinder
    float angleMin() const { return _angleMin; }  // cylinder, degrees
    float angleMax() const { return _angleMax; }
    float length() const { return _length; }      // cylinder: extent along local Z, centred

    void SetPlane(Vector2 planeSize) {
        _shape = Shape::Plane;
        _size = planeSize;
        Changed();
    }
    void SetCylinder(float r, float fromDeg, float toDeg, float len) {
        _shape = Shape::Cylinder;
        _radius = r;
        _angleMin = fromDeg;
        _angleMax = toDeg;
        _length = len;
        Changed();
    }

    // Taken anew, from one clock for every surface, whenever the shape's settings change: what
    // was derived from a surface holds while its version does.
    uint64_t settingsVersion() const { return _settingsVersion; }

    // Maps a world position; false for a degenerate surface or a position it cannot map
    // (on the cylinder's axis).
    bool Map(Vector3 worldPosition, SurfacePoint& out) const;
    // The world position of a texture coordinate on the surface.
    Vector3 PointAt(Vector2 uv) const;

private:
    static inline uint64_t s_settingsClock = 0;  // main thread, as the hierarchy
    void Changed() { _settingsVersion = ++s_settingsClock; }
    Shape _shape = Shape::Plane;
    Vector2 _size{1, 1};
    float _radius = 0.5f;
    float _angleMin = -90.0f;
    float _angleMax = 90.0f;
    float _length = 1.0f;
    uint64_t _settingsVersion = ++s_settingsClock;
    // The placement last mapped through (its inverse and scale): brushes map every frame and
    // the skin rarely moves, so they are taken again only when the transform's stamp changes.
    mutable const Transform* _mappedTransform = nullptr;
    mutable uint64_t _mappedStamp = 0;
    mutable Matrix4x4 _worldToLocal;
    mutable Vector3 _scale;
};

}  // namespace engine

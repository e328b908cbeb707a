/*
 * Converts between world positions and texture coordinates by way of the object's local space,
 * where the plane or cylinder is measured. Map goes inward through an inverse matrix kept between
 * calls, and PointAt goes back out through the transform itself.
 */
#include "engine/paint/PaintSurface.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine {

bool PaintSurface::Map(Vector3 worldPosition, SurfacePoint& out) const {
    const Transform* t = transform();
    if (!t) return false;
    const uint64_t stamp = t->worldStamp();
    // The pointer is compared too, because a copied surface starts with the original's kept
    // placement.
    if (t != _mappedTransform || stamp != _mappedStamp) {
        _mappedTransform = t;
        _mappedStamp = stamp;
        _worldToLocal = t->worldToLocalMatrix();
        const Vector3 ls = t->lossyScale();
        _scale = {std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)};
    }
    const Vector3 s = _scale;
    Vector3 p = _worldToLocal.MultiplyPoint3x4(worldPosition);
    if (_shape == Shape::Plane) {
        if (!(_size.x > 0 && _size.y > 0) || s.x <= 0 || s.z <= 0) return false;
        out.uv = {p.x / _size.x + 0.5f, p.z / _size.y + 0.5f};
        out.distance = std::fabs(p.y) * s.y;
        out.worldPerUV = {_size.x * s.x, _size.y * s.z};
        return true;
    }
    // The span keeps its sign: with angleMin above angleMax, u runs the other way.
    float span = (_angleMax - _angleMin) * Mathf::Deg2Rad;
    if (!(_radius > 0 && _length > 0) || std::fabs(span) < 1e-6f) return false;
    float rho = std::sqrt(p.x * p.x + p.y * p.y);
    if (rho < 1e-9f) return false;
    float theta = std::atan2(p.x, p.y);  // 0 at +Y, positive toward +X
    // For a section from 90 to 270 degrees the middle is 180: an angle of -170 becomes 190, giving
    // u = 100 / 180, about 0.56.
    float mid = (_angleMin + _angleMax) * 0.5f * Mathf::Deg2Rad;
    // Keep the angle on the side of the section (wrap to within half a turn of its middle).
    while (theta - mid > Mathf::PI) theta -= 2 * Mathf::PI;
    while (theta - mid < -Mathf::PI) theta += 2 * Mathf::PI;
    // Uneven x and y scales are averaged, so distances are then approximate.
    float radial = 0.5f * (s.x + s.y);
    out.uv = {(theta - _angleMin * Mathf::Deg2Rad) / span, p.z / _length + 0.5f};
    out.distance = std::fabs(rho - _radius) * radial;
    out.worldPerUV = {std::fabs(span) * _radius * radial, _length * s.z};
    return true;
}

Vector3 PaintSurface::PointAt(Vector2 uv) const {
    Vector3 local;
    if (_shape == Shape::Plane) {
        local = {(uv.x - 0.5f) * _size.x, 0, (uv.y - 0.5f) * _size.y};
    } else {
        float theta = (_angleMin + (_angleMax - _angleMin) * uv.x) * Mathf::Deg2Rad;
        local = {_radius * std::sin(theta), _radius * std::cos(theta), (uv.y - 0.5f) * _length};
    }
    // Without a transform the local point is returned, whereas Map fails.
    return transform() ? transform()->TransformPoint(local) : local;
}

}  // namespace engine

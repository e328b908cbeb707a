#include "engine/paint/PaintSurface.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine {

bool PaintSurface::Map(Vector3 worldPosition, SurfacePoint& out) const {
    const Transform* t = transform();
    if (!t) return false;
    const uint64_t stamp = t->worldStamp();
    if (t != _mappedTransform || stamp != _mappedStamp) {
        _mappedTransform = t;
        _mappedStamp = stamp;
        _worldToLocal = t->worldToLocalMatrix();
        const Vector3 ls = t->lossyScale();
        _scale = {std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)};
    }
    const Vector3 s = _scale;
    Vector3 p = _worldToLocal.MultiplyPoint3x4(worldPosition);
    if (shape == Shape::Plane) {
        if (!(size.x > 0 && size.y > 0) || s.x <= 0 || s.z <= 0) return false;
        out.uv = {p.x / size.x + 0.5f, p.z / size.y + 0.5f};
        out.distance = std::fabs(p.y) * s.y;
        out.worldPerUV = {size.x * s.x, size.y * s.z};
        return true;
    }
    float span = (angleMax - angleMin) * Mathf::Deg2Rad;
    if (!(radius > 0 && length > 0) || std::fabs(span) < 1e-6f) return false;
    float rho = std::sqrt(p.x * p.x + p.y * p.y);
    if (rho < 1e-9f) return false;
    float theta = std::atan2(p.x, p.y);  // 0 at +Y, positive toward +X
    float mid = (angleMin + angleMax) * 0.5f * Mathf::Deg2Rad;
    // Keep the angle on the side of the section (wrap to within half a turn of its middle).
    while (theta - mid > Mathf::PI) theta -= 2 * Mathf::PI;
    while (theta - mid < -Mathf::PI) theta += 2 * Mathf::PI;
    float radial = 0.5f * (s.x + s.y);
    out.uv = {(theta - angleMin * Mathf::Deg2Rad) / span, p.z / length + 0.5f};
    out.distance = std::fabs(rho - radius) * radial;
    out.worldPerUV = {std::fabs(span) * radius * radial, length * s.z};
    return true;
}

Vector3 PaintSurface::PointAt(Vector2 uv) const {
    Vector3 local;
    if (shape == Shape::Plane) {
        local = {(uv.x - 0.5f) * size.x, 0, (uv.y - 0.5f) * size.y};
    } else {
        float theta = (angleMin + (angleMax - angleMin) * uv.x) * Mathf::Deg2Rad;
        local = {radius * std::sin(theta), radius * std::cos(theta), (uv.y - 0.5f) * length};
    }
    return transform() ? transform()->TransformPoint(local) : local;
}

}  // namespace engine

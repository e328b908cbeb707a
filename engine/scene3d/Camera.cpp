/*
 * Converts points between world, viewport and screen space for a perspective camera, and tracks
 * the enabled cameras of the current engine context. World to screen goes through the viewport
 * step, and ScreenToWorldPoint undoes the same scaling, so both must use the same tangent and
 * aspect factors. OnEnable and OnDisable maintain the list, which main and allCameras filter again
 * by active state.
 */
#include "engine/scene3d/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

struct CameraList {
    std::vector<Ref<Camera>> enabled;
};

// Null references are dropped on each access, so callers can dereference every entry they loop
// over.
std::vector<Ref<Camera>>& Enabled() {
    CameraList& list = EngineContext::Current().Get<CameraList>();
    std::erase_if(list.enabled, [](const Ref<Camera>& c) { return !c; });
    return list.enabled;
}

}  // namespace

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Our cameras look along +Z; GL views look along -Z, so flip Z after the inverse placement.
    Matrix4x4 inv = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
    // The left factor acts last: a point 5 units ahead has z 5 after the inverse and -5 in view
    // space.
    return Matrix4x4::Scale({1, 1, -1}) * inv;
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
    float z = local.z;
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Points behind the camera project mirrored, as the usual engines do; z tells them apart.
    float d = std::fabs(z) < 1e-6f ? 1e-6f : z;
    // At a 90 degree field of view t is 1, so local y 5 at depth 10 gives ny 0.5 and viewport y
    // 0.75.
    float nx = local.x / (d * t * aspect());
    float ny = local.y / (d * t);
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float nx = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
    float ny = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
    // Depth scales x and y too, so a screen z of 0 gives the camera's position for every pixel.
    Vector3 local{nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
    return transform()->position() + transform()->rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // The depth must be above zero, or the point would coincide with the origin and leave no
    // direction to normalize.
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    Vector3 origin = transform()->position();
    Vector3 dir = (nearPoint - origin).normalized();
    return {origin + dir * nearClipPlane, dir};
}

Camera* Camera::main() {
    for (auto& c : Enabled())
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c.get();
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (auto& c : Enabled())
        if (c->isActiveAndEnabled()) out.push_back(c.get());
    return out;
}

void Camera::OnEnable() {
    auto& list = Enabled();
    // Enabling twice keeps a single entry in its old place, and that order decides which tagged
    // camera main finds first.
    if (std::find(list.begin(), list.end(), Ref<Camera>(this)) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    auto& list = Enabled();
    std::erase_if(list, [this](const Ref<Camera>& c) { return c.get() == this; });
}

}  // namespace engine

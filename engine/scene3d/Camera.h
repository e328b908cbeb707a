#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// A half line from `origin` along `direction` (unit length).
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// A perspective camera looking along its transform's +Z. Screen coordinates are pixels of
// engine::Screen with y upward; the z of a screen point is the distance along the view axis.
class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;  // cameras draw in increasing depth
    int cullingMask = ~0;

    // Width over height of the screen the camera draws on.
    float aspect() const;
    Matrix4x4 worldToCameraMatrix() const;  // view matrix, camera looking down -Z as GL expects
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;  // 0..1 over the screen
    Ray ScreenPointToRay(Vector2 screen) const;

    // The enabled camera tagged "MainCamera" (the first enabled one), or null.
    static Camera* main();
    // Every enabled, active camera, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/Camera.h"

namespace ZelkoTools {

// Keeps its object facing the same way as the main camera.
class FaceToCamera : public engine::Component {
public:
    FaceToCamera() = default;
    FaceToCamera(const FaceToCamera&) = default;
    engine::Ref<engine::Camera> FaceToMe;
    void OnEnable() override { FaceToMe = engine::Camera::main(); }
    void LateUpdate() override {
        engine::Camera* cam = FaceToMe.get();
        if (!cam) return;
        engine::Transform* t = transform();
        t->LookAt(t->position() + cam->transform()->forward(), cam->transform()->up());
    }
};

}  // namespace ZelkoTools

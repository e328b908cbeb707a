#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/VirtualCamera.h"

namespace engine {

class Camera;

enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;  // seconds
    // The blend weight (0..1) after `t` of `time` seconds.
    float Weight(float t) const;
};

// A blend for one pair of cameras, by object name; "*" matches any camera.
struct CameraBlendOverride {
    std::string from;
    std::string to;
    CameraBlendDefinition blend;
};

// Sits on the real camera and shows the live virtual camera through it: the enabled one with the
// highest priority (the most recently enabled on a tie). When the live camera changes it blends
// from what was shown to the new shot over the blend for that pair. Brains run in the Cameras
// phase of every frame, after LateUpdate.
class CameraBrain : public Component {
public:
    CameraBrain() = default;
    CameraBrain(const CameraBrain&) = default;

    CameraBlendDefinition defaultBlend;
    std::vector<CameraBlendOverride> customBlends;
    bool ignoreTimeScale = false;

    VirtualCamera* liveCamera() const { return _live.get(); }
    bool isBlending() const { return _blending; }
    // Weight of the live camera within the running blend (1 when not blending).
    float blendWeight() const;
    const CameraState& output() const { return _output; }

    // The blend used from one camera to another (null from: the first camera, a cut).
    CameraBlendDefinition BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;

    // One brain step by `deltaTime` seconds; the frame hook calls it with the frame's time.
    void ManualUpdate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    ~CameraBrain() override;

    // Every enabled brain steps once (the Cameras-phase hook).
    static void UpdateAll();

private:
    void Apply();
    Ref<VirtualCamera> _live;
    Ref<VirtualCamera> _from;  // camera blended from; empty: from the frozen `_fromState`
    CameraState _fromState;
    CameraState _output;
    CameraBlendDefinition _blend;
    float _blendElapsed = 0;
    bool _blending = false;
    bool _hasOutput = false;
};

}  // namespace engine

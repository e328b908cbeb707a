#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class Transform;

// Where a camera is and how it sees: what a virtual camera asks of the real one.
struct CameraState {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
};

struct LensSettings {
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    float dutch = 0;  // roll in degrees
};

// A camera shot the camera brain can show: its own placement (or a follow target plus an
// offset, aimed at a look-at target), a lens, and the optional recomposition and noise stages on
// the same object. It takes part while enabled and active; the brain shows the one with the
// highest priority, the most recently enabled on a tie.
class VirtualCamera : public Component {
public:
    VirtualCamera() = default;
    VirtualCamera(const VirtualCamera& o);
    ~VirtualCamera() override;

    int priority = 10;
    LensSettings lens;
    Ref<Transform> follow;
    Vector3 followOffset;  // world offset from the follow target
    Ref<Transform> lookAt;

    // The shot at a time in seconds (the noise stage depends on it).
    CameraState State(double time) const;
    // The shot before recomposition and noise.
    CameraState RawState() const;

    // Enabled cameras keep the order they came in; this makes this one the most recent.
    void MoveToTopOfPrioritySubqueue();
    uint64_t activationSequence() const { return _sequence; }

    // The enabled virtual cameras (in no particular order), and the one that wins.
    static const std::vector<VirtualCamera*>& Enabled();
    static VirtualCamera* HighestPriority();

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _sequence = 0;
};

}  // namespace engine

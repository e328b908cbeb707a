/*
 * Declares the settings and per-flight state of a single resource icon. The public fields tune the
 * motion, while the private ones are filled by SetDistort, which has to be called once the icon is
 * placed, since the burst starts from its current position and scale.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace ZelkoTools {

// One flying resource icon: bursts out from where it was placed, swells, flies along a curve
// into its destination counter (which pulses) and removes itself.
class UIResVFXAsync : public engine::Component {
public:
    static constexpr float kBurstDuration = 0.35f;
    static constexpr float kSwellFactor = 1.5f;

    UIResVFXAsync() = default;
    // Copies the settings only: index, destination, bunch and callback keep their defaults, so a
    // copy does not inherit a flight.
    UIResVFXAsync(const UIResVFXAsync& o)
        : engine::Component(o), DistortRange(o.DistortRange), EndScale(o.EndScale), SmallDelay(o.SmallDelay),
          DistortDuration(o.DistortDuration), PathDuration(o.PathDuration), MiddlePointOffset(o.MiddlePointOffset),
          AudioSound(o.AudioSound) {}

    engine::Vector3 DistortRange{180, 150, 0};
    float EndScale = 0.3f;
    float SmallDelay = 0.08f;
    float DistortDuration = 0.35f;
    float PathDuration = 0.6f;
    engine::Vector3 MiddlePointOffset{-1, 2, 0};
    std::string AudioSound;

    void SetDistort(int a_index, engine::Transform* a_dest, engine::GameObject* a_bunchGO,
                    std::function<void()> a_onCompleteAction);

    int Index() const { return m_index; }

private:
    void Fly();
    void Land();

    int m_index = 0;
    engine::Ref<engine::Transform> m_dest;
    // Null for an icon that leaves the bunch alone; when set, landing destroys this object too.
    engine::Ref<engine::GameObject> m_bunchGO;
    std::function<void()> m_onCompleteAction;
};

}  // namespace ZelkoTools

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace ZelkoTools {

// A minimal 2D circle collider. Every enabled circle on an active object takes part in one
// overlap pass per frame, after Update (x and y of world positions; the radius scales with the
// object's larger x/y scale). A trigger circle tells the listeners on its own object about each
// collider that begins to overlap it.
class CircleTrigger2D : public engine::Component {
public:
    // Implemented by components that want to hear about colliders entering a trigger.
    struct Listener {
        virtual ~Listener() = default;
        virtual void OnTriggerEnter2D(CircleTrigger2D* a_other) = 0;
    };

    float radius = 0.5f;
    engine::Vector2 offset;
    bool isTrigger = false;

    CircleTrigger2D() = default;
    CircleTrigger2D(const CircleTrigger2D& other);

    engine::Vector2 WorldCenter() const;
    float WorldRadius() const;
    bool Overlaps(const CircleTrigger2D& other) const;

    void OnEnable() override;
    void OnDisable() override;

    // One overlap pass over every enabled circle.
    static void Step();

private:
    std::vector<engine::Ref<CircleTrigger2D>> m_touching;  // overlapping this trigger last pass
};

}  // namespace ZelkoTools

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/library/meta/AttributeModifier.h"
#include "game/library/meta/CircleTrigger2D.h"

namespace ZelkoTools {

// A circle trigger that applies its modifiers to the attribute set of every collider entering it.
class ApplyAttributeMFsOnTrigger2D : public engine::Component, public CircleTrigger2D::Listener {
public:
    engine::Ref<CircleTrigger2D> MyCollider;
    std::vector<AttributeModifier> m_mfs;

    void Awake() override;
    // The object's local scale becomes (radius, radius, radius).
    void Init(float a_radius, const std::vector<AttributeModifier>& a_mfs);
    void Init(float a_radius, const AttributeModifier& a_mf) { Init(a_radius, std::vector<AttributeModifier>{a_mf}); }

    void OnTriggerEnter2D(CircleTrigger2D* a_other) override;
};

}  // namespace ZelkoTools

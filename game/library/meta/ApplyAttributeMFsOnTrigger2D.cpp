#include "game/library/meta/ApplyAttributeMFsOnTrigger2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/library/meta/AttributeSet.h"

namespace ZelkoTools {

void ApplyAttributeMFsOnTrigger2D::Awake() {
    // The trigger's own circle: unit radius, so the object's scale is the trigger radius.
    CircleTrigger2D* c = GetComponent<CircleTrigger2D>();
    if (!c) {
        c = gameObject()->AddComponent<CircleTrigger2D>();
        c->radius = 1.0f;
    }
    c->isTrigger = true;
    MyCollider = c;
}

void ApplyAttributeMFsOnTrigger2D::Init(float a_radius, const std::vector<AttributeModifier>& a_mfs) {
    transform()->SetLocalScale({a_radius, a_radius, a_radius});
    m_mfs = a_mfs;
}

void ApplyAttributeMFsOnTrigger2D::OnTriggerEnter2D(CircleTrigger2D* a_other) {
    if (m_mfs.empty() || !a_other) return;
    engine::Ref<AttributeSet> set = a_other->GetComponent<AttributeSet>();
    for (const auto& mf : m_mfs) {
        if (!set) return;  // a listener of the set may have destroyed it
        set->ApplyAttributeModifier(mf);
    }
}

}  // namespace ZelkoTools

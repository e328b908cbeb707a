#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ZelkoTools {

// Base of objects that effects spawn; told who spawned them.
class EffectObjectBase : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_instigator;

    virtual void BeginPlay(engine::GameObject* a_instigator) { m_instigator = a_instigator; }
};

}  // namespace ZelkoTools

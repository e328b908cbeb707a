#pragma once
#include "engine/core/Component.h"

namespace ZelkoTools {

// Removes its object (pool-aware) `lifetime` seconds after being enabled; 0 or less: never.
class Lifetime : public engine::Component {
public:
    Lifetime() = default;
    Lifetime(const Lifetime& o) : engine::Component(o), lifetime(o.lifetime) {}
    float lifetime = -1;
    void OnEnable() override { m_timer = 0; }
    void Update() override;

private:
    float m_timer = 0;
};

}  // namespace ZelkoTools

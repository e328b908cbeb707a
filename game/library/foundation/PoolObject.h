#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace ZelkoTools {

// Marks an object as belonging to a pool (tag and slot) and sends it back after `lifetime`
// seconds when that is positive.
class PoolObject : public engine::Component {
public:
    PoolObject() = default;
    PoolObject(const PoolObject&) = default;

    std::string poolTag;
    int poolId = -1;
    float activationTime = 0;  // seconds since scene load when last enabled
    float lifetime = -1;       // -1: unlimited
    uint64_t handOutOrder = 0;  // set by the pool: which of two same-frame hand-outs came last

    void OnEnable() override;
    void Update() override;
    std::string ToString() const;

private:
    float m_timer = 0;
};

}  // namespace ZelkoTools

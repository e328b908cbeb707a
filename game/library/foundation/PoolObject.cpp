/*
 * Restarts an object's clock whenever it is enabled and passes it to PoolDestroy once a positive
 * lifetime has run out.
 */
#include "game/library/foundation/PoolObject.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/Time.h"
#include "game/library/foundation/PoolExtensionMethods.h"

namespace ZelkoTools {

void PoolObject::OnEnable() {
    activationTime = engine::Time::timeSinceLevelLoad();
    // Without this reset, a reused object would carry over old time and expire early.
    m_timer = 0;
}

void PoolObject::Update() {
    if (lifetime <= 0) return;
    m_timer += engine::Time::deltaTime();
    if (m_timer >= lifetime) {
        m_timer = 0;
        PoolExtensionMethods::PoolDestroy(gameObject());
    }
}

std::string PoolObject::ToString() const { return fmt::format("{} {} Time: {}", poolTag, poolId, activationTime); }

}  // namespace ZelkoTools

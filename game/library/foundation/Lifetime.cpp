/*
 * Counts up frame time and clears the count before giving the object to CustomDestroy, so a pooled
 * object does not return already expired.
 */
#include "game/library/foundation/Lifetime.h"

#include "engine/core/Time.h"
#include "game/library/foundation/ExtensionMethods.h"

namespace ZelkoTools {

void Lifetime::Update() {
    if (lifetime <= 0) return;
    m_timer += engine::Time::deltaTime();
    if (m_timer >= lifetime) {
        m_timer = 0;
        ExtensionMethods::CustomDestroy(gameObject());
    }
}

}  // namespace ZelkoTools

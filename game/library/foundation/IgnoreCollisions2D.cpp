/*
 * Visits each unordered pair once and never pairs an entry with itself: three entries make three
 * calls, fewer than two none.
 */
#include "game/library/foundation/IgnoreCollisions2D.h"

#include "engine/physics2d/Physics2D.h"

namespace ZelkoTools {

void IgnoreCollisions2D::Awake() {
    for (size_t i = 0; i < IgnoreUs.size(); ++i)
        for (size_t j = i + 1; j < IgnoreUs.size(); ++j)
            engine::Physics2D::IgnoreCollision(IgnoreUs[i].get(), IgnoreUs[j].get());
}

}  // namespace ZelkoTools

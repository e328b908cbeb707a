/*
 * Each late update paints from the last position to the present one; the first after enabling
 * paints a single dab, so no line is drawn from where the object was before.
 */
#include "engine/paint/ContinuousPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/SphereBrush.h"

namespace engine {

SphereBrush* ContinuousPainter::ResolveBrush() const {
    if (SphereBrush* b = brush.get()) return b;
    return gameObject() ? GetComponent<SphereBrush>() : nullptr;
}

void ContinuousPainter::PaintNow() {
    SphereBrush* b = ResolveBrush();
    if (!b || !transform()) return;
    Vector3 now = transform()->position();
    if (!_hasLast) {
        b->PaintAt(now);
    } else {
        float step = std::max(b->radius * std::max(spacing, 0.01f), 1e-6f);
        float dist = Vector3::Distance(_last, now);
        // With radius 1 and spacing 0.25, a way of 1.1 needs 4.4 steps, so 5 dabs are laid 0.22
        // apart.
        int dabs = std::clamp(static_cast<int>(std::ceil(dist / step)), 1, std::max(1, maxDabsPerFrame));
        if (dist <= 0) {
            b->PaintAt(now);
        } else {
            // Starts at 1 because the last position was painted by the previous call.
            for (int i = 1; i <= dabs; ++i) b->PaintAt(Vector3::LerpUnclamped(_last, now, static_cast<float>(i) / dabs));
        }
    }
    _last = now;
    _hasLast = true;
}

}  // namespace engine

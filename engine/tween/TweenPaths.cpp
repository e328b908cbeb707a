// Tween paths: the waypoint polyline or curve a path tween follows.
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenInternal.h"

namespace engine {

using namespace tween_detail;

// Fills two parallel arrays: points along the path and the distance travelled up to each. Startup
// calls it once the start value and any relative waypoints are settled. With 3 waypoints and a
// resolution of 10, a curve gets 31 samples and a polyline 4.
void TweenSystem::BuildPath(uint32_t i) {
    Cold& c = cold(i);
    const Vector3 start = V3(hot(i).start);
    const int res = std::max(1, c.count);
    c.samples.clear();
    c.distances.clear();
    c.samples.push_back(start);
    c.distances.push_back(0);
    // Points of the path: the start, then the waypoints.
    auto P = [&](int k) -> Vector3 {
        const int n = static_cast<int>(c.path.size());
        if (k <= 0) return k == 0 ? start : start * 2 - (n > 0 ? c.path[0] : start);  // mirrored before the start
        if (k <= n) return c.path[k - 1];
        Vector3 last = c.path[n - 1], prev = n > 1 ? c.path[n - 2] : start;
        return last * 2 - prev;  // mirrored after the end
    };
    const int segments = static_cast<int>(c.path.size());
    float total = 0;
    for (int k = 0; k < segments; ++k) {
        Vector3 p0 = P(k - 1), p1 = P(k), p2 = P(k + 1), p3 = P(k + 2);
        // Counting starts at 1 because the previous segment, or the start point, has already
        // stored this segment's first point.
        for (int s = 1; s <= (c.curved ? res : 1); ++s) {
            float t = static_cast<float>(s) / static_cast<float>(c.curved ? res : 1);
            Vector3 q;
            if (c.curved) {
                float t2 = t * t, t3 = t2 * t;
                // A uniform Catmull-Rom curve: it gives p1 at t = 0 and p2 at t = 1, so the path
                // passes through every waypoint, while p0 and p3 only shape the bend.
                q = (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                    0.5f;
            } else {
                q = Vector3::LerpUnclamped(p1, p2, t);
            }
            total += Vector3::Distance(c.samples.back(), q);
            c.samples.push_back(q);
            c.distances.push_back(total);
        }
    }
}

Vector3 TweenSystem::PathPoint(uint32_t i, float e) {
    const Cold& c = cold(i);
    if (c.samples.size() < 2) return c.samples.empty() ? V3(hot(i).start) : c.samples.back();
    const float total = c.distances.back();
    // All points coincide, so there is no distance to divide up.
    if (total <= 0) return c.samples.back();
    // Even speed along the path: find the sample pair around the distance travelled.
    float d = std::clamp(e, 0.0f, 1.0f) * total;
    if (e >= 1) return c.samples.back();
    // Finds the first sample beyond d. With distances 0, 2 and 6 and d = 3, k is 2 and f is (3 -
    // 2) / (6 - 2) = 0.25. Samples at equal distances are passed over, and d at the very end falls
    // out as the last point.
    auto it = std::upper_bound(c.distances.begin(), c.distances.end(), d);
    size_t k = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - c.distances.begin()));
    if (k >= c.samples.size()) return c.samples.back();
    float a = c.distances[k - 1], b = c.distances[k];
    float f = b > a ? (d - a) / (b - a) : 1.0f;
    return Vector3::LerpUnclamped(c.samples[k - 1], c.samples[k], f);
}

}  // namespace engine

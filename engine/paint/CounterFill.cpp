/*
 * Adds up the counters' pixels and passes the painted share to the setter only when it differs
 * from the last one sent.
 */
#include "engine/paint/CounterFill.h"

#include <algorithm>

#include "engine/paint/ChangeCounter.h"

namespace engine {

float CounterFill::value() const {
    long long painted = 0, region = 0;
    for (auto& r : counters)
        if (ChangeCounter* c = r.get()) {
            // Summed before dividing, so large regions weigh more: 50 of 100 and 0 of 300 give
            // 0.125, not 0.25.
            painted += c->changedCount();
            region += c->regionCount();
        }
    return region > 0 ? std::clamp(static_cast<float>(static_cast<double>(painted) / region), 0.0f, 1.0f) : 0.0f;
}

void CounterFill::Push() {
    float v = value();
    if (!setter || (_sent && v == _last)) return;
    _last = v;
    _sent = true;
    setter(v);
}

}  // namespace engine

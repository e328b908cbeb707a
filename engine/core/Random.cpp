#include "engine/core/Random.h"

#include <utility>

namespace engine {

void Random::Seed(uint64_t seed) {
    State& s = S();
    s.seed = seed;
    s.engine.seed(seed);
}

// Written out rather than std::uniform_int_distribution, whose results differ between standard
// libraries: a seed must replay the same game everywhere.
int Random::RangeInclusive(int a, int b) {
    if (a > b) std::swap(a, b);
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::mt19937_64& engine = S().engine;
    uint64_t r;
    do r = engine(); while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

int Random::RangeExclusive(int a, int b) {
    if (a == b) return a;
    if (a > b) std::swap(a, b);
    return RangeInclusive(a, b - 1);
}

float Random::Value() {
    // 24 random bits give every float in [0, 1) with equal spacing.
    return static_cast<float>(S().engine() >> 40) * (1.0f / 16777216.0f);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace engine

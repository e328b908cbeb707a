#pragma once
#include <cstdint>
#include <random>

#include "engine/core/EngineContext.h"

namespace engine {

// The one random source every draw of the game goes through, so a seeded headless run repeats.
// Its state belongs to the engine context.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t seed() { return S().seed; }
    // Uniform integer in [a, b], both ends included (a and b may come in either order).
    static int RangeInclusive(int a, int b);
    // Uniform integer in [a, b): the exclusive form some callers state.
    static int RangeExclusive(int a, int b);
    static float Value();                  // [0, 1)
    static float Range(float a, float b);  // [a, b)
    static bool Chance(float probability) { return Value() < probability; }
    static std::mt19937_64& Engine() { return S().engine; }

private:
    struct State {
        uint64_t seed = 5489u;
        std::mt19937_64 engine{5489u};
    };
    static State& S() { return EngineContext::Current().Get<State>(); }
};

}  // namespace engine

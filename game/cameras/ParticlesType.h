#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Kinds of celebration particle effect.
// `Particles` owns it and names it `Particles::Type` (`using Type = ParticlesType;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class ParticlesType : int {
    Stars = 0,
    Particles = 1,
};

template <>
struct EnumNames<ParticlesType> {
    static constexpr std::array<std::string_view, 2> names = {
        "Stars",
        "Particles",
    };
};

#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Animations of the visitor.
// `VisitorAnimationSelector` owns it and names it `VisitorAnimationSelector::Animation` (`using Animation = VisitorAnimationSelectorAnimation;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class VisitorAnimationSelectorAnimation : int {
    WalkToTable = 0,
    WalkToSelectionTattooArea = 1,
    SitDown = 2,
    SittingOnChair = 3,
    Idle = 4,
    Good = 5,
    Bad = 6,
    StandUp = 7,
    Final_Presentation = 8,
};

template <>
struct EnumNames<VisitorAnimationSelectorAnimation> {
    static constexpr std::array<std::string_view, 9> names = {
        "WalkToTable",
        "WalkToSelectionTattooArea",
        "SitDown",
        "SittingOnChair",
        "Idle",
        "Good",
        "Bad",
        "StandUp",
        "Final_Presentation",
    };
};

#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Skin layers of the chosen body area.
// `TattooAreaSelector` owns it and names it `TattooAreaSelector::SkinType` (`using SkinType = TattooAreaSelectorSkinType;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class TattooAreaSelectorSkinType : int {
    All = 0,
    Visible = 1,
    Tattoo = 2,
    Body = 3,
};

template <>
struct EnumNames<TattooAreaSelectorSkinType> {
    static constexpr std::array<std::string_view, 4> names = {
        "All",
        "Visible",
        "Tattoo",
        "Body",
    };
};

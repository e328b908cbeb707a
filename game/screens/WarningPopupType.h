#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Kinds of warning popup.
// `WarningPopup` owns it and names it `WarningPopup::Type` (`using Type = WarningPopupType;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class WarningPopupType : int {
    AdsAreNotLoaded = 0,
    TattooLocked = 1,
};

template <>
struct EnumNames<WarningPopupType> {
    static constexpr std::array<std::string_view, 2> names = {
        "AdsAreNotLoaded",
        "TattooLocked",
    };
};

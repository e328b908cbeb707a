#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Where the rewarded-money popup was opened from.
// `MoneyForRewardedAdPopup` owns it and names it `MoneyForRewardedAdPopup::CallPath` (`using CallPath = MoneyForRewardedAdPopupCallPath;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class MoneyForRewardedAdPopupCallPath : int {
    Pack = 0,
};

template <>
struct EnumNames<MoneyForRewardedAdPopupCallPath> {
    static constexpr std::array<std::string_view, 1> names = {
        "Pack",
    };
};

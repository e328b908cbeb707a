#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Where the share popup was opened from.
// `SharePopup` owns it and names it `SharePopup::CallPath` (`using CallPath = SharePopupCallPath;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class SharePopupCallPath : int {
    finish_level = 0,
    album = 1,
};

template <>
struct EnumNames<SharePopupCallPath> {
    static constexpr std::array<std::string_view, 2> names = {
        "finish_level",
        "album",
    };
};

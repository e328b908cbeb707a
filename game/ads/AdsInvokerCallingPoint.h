#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// The moment of a level that asked for a full-screen ad; the member name is the ad placement.
// `AdsInvoker` owns it and names it `AdsInvoker::CallingPoint` (`using CallingPoint = AdsInvokerCallingPoint;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class AdsInvokerCallingPoint : int {
    After_Removal_Stencil = 0,
    Before_Cleaning = 1,
    AlbumOrLobby = 2,
};

template <>
struct EnumNames<AdsInvokerCallingPoint> {
    static constexpr std::array<std::string_view, 3> names = {
        "After_Removal_Stencil",
        "Before_Cleaning",
        "AlbumOrLobby",
    };
};

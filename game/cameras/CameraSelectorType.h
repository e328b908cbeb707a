#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// The virtual cameras the camera selector can make live.
// `CameraSelector` owns it and names it `CameraSelector::Type` (`using Type = CameraSelectorType;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class CameraSelectorType : int {
    Tattoo_Room = 0,
    Before_Tattoo_Area_Selection = 1,
    Tattoo_Area_Selection = 2,
    After_Tattoo_Area_Selection = 3,
    Remote_Work_Area = 4,
    Work_Tattoo_Area = 5,
    Removing_Sketch = 6,
    Before_Tattoo_Contour = 7,
    Static_Tattoo_Contour = 8,
    Dynamic_Tattoo_Contour = 9,
    Before_Painting = 10,
    Painting = 11,
    After_Getting_Tattoo = 12,
    Before_Presentation = 13,
    Presentation = 14,
};

template <>
struct EnumNames<CameraSelectorType> {
    static constexpr std::array<std::string_view, 15> names = {
        "Tattoo_Room",
        "Before_Tattoo_Area_Selection",
        "Tattoo_Area_Selection",
        "After_Tattoo_Area_Selection",
        "Remote_Work_Area",
        "Work_Tattoo_Area",
        "Removing_Sketch",
        "Before_Tattoo_Contour",
        "Static_Tattoo_Contour",
        "Dynamic_Tattoo_Contour",
        "Before_Painting",
        "Painting",
        "After_Getting_Tattoo",
        "Before_Presentation",
        "Presentation",
    };
};

/*
 * A compile-time table that pairs the name of each draw with a text giving its meaning and range.
 * It pins nothing itself: the code that draws asks for a forced value by name, as the level loader
 * does with "visitor", so a name here has to match the text used there.
 */
#pragma once
#include <array>
#include <string_view>

// The game's named random draws, which `--force NAME=VALUE` may pin (README lists them).
struct ForcedDrawName {
    std::string_view name;
    std::string_view meaning;
};

// The size is written out, so a seventeenth entry does not compile until 16 is raised.
inline constexpr std::array<ForcedDrawName, 16> kForcedDrawNames{{
    {"visitor", "the level's visitor: girl (1) or boy (0)"},
    {"skin_texture", "the skin texture number: girl 1..9 (skin type 1) or 11..14 (type 2), boy 1..14"},
    {"legs", "the boy's legs variant, from 2"},
    {"shorts", "the boy's shorts texture, 1..14"},
    {"eyes", "the eyes texture, 1..3"},
    {"teeth", "the teeth texture, 1..3"},
    {"hair", "the boy's hair type, 1..11 (above 7 bald)"},
    {"hair_colour", "the hair texture number of the hair type"},
    {"mohawk", "the mohawk material, 1..5"},
    {"glasses", "the glasses, 1..7 (5..7 none)"},
    {"glasses_colour", "the glasses colour, 1..7"},
    {"earrings_colour", "the earrings colour, 0..2"},
    {"piercing_colour", "the piercing colour, 0..2"},
    {"phrase", "the index of a good or bad phrase of the emotion bubble"},
    {"splat", "the index of the ink splat texture of a failed swipe"},
    {"likes", "the random part of the level's likes"},
}};

#pragma once

// Preference keys of the level progress (integers in the preference store).
namespace LevelPrefs {
inline constexpr const char* LEVEL_NUMBER_KEY = "level_number";  // default 1: the level being played
inline constexpr const char* LEVEL_COUNT_KEY = "level_count";    // default 0: levels finished
inline constexpr const char* STARS_KEY_PREFIX = "amount_stars_for_tattoo_";  // + level number
inline constexpr int DEFAULT_LEVEL_NUMBER = 1;
inline constexpr int DEFAULT_LEVEL_COUNT = 0;
}  // namespace LevelPrefs

/*
 * Reads the stored level number afresh on each call, so the answers change as soon as the level
 * loader stores the next level.
 */
#include "game/core/GameInstance.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/LevelPrefs.h"

bool GameInstance::IsTutorialLevel() {
    return engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_NUMBER_KEY, LevelPrefs::DEFAULT_LEVEL_NUMBER) == 1;
}

bool GameInstance::IsSecondOrThirdLevel() {
    const int n = engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_NUMBER_KEY, LevelPrefs::DEFAULT_LEVEL_NUMBER);
    return n == 2 || n == 3;
}

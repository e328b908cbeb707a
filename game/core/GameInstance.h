#pragma once
#include "game/library/foundation/AManager.h"

// The game's own singleton; survives scene loads. Answers which kind of level is being played.
class GameInstance : public ZelkoTools::AManager<GameInstance> {
public:
    GameInstance() = default;
    GameInstance(const GameInstance& o) : AManager(o) {}

    bool DontDOnLoad() const override { return true; }

    // The stored level number (default 1) is 1: the guided first level.
    static bool IsTutorialLevel();
    // The stored level number is 2 or 3.
    static bool IsSecondOrThirdLevel();
};

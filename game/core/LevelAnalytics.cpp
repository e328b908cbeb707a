/*
 * Holds one pointer to the current receiver without owning it, so a receiver must unregister
 * before it is destroyed.
 */
#include "game/core/LevelAnalytics.h"

namespace {
LevelAnalytics* s_current = nullptr;
}

LevelAnalytics* LevelAnalytics::Current() { return s_current; }

void LevelAnalytics::Register(LevelAnalytics* receiver) { s_current = receiver; }

void LevelAnalytics::Unregister(LevelAnalytics* receiver) {
    if (s_current == receiver) s_current = nullptr;
}

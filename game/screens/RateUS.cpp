/*
 * Starts the rate-us flow unless the saved level count, zero when unset, is below one.
 */
#include "game/screens/RateUS.h"

#include "engine/prefs/PlayerPrefs.h"

void RateUS::Start() {
    if (engine::PlayerPrefs::GetInt(COUNT_LEVELS_KEY, 0) < 1) return;
    if (ZelkoTools::RateUsController* c = m_rateUsController.get()) c->ShowRateUs(0, false, 0);
}

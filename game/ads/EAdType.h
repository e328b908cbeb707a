#pragma once

// Kinds of ad; the ad manager calls it AdsManager::EAdType.
enum class EAdType : int { REWARDED = 0, INTER = 1, BANNER = 2 };

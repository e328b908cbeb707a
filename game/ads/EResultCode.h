#pragma once

// Answer of an ad show request; the ad manager calls it AdsManager::EResultCode.
enum class EResultCode : int { OK = 0, NOT_LOADED = 1, ON_COOLDOWN = 3, ERROR = 4 };

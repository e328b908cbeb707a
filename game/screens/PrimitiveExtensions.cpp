/*
 * Rounds by scaling with a power of ten, rounding to a whole number and scaling back.
 */
#include "game/screens/PrimitiveExtensions.h"

#include <cmath>

float PrimitiveExtensions::RoundDecimalPlaces(float value, int decimalPlaces) {
    const float power = std::pow(10.0f, static_cast<float>(decimalPlaces));
    const float scaled = value * power;
    // Catches overflow, NaN and a power that underflowed to zero, which would make the last
    // division 0/0.
    if (!std::isfinite(scaled) || power == 0.0f) return value;
    const float lower = std::floor(scaled);
    const float fraction = scaled - lower;
    float whole;
    // Floor works for negatives too: -2.5 gives lower -3, which is odd, so the result is -2.
    if (fraction == 0.5f) whole = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    else whole = std::round(scaled);
    return whole / power;
}

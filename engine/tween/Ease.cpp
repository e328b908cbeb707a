#include "engine/tween/Ease.h"

#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr double kPiD = 3.14159265358979323846;

// sin for |x| <= pi/2 (a little beyond is fine): the odd series to x^13 in double, within 1e-9
// there, far below a float's step. The eases call it instead of the library's sin and cos,
// which dominated the frame cost of many tweens.
inline double SinCore(double x) {
    // Evaluated in pairs (Estrin's scheme) to keep the chain of dependent multiplies short.
    const double y = x * x, y2 = y * y, y4 = y2 * y2;
    const double a = 1 - y * (1.0 / 6), b = 1.0 / 120 - y * (1.0 / 5040);
    const double c = 1.0 / 362880 - y * (1.0 / 39916800), d = 1.0 / 6227020800.0;
    return x * (a + y2 * b + y4 * (c + y2 * d));
}

// sin of any float argument: reduced by whole multiples of pi first.
inline float Sin(float x) {
    const double xd = x;
    if (!(std::fabs(xd) < 1e6)) return std::sin(x);  // huge or NaN: the library's own reduction
    const auto k = static_cast<int64_t>(xd * (1 / kPiD) + (xd >= 0 ? 0.5 : -0.5));
    const double s = SinCore(xd - static_cast<double>(k) * kPiD);
    return static_cast<float>((k & 1) ? -s : s);
}

// cos for x in 0..pi, the range the sine eases use.
inline float CosHalfTurn(float x) { return static_cast<float>(SinCore(kPiD / 2 - static_cast<double>(x))); }

float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Phase shift of an elastic ease; raises an amplitude below 1 to 1, as the curve needs.
float ElasticShift(float& a, float p) {
    if (a < 1) {
        a = 1;
        return p / 4;
    }
    return p / (2 * kPi) * std::asin(1 / a);
}

// Elastic with amplitude `a` (at least 1) and period `p`; `t` runs 0..1.
float InElastic(float t, float a, float p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (p <= 0) p = 0.3f;
    const float s = ElasticShift(a, p);
    t -= 1;
    return -(a * std::exp2(10 * t) * Sin((t - s) * (2 * kPi) / p));
}

float OutElastic(float t, float a, float p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (p <= 0) p = 0.3f;
    const float s = ElasticShift(a, p);
    return a * std::exp2(-10 * t) * Sin((t - s) * (2 * kPi) / p) + 1;
}

float InOutElastic(float t, float a, float p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (p <= 0) p = 0.3f * 1.5f;
    const float s = ElasticShift(a, p);
    t = t * 2 - 1;
    if (t < 0) return -0.5f * (a * std::exp2(10 * t) * Sin((t - s) * (2 * kPi) / p));
    return a * std::exp2(-10 * t) * Sin((t - s) * (2 * kPi) / p) * 0.5f + 1;
}

}  // namespace

float EaseCurve::EvaluateCurved(Ease ease, float t, float s, float period) {
    switch (ease) {
        case Ease::InSine: return 1 - CosHalfTurn(t * kHalfPi);
        case Ease::OutSine: return static_cast<float>(SinCore(static_cast<double>(t * kHalfPi)));
        case Ease::InOutSine: return -0.5f * (CosHalfTurn(kPi * t) - 1);
        case Ease::InExpo: return t == 0 ? 0 : (t == 1 ? 1 : std::exp2(10 * (t - 1)));
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? 0.5f * std::exp2(20 * t - 10) : 1 - 0.5f * std::exp2(-20 * t + 10);
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
            float u = 2 * t - 2;
            return 0.5f * (std::sqrt(1 - u * u) + 1);
        }
        // Elastic's amplitude shares the overshoot slot; Back's default there means "automatic".
        case Ease::InElastic: return InElastic(t, s == kDefaultOvershoot ? 0 : s, period);
        case Ease::OutElastic: return OutElastic(t, s == kDefaultOvershoot ? 0 : s, period);
        case Ease::InOutElastic: return InOutElastic(t, s == kDefaultOvershoot ? 0 : s, period);
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : OutBounce(2 * t - 1) * 0.5f + 0.5f;
        default: return t;  // the polynomial eases are evaluated inline
    }
}

const char* EaseCurve::Name(Ease ease) {
    static const char* const names[] = {
        "Linear",    "InSine",     "OutSine",     "InOutSine",   "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",     "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",     "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",     "OutBack",     "InOutBack",   "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce",
    };
    int i = static_cast<int>(ease);
    return i >= 0 && i < kCount ? names[i] : "?";
}

}  // namespace engine

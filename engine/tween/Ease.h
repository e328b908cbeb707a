#pragma once
#include <cstdint>

namespace engine {

// The standard easing curves. Each maps progress 0..1 to an eased fraction that starts at 0 and
// ends at 1 (Back and Elastic overshoot on the way).
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The ease of every tween that does not name one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Default shape parameters: Back's overshoot and Elastic's amplitude and period (0 = automatic).
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultElasticPeriod = 0.0f;

// Evaluates easing curves.
class EaseCurve {
public:
    // `t` in 0..1 (clamped). `overshoot` is Back's overshoot or Elastic's amplitude; `period` is
    // Elastic's period (0: the curve's own default).
    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot,
                          float period = kDefaultElasticPeriod);
    static const char* Name(Ease ease);
    static constexpr int kCount = static_cast<int>(Ease::InOutBounce) + 1;

private:
    // The curves built on sine, exponent, root or pieces; `t` already clamped.
    static float EvaluateCurved(Ease ease, float t, float overshoot, float period);
};

// Inline so that per-frame loops over many tweens pay no call for the polynomial curves.
inline float EaseCurve::Evaluate(Ease ease, float t, float s, float period) {
    if (!(t > 0)) t = 0;  // also maps NaN to the start
    if (t > 1) t = 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -2 * t * t + 4 * t - 1;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            float u = t - 1;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1;
            return u * u * u * u * u + 1;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u * u * u + 1;
        }
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            float k = s * 1.525f;
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((k + 1) * u - k));
            u -= 2;
            return 0.5f * (u * u * ((k + 1) * u + k) + 2);
        }
        default: return EvaluateCurved(ease, t, s, period);
    }
}

}  // namespace engine

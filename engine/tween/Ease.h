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
};

}  // namespace engine

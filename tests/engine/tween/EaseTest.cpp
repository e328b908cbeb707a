/*
 * Checks the ease curves as pure functions from progress to eased value, with no engine running.
 * One group of tests covers what all curves share: they run from 0 to 1 and hold those ends for
 * progress outside the range. Another samples single curves at a telling point against a narrow
 * band. The last compares the sine and elastic curves with the standard library's functions on a
 * fine grid, so a faster sine cannot quietly lose precision.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseCurve;

namespace {

// For a curve whose value is known exactly, lo and hi are equal. Otherwise they bracket it, or
// state just the side of the range it must reach.
struct Shape {
    Ease ease;
    float at;      // a progress point
    float lo, hi;  // where the curve lies there
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop casts plain indices, so the enum's values must run without gaps from 0 to kCount -
    // 1.
    for (int i = 0; i < EaseCurve::kCount; ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_NEAR(EaseCurve::Evaluate(e, 0), 0.0f, 1e-5f) << EaseCurve::Name(e);
        EXPECT_NEAR(EaseCurve::Evaluate(e, 1), 1.0f, 1e-5f) << EaseCurve::Name(e);
        // Out of range and NaN progress clamp to the ends.
        EXPECT_NEAR(EaseCurve::Evaluate(e, -3), 0.0f, 1e-5f) << EaseCurve::Name(e);
        EXPECT_NEAR(EaseCurve::Evaluate(e, 7), 1.0f, 1e-5f) << EaseCurve::Name(e);
        EXPECT_NEAR(EaseCurve::Evaluate(e, NAN), 0.0f, 1e-5f) << EaseCurve::Name(e);
    }
}

TEST(Ease, CurvesHaveTheirShapes) {
    const Shape cases[] = {
        {Ease::Linear, 0.25f, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f, 0.75f},
        {Ease::InOutQuad, 0.5f, 0.5f, 0.5f},
        {Ease::InCubic, 0.5f, 0.125f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f, 0.875f},
        {Ease::InSine, 0.5f, 0.29f, 0.30f},
        {Ease::OutSine, 0.5f, 0.70f, 0.71f},
        {Ease::InOutSine, 0.5f, 0.5f, 0.5f},
        {Ease::InQuart, 0.5f, 0.0625f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.968f, 0.969f},
        {Ease::InExpo, 0.5f, 0.031f, 0.032f},
        {Ease::OutExpo, 0.5f, 0.968f, 0.969f},
        {Ease::InCirc, 0.5f, 0.13f, 0.14f},
        {Ease::OutCirc, 0.5f, 0.86f, 0.87f},
        {Ease::InBack, 0.2f, -0.2f, -0.01f},    // pulls back below the start first
        {Ease::OutBack, 0.8f, 1.01f, 1.2f},     // overshoots the end
        {Ease::InElastic, 0.95f, -0.5f, 0.5f},  // wobbles near the end
        {Ease::OutElastic, 0.1f, 1.0f, 1.5f},   // overshoots early
        {Ease::OutBounce, 0.5f, 0.76f, 0.77f},
        {Ease::InBounce, 0.5f, 0.23f, 0.24f},
        {Ease::InOutBounce, 0.5f, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        float v = EaseCurve::Evaluate(c.ease, c.at);
        // The slack of 1e-4 leaves room for float rounding when lo equals hi: InQuad at 0.5 may
        // give 0.2499 to 0.2501.
        EXPECT_GE(v, c.lo - 1e-4f) << EaseCurve::Name(c.ease) << " at " << c.at;
        EXPECT_LE(v, c.hi + 1e-4f) << EaseCurve::Name(c.ease) << " at " << c.at;
    }
}

TEST(Ease, BounceNeverLeavesTheRange) {
    for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce})
        for (int i = 0; i <= 100; ++i) {
            float v = EaseCurve::Evaluate(e, i / 100.0f);
            EXPECT_GE(v, -1e-5f);
            EXPECT_LE(v, 1 + 1e-5f);
        }
}

TEST(Ease, TheDefaultEaseIsOutQuad) { EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad); }

}  // namespace

namespace {
// The sine and elastic eases use their own sine; they must match the library's to float precision.
TEST(Ease, TrigonometricEasesMatchTheLibrarysSine) {
    constexpr float kPi = 3.14159265358979323846f;
    auto elasticIn = [](float t, float p) {
        // The ends are returned directly because the formula misses zero: with p = 0.3 it would
        // give about -0.0005 at t = 0.
        if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
        // A quarter period of shift makes the curve meet its end: as t nears 1 the sine's argument
        // nears -pi/2, and the negated product nears 1.
        float s = p / 4;
        t -= 1;
        return -(std::exp2(10 * t) * std::sin((t - s) * (2 * kPi) / p));
    };
    for (int k = 0; k <= 1000; ++k) {
        float t = static_cast<float>(k) / 1000.0f;
        EXPECT_NEAR(EaseCurve::Evaluate(Ease::InSine, t), 1 - std::cos(t * kPi / 2), 2e-7f) << t;
        EXPECT_NEAR(EaseCurve::Evaluate(Ease::OutSine, t), std::sin(t * kPi / 2), 2e-7f) << t;
        EXPECT_NEAR(EaseCurve::Evaluate(Ease::InOutSine, t), -0.5f * (std::cos(kPi * t) - 1), 2e-7f) << t;
        EXPECT_NEAR(EaseCurve::Evaluate(Ease::InElastic, t), elasticIn(t, 0.3f), 2e-6f) << t;
        // A tiny period makes large sine arguments.
        EXPECT_NEAR(EaseCurve::Evaluate(Ease::InElastic, t, 0, 0.001f), elasticIn(t, 0.001f), 2e-6f) << t;
    }
}
}  // namespace

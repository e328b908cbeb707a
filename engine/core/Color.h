/*
 * A small colour value type with arithmetic, blending and byte conversion. The operators work on
 * all four components, alpha included, and do not clamp, so intermediate results may leave 0..1;
 * ToRGBA8 clamps when packing. Both blends are built from these operators.
 */
#pragma once
#include <cstdint>
#include <ostream>

namespace engine {

// Linear RGBA colour with components in 0..1.
struct Color {
    // A default colour is opaque black, unlike clear().
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // Maps 0 to 0 and 255 to exactly 1.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // Parses "#RRGGBB" or "#RRGGBBAA"; returns false and leaves `out` alone on bad text.
    static bool TryParseHtml(const char* text, Color& out);

    // Fades alpha too: white() * 0.5 has alpha 0.5.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Exact float comparison, with no tolerance for rounding.
    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(Color x, Color y, float t) {
        // Holds t in 0..1, so the result does not overshoot either end.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return x + (y - x) * t;
    }
    // Extrapolates outside 0..1: from 0.2 to 0.6 at t = 1.5 gives 0.8, where Lerp stops at 0.6.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    uint32_t ToRGBA8() const;  // 0xAABBGGRR in memory order r, g, b, a
};

inline std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine

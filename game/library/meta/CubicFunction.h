/*
 * Evaluates a cubic polynomial and converts its coefficients to and from JSON; a missing key reads
 * as 0, so c = 2 and d = 1 alone give 7 at X = 3.
 */
#pragma once
#include <nlohmann/json.hpp>

namespace ZelkoTools {

// a·x³ + b·x² + c·x + d.
class CubicFunction {
public:
    float a = 0, b = 0, c = 0, d = 0;

    float Value(float X) const { return a * X * X * X + b * X * X + c * X + d; }
};

inline void to_json(nlohmann::json& j, const CubicFunction& f) {
    j = nlohmann::json{{"a", f.a}, {"b", f.b}, {"c", f.c}, {"d", f.d}};
}
inline void from_json(const nlohmann::json& j, CubicFunction& f) {
    f.a = j.value("a", 0.0f);
    f.b = j.value("b", 0.0f);
    f.c = j.value("c", 0.0f);
    f.d = j.value("d", 0.0f);
}

}  // namespace ZelkoTools

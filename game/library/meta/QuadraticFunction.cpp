#include "game/library/meta/QuadraticFunction.h"

#include <cmath>

namespace ZelkoTools {

float QuadraticFunction::GetPositiveRootFor(float Value) const {
    if (a == 0) return b == 0 ? Value : (Value - c) / b;
    double D = double(b) * b - 4.0 * a * (double(c) - Value);
    if (D == 0) return float(-b / (2.0 * a));
    // No real root (the curve never reaches the value): the vertex is the nearest x.
    if (D < 0) return float(-b / (2.0 * a));
    double s = std::sqrt(D);
    double r = (s - b) / (2.0 * a);
    return float(r >= 0 ? r : (-b - s) / (2.0 * a));
}

void to_json(nlohmann::json& j, const QuadraticFunction& f) { j = nlohmann::json{{"a", f.a}, {"b", f.b}, {"c", f.c}}; }

void from_json(const nlohmann::json& j, QuadraticFunction& f) {
    f.a = j.value("a", 0.0f);
    f.b = j.value("b", 0.0f);
    f.c = j.value("c", 0.0f);
}

}  // namespace ZelkoTools

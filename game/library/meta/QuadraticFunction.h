#pragma once
#include <nlohmann/json.hpp>

namespace ZelkoTools {

// a·x² + b·x + c, with the root that maps a value back to x.
class QuadraticFunction {
public:
    float a = 0, b = 0, c = 0;

    float Value(float X) const { return a * X * X + b * X + c; }
    // The x (preferably non-negative) at which the curve reaches Value.
    float GetPositiveRootFor(float Value) const;
};

void to_json(nlohmann::json& j, const QuadraticFunction& f);
void from_json(const nlohmann::json& j, QuadraticFunction& f);

}  // namespace ZelkoTools

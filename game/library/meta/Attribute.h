#pragma once
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>

namespace ZelkoTools {

// One numeric attribute of a unit (health, speed...), identified by an integer; id 0 is none.
struct Attribute {
    int id = 0;
    float minValue = 0;
    float maxValue = 0;
    float currentValue = 0;

    bool IsValid() const { return id != 0; }
    std::string ToString() const {
        return fmt::format("Attribute {0} [{1} .. {2}] = {3}", id, minValue, maxValue, currentValue);
    }
};

inline void to_json(nlohmann::json& j, const Attribute& a) {
    j = nlohmann::json{{"id", a.id}, {"minValue", a.minValue}, {"maxValue", a.maxValue}, {"currentValue", a.currentValue}};
}
inline void from_json(const nlohmann::json& j, Attribute& a) {
    a.id = j.value("id", 0);
    a.minValue = j.value("minValue", 0.0f);
    a.maxValue = j.value("maxValue", 0.0f);
    a.currentValue = j.value("currentValue", 0.0f);
}

}  // namespace ZelkoTools

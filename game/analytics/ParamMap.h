#pragma once
#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

class ParamMap;

// The value types an analytics parameter may have: integers, booleans, floats, texts, enumerations
// (sent as their integer value) and nested maps. Anything else is refused at compile time.
template <class T>
concept AnalyticsValue = std::is_arithmetic_v<std::remove_cvref_t<T>> || std::is_enum_v<std::remove_cvref_t<T>> ||
                         std::is_convertible_v<const T&, std::string_view> ||
                         std::is_same_v<std::remove_cvref_t<T>, ParamMap>;

// An analytics parameter map: string keys in insertion order, sent to the services as one JSON
// object with its keys in that order.
class ParamMap {
public:
    struct Item {
        template <AnalyticsValue T>
        Item(std::string k, const T& v) : key(std::move(k)), value(Encode(v)) {}
        std::string key;
        nlohmann::ordered_json value;
    };

    ParamMap() : _json(nlohmann::ordered_json::object()) {}
    ParamMap(std::initializer_list<Item> items) : ParamMap() {
        for (const auto& i : items) _json[i.key] = i.value;
    }

    // Adds or replaces `key` (a replaced key keeps its place).
    template <AnalyticsValue T>
    ParamMap& Set(const std::string& key, const T& value) {
        _json[key] = Encode(value);
        return *this;
    }

    const nlohmann::ordered_json& json() const { return _json; }
    std::size_t size() const { return _json.size(); }
    bool empty() const { return _json.empty(); }
    std::string Dump() const { return _json.dump(); }
    bool operator==(const ParamMap& o) const { return _json == o._json; }

    template <AnalyticsValue T>
    static nlohmann::ordered_json Encode(const T& v) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, ParamMap>) return v._json;
        else if constexpr (std::is_enum_v<U>) return static_cast<long long>(v);
        else if constexpr (std::is_same_v<U, bool>) return v;
        else if constexpr (std::is_arithmetic_v<U>) return v;
        else return std::string(std::string_view(v));
    }

private:
    nlohmann::ordered_json _json;
};

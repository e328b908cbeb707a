#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

// Reads the numbers of one content file against the range the game can use. A number outside
// its range (infinite, beyond what an int holds, a negative count, a zero size...) is recorded
// with where it sits, its value and the range, and the nearest bound is handed back so reading
// goes on safely and every such number of the file gets named. The reader then calls Verdict(),
// which refuses the file naming them all. A value of the wrong type throws JsonFields::Bad.
class ContentNumbers {
public:
    // A path segment ("layers[2]") that prefixes the names of the numbers read while it lives.
    class Scope {
    public:
        Scope(ContentNumbers& owner, std::string segment);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ContentNumbers& _owner;
    };
    Scope In(std::string_view name, size_t index) { return Scope(*this, std::string(name) + "[" + std::to_string(index) + "]"); }
    Scope In(std::string_view name) { return Scope(*this, std::string(name)); }

    // The number under `key` of an object, or the value itself (an element of a list) named `name`.
    // The float forms need bounds within the float range.
    double Real(const nlohmann::json& object, const char* key, double lo, double hi);
    double RealValue(const nlohmann::json& value, std::string_view name, double lo, double hi);
    float Float(const nlohmann::json& object, const char* key, double lo, double hi) { return static_cast<float>(Real(object, key, lo, hi)); }
    float FloatValue(const nlohmann::json& value, std::string_view name, double lo, double hi) {
        return static_cast<float>(RealValue(value, name, lo, hi));
    }
    // A whole number; a fraction is a wrong type, a whole number out of range is recorded.
    int Whole(const nlohmann::json& object, const char* key, int lo, int hi);
    int WholeValue(const nlohmann::json& value, std::string_view name, int lo, int hi);

    const std::vector<std::string>& OutOfRange() const { return _outOfRange; }
    // Throws JsonFields::Bad naming every number out of range, when there is one.
    void Verdict() const;

    // The parts of a reader's refusal: one per number out of range, or the one reason.
    static std::vector<std::string> Split(const std::string& error);
    static constexpr const char* kSeparator = "; ";

private:
    std::string Name(std::string_view leaf) const;
    void Record(std::string_view name, const std::string& value, double lo, double hi);

    std::vector<std::string> _path;
    std::vector<std::string> _outOfRange;
};

/*
 * Checks each number for type first and range second. A wrong type throws at once, while a number
 * out of range is noted and replaced by a bound, so the reader must finish with Verdict() or the
 * replacement goes unnoticed. Notes pile up in the object and are not cleared, so use a fresh one
 * for each file.
 */
#include "game/content/ContentNumbers.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "game/content/JsonFields.h"

namespace {

std::string Text(double d) {
    char buf[40];
    // Ten digits print any int bound in full, such as 2147483647; plain %g would shorten it to
    // 2.14748e+09.
    std::snprintf(buf, sizeof buf, "%.10g", d);
    return buf;
}

// The value as the file has it (a float as %.10g so an overflowed literal reads "inf").
std::string ValueText(const nlohmann::json& v) { return v.is_number_float() ? Text(v.get<double>()) : v.dump(); }

}  // namespace

// Segments form a stack, so scopes must end in reverse order. Keep the Scope in a named variable:
// a discarded temporary removes its segment at once.
ContentNumbers::Scope::Scope(ContentNumbers& owner, std::string segment) : _owner(owner) { owner._path.push_back(std::move(segment)); }
ContentNumbers::Scope::~Scope() { _owner._path.pop_back(); }

std::string ContentNumbers::Name(std::string_view leaf) const {
    std::string s;
    for (const auto& p : _path) s += (s.empty() ? "" : ".") + p;
    // Inside layers[2], the leaf share gives layers[2].share, while a leaf such as [0] joins
    // without a dot: layers[2][0].
    if (!leaf.empty()) s += (s.empty() || leaf.front() == '[' ? "" : ".") + std::string(leaf);
    return s;
}

void ContentNumbers::Record(std::string_view name, const std::string& value, double lo, double hi) {
    _outOfRange.push_back("\"" + Name(name) + "\" = " + value + " is outside " + Text(lo) + " .. " + Text(hi));
}

double ContentNumbers::Real(const nlohmann::json& object, const char* key, double lo, double hi) {
    return RealValue(JsonFields::Need(object, key), key, lo, hi);
}

double ContentNumbers::RealValue(const nlohmann::json& v, std::string_view name, double lo, double hi) {
    if (!v.is_number()) throw JsonFields::Bad("\"" + Name(name) + "\" is not a number");
    const double d = v.get<double>();
    // NaN fails both comparisons, so it needs its own test; it is then replaced by lo.
    if (std::isnan(d) || d < lo || d > hi) {
        Record(name, ValueText(v), lo, hi);
        return std::isnan(d) || d < lo ? lo : hi;
    }
    return d;
}

int ContentNumbers::Whole(const nlohmann::json& object, const char* key, int lo, int hi) {
    return WholeValue(JsonFields::Need(object, key), key, lo, hi);
}

int ContentNumbers::WholeValue(const nlohmann::json& v, std::string_view name, int lo, int hi) {
    if (!v.is_number_integer()) throw JsonFields::Bad("\"" + Name(name) + "\" is not a whole number");
    // Compared in the width the parser kept, so a value beyond an int is never cut to fit.
    const bool huge = v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // Converting a value above the int64 range could turn it negative and pick lo. With 0 to 100,
    // 18446744073709551615 is huge, counts as above and returns 100.
    const int64_t n = huge ? 0 : v.get<int64_t>();
    const bool above = huge || n > hi, below = !above && n < lo;
    if (above || below) {
        Record(name, v.dump(), lo, hi);
        return below ? lo : hi;
    }
    return static_cast<int>(n);
}

void ContentNumbers::Verdict() const {
    if (_outOfRange.empty()) return;
    std::string all;
    for (const auto& p : _outOfRange) all += (all.empty() ? "" : kSeparator) + p;
    throw JsonFields::Bad(all);
}

// Undoes the joining in Verdict(); text without a separator comes back as one part.
std::vector<std::string> ContentNumbers::Split(const std::string& error) {
    std::vector<std::string> parts;
    const std::string sep = kSeparator;
    size_t from = 0;
    for (size_t at; (at = error.find(sep, from)) != std::string::npos; from = at + sep.size()) parts.push_back(error.substr(from, at - from));
    parts.push_back(error.substr(from));
    return parts;
}

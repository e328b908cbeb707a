/*
 * Validates values from a parsed content source and converts them to plain C++ types. Need finds a
 * member, Str and Int build on it, and Int and Vec pass the value on to Whole and Real for the
 * range check. The JSON pointer grows along the way, so an error names the exact member or
 * element. The code after a failed check relies on Fail not returning.
 */
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "JsonSource.h"

// Small readers for content sources that fail with the source's file and line.
namespace checks {

using Json = JsonSource::Json;

inline void Keys(const JsonSource& src, const Json& obj, const std::string& ptr, std::initializer_list<const char*> keys) {
    if (!obj.is_object()) src.Fail(ptr, "expected an object");
    // Rejects misspelt keys but not absent ones, which are left to Need. A "comment" key is
    // accepted in any object.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = it.key() == "comment";
        for (const char* k : keys) ok = ok || it.key() == k;
        if (!ok) src.Fail(ptr + "/" + it.key(), "unknown key \"" + it.key() + "\"");
    }
}

inline const Json& Need(const JsonSource& src, const Json& obj, const std::string& ptr, const char* key) {
    // Must come before the lookup, because operator[] on a const object requires the key to exist.
    if (!obj.is_object() || !obj.contains(key)) src.Fail(ptr, std::string("missing \"") + key + "\"");
    return obj[key];
}

inline std::string Str(const JsonSource& src, const Json& obj, const std::string& ptr, const char* key) {
    const Json& v = Need(src, obj, ptr, key);
    if (!v.is_string()) src.Fail(ptr + "/" + key, std::string("\"") + key + "\" must be a string");
    return v.get<std::string>();
}

// A whole number in lo .. hi, compared in the width the parser kept so a value past an int is
// named as it is written rather than cut to fit.
inline int Whole(const JsonSource& src, const Json& v, const std::string& ptr, const std::string& what, int lo, int hi) {
    if (!v.is_number_integer()) src.Fail(ptr, what + " must be a whole number");
    // Converting an unsigned value above INT64_MAX would wrap: 18446744073709551615 would become
    // -1 and could pass a range that includes -1.
    const bool huge = v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX);
    const int64_t i = huge ? 0 : v.get<int64_t>();
    if (huge || i < lo || i > hi)
        src.Fail(ptr, what + " = " + v.dump() + " is outside " + std::to_string(lo) + " .. " + std::to_string(hi));
    return int(i);
}

inline int Int(const JsonSource& src, const Json& obj, const std::string& ptr, const char* key, int lo, int hi) {
    return Whole(src, Need(src, obj, ptr, key), ptr + "/" + key, std::string("\"") + key + "\"", lo, hi);
}

inline double Real(const JsonSource& src, const Json& v, const std::string& ptr, double lo, double hi) {
    if (!v.is_number()) src.Fail(ptr, "expected a number");
    double d = v.get<double>();
    if (d < lo || d > hi) src.Fail(ptr, std::to_string(d) + " is outside " + std::to_string(lo) + " .. " + std::to_string(hi));
    return d;
}

inline std::vector<double> Vec(const JsonSource& src, const Json& v, const std::string& ptr, size_t n) {
    // The length must match exactly, so callers can index all n elements.
    if (!v.is_array() || v.size() != n) src.Fail(ptr, "expected " + std::to_string(n) + " numbers");
    std::vector<double> r;
    for (size_t i = 0; i < n; ++i) r.push_back(Real(src, v[i], ptr + "/" + std::to_string(i), -1e6, 1e6));
    return r;
}

}  // namespace checks

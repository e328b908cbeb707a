#pragma once
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

// Member names of the game's integer enumerations, for analytics texts, ad placements and logs.
// Each enumeration header specialises EnumNames<E> with its members in declaration order.
template <class E>
struct EnumNames;

// The member name of `value`, or an empty text for a value outside the enumeration.
template <class E>
constexpr std::string_view EnumName(E value) {
    const auto& names = EnumNames<E>::names;
    const auto i = static_cast<std::underlying_type_t<E>>(value);
    if (i < 0 || static_cast<std::size_t>(i) >= names.size()) return {};
    return names[static_cast<std::size_t>(i)];
}

template <class E>
constexpr std::size_t EnumCount() { return EnumNames<E>::names.size(); }

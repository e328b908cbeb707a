#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Named random draws that a run may pin (`--force NAME=VALUE`): a tester or level designer fixes
// one choice — the visitor's sex, a skin texture — while every other draw still comes from the
// seed. A forced draw still takes its number from the random source, so pinning one choice does
// not shift the draws after it.
class ForcedDraws {
public:
    static void Force(const std::string& name, int value);
    static void Clear();
    static std::optional<int> Forced(std::string_view name);

    // A uniform integer in [a, b] (both included), or the forced value when the name is pinned.
    static int Inclusive(std::string_view name, int a, int b);
    // A uniform integer in [a, b), or the forced value.
    static int Exclusive(std::string_view name, int a, int b);
};

}  // namespace engine

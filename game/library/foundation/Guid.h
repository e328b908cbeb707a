#pragma once
#include <string>

namespace ZelkoTools {

// Random 128-bit identifiers in the usual 36-character text (8-4-4-4-12 lower-case hex). They
// come from the system's entropy source, not the game's seeded random, so two installs (or two
// test runs with the same seed) never share one.
class Guid {
public:
    static std::string NewGuidText();
    static bool IsGuidText(const std::string& text);
};

}  // namespace ZelkoTools

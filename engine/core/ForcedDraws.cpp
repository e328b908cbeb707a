/*
 * Lets a table of pinned values override random draws by name. Each draw calls Random first and
 * consults the table afterwards; a pin outside the range of that call is logged and the drawn
 * number stands.
 */
#include "engine/core/ForcedDraws.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {

namespace {

std::map<std::string, int, std::less<>>& Pinned() {
    static std::map<std::string, int, std::less<>> pinned;
    return pinned;
}

int Pick(std::string_view name, int drawn, int lo, int hi) {
    auto f = ForcedDraws::Forced(name);
    if (!f) return drawn;
    if (*f < lo || *f > hi) {
        Log::Warning("Forced draw {}={} is outside {}..{} here; the drawn {} is used", name, *f, lo, hi, drawn);
        return drawn;
    }
    return *f;
}

}  // namespace

void ForcedDraws::Force(const std::string& name, int value) { Pinned()[name] = value; }
void ForcedDraws::Clear() { Pinned().clear(); }

std::optional<int> ForcedDraws::Forced(std::string_view name) {
    auto& p = Pinned();
    if (auto it = p.find(name); it != p.end()) return it->second;
    return std::nullopt;
}

int ForcedDraws::Inclusive(std::string_view name, int a, int b) {
    const int drawn = Random::RangeInclusive(a, b);
    return Pick(name, drawn, std::min(a, b), std::max(a, b));
}

int ForcedDraws::Exclusive(std::string_view name, int a, int b) {
    const int drawn = Random::RangeExclusive(a, b);
    // The upper bound is exclusive, so for (0, 3) pins 0..2 pass. With a == b, say 4 and 4, the
    // same formula would give the empty range 4..3, so a itself is accepted.
    return a == b ? Pick(name, drawn, a, a) : Pick(name, drawn, std::min(a, b), std::max(a, b) - 1);
}

}  // namespace engine

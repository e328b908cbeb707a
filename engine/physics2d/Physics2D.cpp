/*
 * Keeps the pairs of colliders that are not to collide as object ids, not pointers, so a pair can
 * outlive its colliders without dangling. Key puts both ids in index order, so adding, removing
 * and asking work whichever way round the caller names them. Dead pairs are left out of the count
 * and leave the list at the next IgnoreCollision call with two different colliders.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

namespace {

struct Pair {
    ObjectId a, b;  // ordered by index so (a, b) and (b, a) are one pair
};

// The ignore rules go with the engine context: a fresh engine starts with none.
struct PhysicsState {
    std::vector<Pair> ignored;
};

PhysicsState& S() { return EngineContext::Current().Get<PhysicsState>(); }

std::pair<ObjectId, ObjectId> Key(const Collider2D* a, const Collider2D* b) {
    ObjectId x = a->id(), y = b->id();
    // Indices 7 and 3 come back as 3 and 7.
    if (y.index < x.index) std::swap(x, y);
    return {x, y};
}

bool Alive(const Pair& p) { return ObjectRegistry::Resolve(p.a) && ObjectRegistry::Resolve(p.b); }

}  // namespace

void Physics2D::IgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore) {
    if (!a || !b || a == b) return;
    auto& list = S().ignored;
    std::erase_if(list, [](const Pair& p) { return !Alive(p); });  // pairs of destroyed colliders
    auto [x, y] = Key(a, b);
    // Searched after the sweep above, since erasing would invalidate the iterator.
    auto it = std::find_if(list.begin(), list.end(), [x = x, y = y](const Pair& p) { return p.a == x && p.b == y; });
    if (ignore && it == list.end()) list.push_back({x, y});
    if (!ignore && it != list.end()) list.erase(it);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
    if (!a || !b || a == b) return false;
    auto [x, y] = Key(a, b);
    for (const Pair& p : S().ignored)
        if (p.a == x && p.b == y) return true;
    return false;
}

std::size_t Physics2D::IgnoredPairCount() {
    const auto& list = S().ignored;
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), Alive));
}

void Physics2D::Reset() { S().ignored.clear(); }

}  // namespace engine

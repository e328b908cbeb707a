#pragma once
#include <cstddef>

namespace engine {

class Collider2D;

// The 2D collision rules between colliders. Main thread only.
class Physics2D {
public:
    // Switches collisions between the two colliders off (or back on). Null or identical colliders
    // change nothing.
    static void IgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
    // Pairs whose colliders both still live.
    static std::size_t IgnoredPairCount();
    static void Reset();  // forgets every pair (engine start)
};

}  // namespace engine

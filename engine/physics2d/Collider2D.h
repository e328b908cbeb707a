#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

// A 2D collision shape on a scene object: a box of `size` around `offset` in the object's plane.
// Pairs of colliders can be told not to collide (Physics2D::IgnoreCollision).
class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& o) : Component(o), offset(o.offset), size(o.size), isTrigger(o.isTrigger) {}
    Vector2 offset;
    Vector2 size{1, 1};
    bool isTrigger = false;
};

}  // namespace engine

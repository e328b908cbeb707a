#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

// A burst of paper bits over an interface widget (the purchase confetti): coloured bits fly out
// from the object's centre, spin, fall and fade, then remove themselves. Each burst lays the same
// pattern, so it draws nothing from the game's random source.
class UiConfetti : public engine::Component {
public:
    UiConfetti() = default;
    UiConfetti(const UiConfetti& o)
        : engine::Component(o), count(o.count), distance(o.distance), duration(o.duration), bitSize(o.bitSize) {}

    void Play();
    bool isPlaying() const;

    // Scene settings.
    int count = 28;
    float distance = 260;  // how far the bits fly, in canvas units
    float duration = 1.1f;
    engine::Vector2 bitSize{22, 12};

private:
    double _endsAt = -1;
};

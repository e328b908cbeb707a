#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A point along a path (percent of its arc length, 0..1) that calls back when a follower
// crosses it in a matching direction. A "once" trigger then stays spent until re-armed.
struct SplineTrigger {
    enum class Direction { Forward, Backward, Both };
    std::string name;
    float position = 0;  // 0..1 along the arc length
    Direction direction = Direction::Forward;
    bool enabled = true;
    bool once = false;    // fires on the first crossing only, until Reset
    bool spent = false;
    std::function<void()> callback;

    bool Accepts(bool forward) const {
        if (!enabled || spent) return false;
        return direction == Direction::Both || (forward ? direction == Direction::Forward : direction == Direction::Backward);
    }
    void Reset() { spent = false; }
};

// A named set of triggers on one path (e.g. "turns", "transitions").
struct SplineTriggerGroup {
    std::string name;
    bool enabled = true;
    std::vector<SplineTrigger> triggers;

    SplineTrigger* Find(const std::string& triggerName) {
        for (auto& t : triggers)
            if (t.name == triggerName) return &t;
        return nullptr;
    }
    void Reset() {
        for (auto& t : triggers) t.Reset();
    }
};

}  // namespace engine

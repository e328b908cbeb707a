/*
 * Keeps a process-wide list of awoken input event systems, which each one joins in Awake and
 * leaves in its destructor.
 */
#include "game/cameras/InputEventSystem.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

namespace {
// Dropped when the engine starts again; a system leaves the list when it dies.
struct Registry {
    uint64_t generation = 0;
    std::vector<InputEventSystem*> systems;
};
Registry& R() {
    static Registry r;
    // A changed engine generation means the listed pointers belong to an earlier run, so they are
    // dropped before use.
    if (r.generation != engine::Engine::generation()) {
        r.generation = engine::Engine::generation();
        r.systems.clear();
    }
    return r;
}
}  // namespace

InputEventSystem::~InputEventSystem() { std::erase(R().systems, this); }

void InputEventSystem::Awake() {
    auto& systems = R().systems;
    // The search keeps a repeated Awake from listing the system twice.
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.push_back(this);
    engine::ui::EventSystem::EnsureHooked();
}

std::vector<InputEventSystem*> InputEventSystem::All() { return R().systems; }

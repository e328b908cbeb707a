/*
 * Keeps the list of slots that constructors add to and destructors remove from, and searches it by
 * name.
 */
#include "game/core/EventSlot.h"

#include <algorithm>

namespace {
std::vector<EventSlot*>& Registry() {
    // Created on first use, so a slot constructed during static initialisation finds the list
    // ready whichever source file starts first.
    static std::vector<EventSlot*> slots;
    return slots;
}
}  // namespace

EventSlot::EventSlot(const char* name, bool isQuery) : _name(name), _isQuery(isQuery) {
    auto& r = Registry();
    r.push_back(this);
    // Read after the push, so the first slot gets 1. Removing a slot later does not renumber the
    // rest.
    _index = static_cast<int>(r.size());
}

EventSlot::~EventSlot() {
    auto& r = Registry();
    for (auto it = r.begin(); it != r.end(); ++it)
        if (*it == this) {
            r.erase(it);
            break;
        }
}

const std::vector<EventSlot*>& EventSlot::All() { return Registry(); }

EventSlot* EventSlot::Find(std::string_view name) {
    for (EventSlot* s : Registry())
        if (s->name() == name) return s;
    return nullptr;
}

/*
 * Hands out, fills and recycles the slots that object handles point to. Reserve picks a slot, Fill
 * attaches the object, and Free detaches it and bumps the generation so that outstanding handles
 * stop matching.
 */
#include "engine/core/ObjectRegistry.h"

#include <cassert>

namespace engine {

ObjectId ObjectRegistry::Reserve() {
    auto& slots = Slots();
    auto& free = FreeList();
    if (slots.empty()) slots.emplace_back();  // slot 0: the empty handle
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].reserved = true;
    // Until Fill runs, the returned id resolves to null.
    slots[index].object = nullptr;
    return {index, slots[index].generation};
}

void ObjectRegistry::Fill(ObjectId id, Object* obj) {
    auto& slot = Slots()[id.index];
    assert(slot.generation == id.generation);
    slot.object = obj;
    slot.reserved = false;
}

ObjectId ObjectRegistry::Allocate(Object* obj) {
    ObjectId id = Reserve();
    Fill(id, obj);
    return id;
}

void ObjectRegistry::Free(ObjectId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return;
    Slot& slot = slots[id.index];
    // A second Free with the same id stops here; otherwise the index would be listed twice and two
    // objects would share a slot.
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    slot.reserved = false;
    // Wrapping past 4294967295 skips 0, which marks the empty handle.
    if (++slot.generation == 0) slot.generation = 1;
    FreeList().push_back(id.index);
}

size_t ObjectRegistry::LiveCount() {
    size_t n = 0;
    for (auto& s : Slots())
        if (s.object) ++n;
    return n;
}

}  // namespace engine

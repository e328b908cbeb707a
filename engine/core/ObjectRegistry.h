#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;

// A handle to an object slot: the generation tells a live object from a later one that reused
// the slot.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation
    bool operator==(const ObjectId&) const = default;
};

// Generational slot table behind Ref<T>: every Object takes a slot when built and frees it when
// destroyed, so a stale handle reads as empty instead of dangling. Main thread only.
class ObjectRegistry {
public:
    static ObjectId Allocate(Object* obj);
    static void Free(ObjectId id);
    static Object* Resolve(ObjectId id) {
        auto& s = Slots();
        if (id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static size_t LiveCount();

    // While a clone is being made, handles into the source hierarchy are redirected to the
    // matching objects of the copy (reserved up front so forward references resolve).
    struct CloneMap {
        std::unordered_map<uint32_t, ObjectId> remap;  // source index -> reserved copy id
        std::unordered_map<uint32_t, uint32_t> sourceGeneration;
    };
    static ObjectId Reserve();
    static void Fill(ObjectId id, Object* obj);
    static CloneMap* ActiveCloneMap() { return s_cloneMap; }
    static void SetActiveCloneMap(CloneMap* map) { s_cloneMap = map; }
    static ObjectId Remap(ObjectId id) {
        if (!s_cloneMap) return id;
        auto it = s_cloneMap->remap.find(id.index);
        if (it == s_cloneMap->remap.end()) return id;
        auto g = s_cloneMap->sourceGeneration.find(id.index);
        return (g != s_cloneMap->sourceGeneration.end() && g->second == id.generation) ? it->second : id;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        bool reserved = false;
    };
    // Constant-initialised (an empty vector), so every Resolve reads it without a guard; slot 0
    // is added on the first allocation and never handed out.
    static inline std::vector<Slot> s_slots;
    static inline std::vector<uint32_t> s_freeList;
    static std::vector<Slot>& Slots() { return s_slots; }
    static std::vector<uint32_t>& FreeList() { return s_freeList; }
    static inline CloneMap* s_cloneMap = nullptr;
};

}  // namespace engine

#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Non-owning generational handle: reads as empty once its object is destroyed. Anything that
// outlives a frame (callbacks, tweens, routines, fields that point at other objects) holds one.
// It never turns into a raw pointer by itself: a site that takes one writes get().
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* obj) {           // NOLINT: a pointer converts to a handle implicitly
        if (obj) _id = static_cast<const Object*>(obj)->id();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT
    Ref(const Ref& other) : _id(ObjectRegistry::Remap(other._id)) {}
    Ref& operator=(const Ref& other) {
        _id = ObjectRegistry::Remap(other._id);
        return *this;
    }

    T* get() const {
        Object* o = ObjectRegistry::Resolve(_id);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    explicit operator T*() const { return get(); }
    bool alive() const { return get() != nullptr; }
    ObjectId id() const { return _id; }
    void reset() { _id = {}; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    ObjectId _id;
};

}  // namespace engine

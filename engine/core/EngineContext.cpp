#include "engine/core/EngineContext.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
size_t g_nextIndex = 0;
uint64_t g_serial = 0;
}  // namespace

EngineContext::EngineContext() : _serial(++g_serial) {}

EngineContext::~EngineContext() {
    // A state's destructor may touch a state made later: destroy newest first, and once more for
    // any made while destroying.
    while (!_made.empty()) {
        const size_t index = _made.back();
        _made.pop_back();
        Slot& slot = _slots[index];
        if (!slot.ptr) continue;
        // The slot stays filled while its state is destroyed, so the state can still reach itself.
        slot.destroy(slot.ptr);
        slot = {};
    }
}

EngineContext& EngineContext::Make() {
    s_current = new EngineContext();
    return *s_current;
}

void EngineContext::Destroy() {
    EngineContext* ctx = s_current;
    if (!ctx) return;
    delete ctx;  // still current while its states go, so their destructors see their own context
    s_current = nullptr;
}

size_t EngineContext::NextIndex() {
    const size_t index = g_nextIndex++;
    if (index >= kMaxServices) {
        std::fprintf(stderr, "EngineContext: more than %zu kinds of engine state\n", kMaxServices);
        std::abort();
    }
    return index;
}

void* EngineContext::Store(size_t index, void* ptr, void (*destroy)(void*)) {
    _slots[index] = {ptr, destroy};
    _made.push_back(index);
    return ptr;
}

}  // namespace engine

#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ObjectRegistry.h"

namespace engine {

// The engine's one callback list: event-bus slots, widget listeners, platform signals and the
// library's signals are thin faces over it. Its rules, the same for all of them:
// - A dispatch calls the entries present when it began, in order. An entry added during a
//   dispatch runs from the next one.
// - An entry whose owner no longer lives is skipped. A delegate (instance, operation) bound to an
//   engine object is owned by that object. A plain function is owned by its own registration:
//   removing it during a dispatch skips it there if it has not run yet, since nothing else tells
//   whether what it captured still lives. A delegate removed during a dispatch still runs in it
//   while its object lives (the dispatch reads the list as it was).
// - A dispatch allocates nothing in the steady state: the list is changed in place while nothing
//   reads it, and copied on write while a dispatch reads it (the copy being read is freed by its
//   last reader).
// Main thread only.
template <class Fn>
class CallbackList {
public:
    // What a dispatch reads, kept dense; the rest of a registration lives beside it (Cold).
    struct Entry {
        Fn fn;
        const void* instance = nullptr;  // the delegate's instance; null for a plain function
        ObjectId owner;                  // generation 0: not bound to an engine object
    };

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    // Moving hands the entries over; a dispatch running on them finishes on what it read.
    CallbackList(CallbackList&& other) noexcept : _block(std::exchange(other._block, nullptr)), _nextKey(other._nextKey) {}
    CallbackList& operator=(CallbackList&& other) noexcept {
        if (this != &other) {
            Release();
            _block = std::exchange(other._block, nullptr);
            _nextKey = other._nextKey;
        }
        return *this;
    }
    ~CallbackList() { Release(); }

    // Every registration, live or not (a dead owner's entry stays until removed or pruned).
    std::size_t size() const { return _block ? _block->entries.size() : 0; }
    bool empty() const { return size() == 0; }
    std::size_t liveCount() const {
        std::size_t n = 0;
        if (_block)
            for (std::size_t i = 0; i < _block->entries.size(); ++i) n += Live(*_block, i) ? 1 : 0;
        return n;
    }

    // Appends an entry; answers its key (never 0).
    uint32_t Add(Fn fn, const void* instance, const void* tag, ObjectId owner = {}) {
        Block& b = Writable();
        const uint32_t key = ++_nextKey == 0 ? ++_nextKey : _nextKey;
        b.entries.push_back(Entry{std::move(fn), instance, owner});
        b.cold.push_back(Cold{tag, key, instance ? nullptr : std::make_shared<bool>(false)});
        return key;
    }

    // Removes the last registration of (instance, tag); false when there is none.
    bool RemoveLast(const void* instance, const void* tag) {
        if (!_block) return false;
        for (std::size_t i = _block->entries.size(); i-- > 0;)
            if (_block->entries[i].instance == instance && _block->cold[i].tag == tag) return RemoveAt(i);
        return false;
    }

    // Removes the entry Add answered `key` for; false when it is not there.
    bool RemoveKey(uint32_t key) {
        if (!_block || key == 0) return false;
        for (std::size_t i = 0; i < _block->cold.size(); ++i)
            if (_block->cold[i].key == key) return RemoveAt(i);
        return false;
    }

    std::size_t Count(const void* instance, const void* tag) const {
        std::size_t n = 0;
        if (_block)
            for (std::size_t i = 0; i < _block->entries.size(); ++i)
                n += (_block->entries[i].instance == instance && _block->cold[i].tag == tag) ? 1 : 0;
        return n;
    }

    void Clear() {
        if (!_block || _block->entries.empty()) return;
        for (Cold& c : _block->cold)
            if (c.dropped) *c.dropped = true;
        if (_block->readers > 0) {
            Retire(new Block);
        } else {
            _block->entries.clear();
            _block->cold.clear();
        }
    }

    // Forgets the entries whose owner object has died.
    void Prune() {
        if (!_block) return;
        bool any = false;
        for (std::size_t i = 0; i < _block->entries.size(); ++i) any = any || !Live(*_block, i);
        if (!any) return;
        Block& b = Writable();
        std::size_t w = 0;
        for (std::size_t r = 0; r < b.entries.size(); ++r)
            if (Live(b, r)) {
                if (w != r) {
                    b.entries[w] = std::move(b.entries[r]);
                    b.cold[w] = std::move(b.cold[r]);
                }
                ++w;
            }
        b.entries.resize(w);
        b.cold.resize(w);
    }

    // Calls `call(entry)` for every live entry of the list as it is now.
    template <class Call>
    void Dispatch(Call&& call) const {
        Block* b = _block;
        if (!b) return;
        const std::size_t n = b->entries.size();
        if (n == 0) return;
        // A block being read is never changed in place (changes copy it), so its arrays stay
        // where they are for the whole dispatch and need not be looked up after every call.
        const Entry* entries = b->entries.data();
        const Cold* cold = b->cold.data();
        if constexpr (std::is_trivially_copyable_v<Fn>) {
            // One entry: a copy of it is the whole snapshot, nothing to keep alive.
            if (n == 1) {
                if (!Live(entries[0], cold[0])) return;
                const Entry e = entries[0];
                call(e);
                return;
            }
        }
        Reading reading(b);
        for (std::size_t i = 0; i < n; ++i)
            if (Live(entries[i], cold[i])) call(entries[i]);
    }

private:
    struct Cold {
        const void* tag = nullptr;  // identifies the operation, for removal by (instance, tag)
        uint32_t key = 0;           // handed out by Add, for removal by key
        // A plain function's registration, shared by every copy of the list that a dispatch may
        // be reading: set when it is removed.
        std::shared_ptr<bool> dropped;
    };
    struct Block {
        std::vector<Entry> entries;
        std::vector<Cold> cold;  // one per entry
        int readers = 0;
        bool retired = false;  // no longer the current list; freed by its last reader
    };
    // Keeps a block alive while a dispatch walks it.
    struct Reading {
        explicit Reading(Block* b) : block(b) { ++block->readers; }
        ~Reading() {
            if (--block->readers == 0 && block->retired) delete block;
        }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        Block* block;
    };

    static bool Live(const Entry& e, const Cold& c) {
        if (!e.instance && *c.dropped) return false;
        return e.owner.generation == 0 || ObjectRegistry::Resolve(e.owner) != nullptr;
    }
    static bool Live(const Block& b, std::size_t i) { return Live(b.entries[i], b.cold[i]); }

    bool RemoveAt(std::size_t i) {
        // A dispatch reading this list, or an older copy of it, must not call a removed function.
        if (auto& flag = _block->cold[i].dropped) *flag = true;
        if (_block->readers == 0) {
            _block->entries.erase(_block->entries.begin() + static_cast<std::ptrdiff_t>(i));
            _block->cold.erase(_block->cold.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        Block* copy = new Block;
        copy->entries.reserve(_block->entries.size());
        copy->cold.reserve(_block->cold.size());
        for (std::size_t j = 0; j < _block->entries.size(); ++j)
            if (j != i) {
                copy->entries.push_back(_block->entries[j]);
                copy->cold.push_back(_block->cold[j]);
            }
        Retire(copy);
        return true;
    }

    Block& Writable() {
        if (!_block) {
            _block = new Block;
        } else if (_block->readers > 0) {
            Block* copy = new Block;
            copy->entries.reserve(_block->entries.size() + 1);
            copy->cold.reserve(_block->cold.size() + 1);
            copy->entries = _block->entries;
            copy->cold = _block->cold;
            Retire(copy);
        }
        return *_block;
    }
    void Release() {
        if (!_block) return;
        if (_block->readers == 0) delete _block;
        else _block->retired = true;
        _block = nullptr;
    }
    void Retire(Block* next) {
        _block->retired = true;
        _block = next;
    }

    Block* _block = nullptr;
    uint32_t _nextKey = 0;
};

}  // namespace engine

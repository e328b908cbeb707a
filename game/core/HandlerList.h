#pragma once
#include <cstddef>
#include <vector>

// The handler list of one event-bus slot. A raise reads the list as it was when the raise began:
// while a raise is reading, a change (subscribe or unsubscribe from inside a handler) is made on a
// fresh copy, and the copy being read is freed when its last reader is done. Outside a raise the
// list is changed in place, so a raise in the steady state never allocates.
template <class Thunk>
class HandlerList {
public:
    // What a raise calls: kept small so the raise walks a dense array.
    struct Entry {
        void* instance;
        Thunk thunk;
    };
    struct Block {
        std::vector<Entry> entries;
        std::vector<const void*> tags;  // per entry: identifies the operation, for unsubscribing
        int readers = 0;
        bool retired = false;  // no longer the current list; freed by its last reader
    };

    // Keeps a block alive while a raise walks it.
    class Reader {
    public:
        explicit Reader(Block* b) : _b(b) { ++_b->readers; }
        ~Reader() {
            if (--_b->readers == 0 && _b->retired) delete _b;
        }
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        const Entry* begin() const { return _b->entries.data(); }
        const Entry* end() const { return _b->entries.data() + _b->entries.size(); }

    private:
        Block* _b;
    };

    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;
    ~HandlerList() {
        if (!_block) return;
        if (_block->readers == 0) delete _block;
        else _block->retired = true;
    }

    bool empty() const { return !_block || _block->entries.empty(); }
    std::size_t size() const { return _block ? _block->entries.size() : 0; }
    Block* current() const { return _block; }

    void Add(void* instance, Thunk thunk, const void* tag) {
        Block& b = Writable();
        b.entries.push_back({instance, thunk});
        b.tags.push_back(tag);
    }

    // Removes the last registration of (instance, tag); false when there is none.
    bool RemoveLast(const void* instance, const void* tag) {
        if (!_block) return false;
        const auto& entries = _block->entries;
        const auto& tags = _block->tags;
        for (std::size_t i = entries.size(); i-- > 0;) {
            if (entries[i].instance == instance && tags[i] == tag) {
                Block& w = Writable();
                w.entries.erase(w.entries.begin() + static_cast<std::ptrdiff_t>(i));
                w.tags.erase(w.tags.begin() + static_cast<std::ptrdiff_t>(i));
                        return true;
            }
        }
        return false;
    }

    std::size_t Count(const void* instance, const void* tag) const {
        std::size_t n = 0;
        if (_block)
            for (std::size_t i = 0; i < _block->entries.size(); ++i)
                n += (_block->entries[i].instance == instance && _block->tags[i] == tag) ? 1 : 0;
        return n;
    }

    void Clear() {
        if (!_block) return;
        Block& w = Writable();
        w.entries.clear();
        w.tags.clear();
    }

private:
    Block& Writable() {
        if (!_block) {
            _block = new Block;
        } else if (_block->readers > 0) {
            Block* copy = new Block;
            copy->entries = _block->entries;
            copy->tags = _block->tags;
            _block->retired = true;
            _block = copy;
        }
        return *_block;
    }

    Block* _block = nullptr;
};

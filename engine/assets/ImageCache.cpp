/*
 * Keeps decoded and drawn pictures in a least-recently-used list, with a map from key to list node
 * for quick lookup. Get compares a file's size and write time with the stored ones and decodes on
 * a mismatch, while Drawn goes by its key alone. Both look up under the mutex, make the picture
 * without it, then lock again to add it. Adding or lowering the budget evicts from the back of the
 * list.
 */
#include "engine/assets/ImageCache.h"

#include <list>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

#include "engine/assets/PngCodec.h"

namespace engine {

namespace {

struct Entry {
    // Repeated from the index so that Drop can find the map entry from the list node.
    std::string key;
    uintmax_t size = 0;
    std::filesystem::file_time_type written;
    std::shared_ptr<const Image> image;
    size_t bytes = 0;
};

// Drop, Trim and Add do no locking; callers hold the mutex.
struct CacheState {
    std::mutex mutex;
    std::list<Entry> order;  // most recently used first
    // List iterators stay valid when nodes are spliced to the front, so a hit needs no update
    // here.
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    size_t budget = ImageCache::kDefaultBudget;
    size_t bytes = 0;
    size_t decodes = 0;

    void Drop(std::list<Entry>::iterator it) {
        bytes -= it->bytes;
        // Must come before the list erase, which destroys the key.
        index.erase(it->key);
        order.erase(it);
    }
    // A picture larger than the whole budget is evicted as soon as it is added; the caller still
    // has its own pointer.
    void Trim() {
        while (bytes > budget && !order.empty()) Drop(std::prev(order.end()));
    }
    void Add(Entry e) {
        // Two threads may miss on the same key and both make the picture; the later one replaces
        // the earlier, so its bytes are not counted twice.
        if (auto it = index.find(e.key); it != index.end()) Drop(it->second);
        bytes += e.bytes;
        order.push_front(std::move(e));
        index[order.front().key] = order.begin();
        Trim();
    }
};

// Drawn pictures live in their own key space: no file path starts with a NUL.
std::string DrawnKey(const std::string& key) { return std::string(1, '\0') + key; }

CacheState& C() {
    static CacheState s;
    return s;
}

}  // namespace

std::shared_ptr<const Image> ImageCache::Get(const std::filesystem::path& file) {
    std::error_code ec;
    // Size and time are read before decoding, so a file rewritten meanwhile normally mismatches at
    // the next Get and is decoded again.
    const uintmax_t size = std::filesystem::file_size(file, ec);
    const auto written = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file, ec);
    // Makes "art/../a.png" and "a.png" share one entry.
    const std::string key = file.lexically_normal().string();
    auto& c = C();
    if (!ec) {
        std::lock_guard lock(c.mutex);
        if (auto it = c.index.find(key); it != c.index.end()) {
            if (it->second->size == size && it->second->written == written) {
                c.order.splice(c.order.begin(), c.order, it->second);
                return it->second->image;
            }
            c.Drop(it->second);  // the file changed since: decode it afresh
        }
    }
    // Decoded outside the lock: a slow file does not hold up the others.
    auto decoded = PngCodec::ReadFile(file);
    if (!decoded) return nullptr;
    auto image = std::make_shared<const Image>(std::move(*decoded));
    std::lock_guard lock(c.mutex);
    ++c.decodes;
    if (ec) return image;  // no size or time to check it by later: not kept
    c.Add(Entry{key, size, written, image, image->pixels.size()});
    return image;
}

std::shared_ptr<const Image> ImageCache::Drawn(const std::string& key, const std::function<Image()>& draw) {
    const std::string k = DrawnKey(key);
    auto& c = C();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.index.find(k); it != c.index.end()) {
            c.order.splice(c.order.begin(), c.order, it->second);
            return it->second->image;
        }
    }
    // Runs without the lock, so a drawing may itself use the cache.
    auto image = std::make_shared<const Image>(draw());
    if (image->empty()) return image;
    std::lock_guard lock(c.mutex);
    c.Add(Entry{k, 0, {}, image, image->pixels.size()});
    return image;
}

void ImageCache::SetBudget(size_t bytes) {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    c.budget = bytes;
    c.Trim();
}

size_t ImageCache::budget() {
    std::lock_guard lock(C().mutex);
    return C().budget;
}

size_t ImageCache::bytes() {
    std::lock_guard lock(C().mutex);
    return C().bytes;
}

size_t ImageCache::count() {
    std::lock_guard lock(C().mutex);
    return C().order.size();
}

size_t ImageCache::decodes() {
    std::lock_guard lock(C().mutex);
    return C().decodes;
}

// Leaves the budget and the decode count as they are.
void ImageCache::Clear() {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    c.order.clear();
    c.index.clear();
    c.bytes = 0;
}

}  // namespace engine

#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

// A watcher is told of every raise of a notification slot, without its payload. Tools use it
// (scripted input anchored on an event, tests); game components subscribe typed handlers instead.
struct EventWatcher {
    void (*fn)(void* context) = nullptr;
    void* context = nullptr;
};

// What every slot of the event bus has in common: its name, its position in the declaration order
// and the registry of all slots by name.
class EventSlot {
public:
    EventSlot(const EventSlot&) = delete;
    EventSlot& operator=(const EventSlot&) = delete;

    std::string_view name() const { return _name; }
    bool isQuery() const { return _isQuery; }
    // 1-based position in the declaration order of the bus.
    int index() const { return _index; }
    virtual std::size_t subscriberCount() const = 0;
    bool HasSubscribers() const { return subscriberCount() > 0; }

    // Watchers exist on notifications only; false for a query.
    virtual bool AddWatcher(EventWatcher* watcher) = 0;
    virtual bool RemoveWatcher(EventWatcher* watcher) = 0;

    // Every slot, in declaration order.
    static const std::vector<EventSlot*>& All();
    static EventSlot* Find(std::string_view name);

protected:
    EventSlot(const char* name, bool isQuery);
    ~EventSlot();

private:
    const char* _name;
    bool _isQuery;
    int _index = 0;
};

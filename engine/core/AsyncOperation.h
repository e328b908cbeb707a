#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Progress of an asynchronous scene load. Progress climbs to 0.9 while loading and stays there
// until activation is allowed; it reaches 1 (done) when the new scene is active.
class AsyncOperation {
public:
    struct State {
        float progress = 0;
        bool done = false;
        bool allowSceneActivation = true;
        std::vector<std::function<void()>> completed;
    };

    AsyncOperation() : _s(std::make_shared<State>()) {}
    float progress() const { return _s->progress; }
    bool isDone() const { return _s->done; }
    bool allowSceneActivation() const { return _s->allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { _s->allowSceneActivation = allow; }
    void OnCompleted(std::function<void()> f) {
        if (_s->done) f();
        else _s->completed.push_back(std::move(f));
    }
    const std::shared_ptr<State>& state() const { return _s; }

private:
    std::shared_ptr<State> _s;
};

}  // namespace engine

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;

enum class AsyncOperationStatus { None, Succeeded, Failed };

// Shared state of one load: done, succeeded or failed, and what it produced.
struct AssetLoadState {
    std::string key;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    std::shared_ptr<void> asset;   // for data assets
    Ref<GameObject> object;        // for templates and instances
    bool isInstance = false;
    bool released = false;
    float percentComplete = 0;
    std::vector<std::function<void()>> completed;
    void Complete(AsyncOperationStatus s) {
        status = s;
        percentComplete = 1;
        auto callbacks = std::move(completed);
        completed.clear();
        for (auto& cb : callbacks) cb();
    }
};

// Handle of an asynchronous load by key. Completes no earlier than the frame after the request.
template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<AssetLoadState> s) : _s(std::move(s)) {}

    bool IsValid() const { return _s && !_s->released; }
    bool isDone() const { return !_s || _s->status != AsyncOperationStatus::None; }
    AsyncOperationStatus Status() const { return _s ? _s->status : AsyncOperationStatus::Failed; }
    bool Succeeded() const { return Status() == AsyncOperationStatus::Succeeded; }
    float PercentComplete() const { return _s ? _s->percentComplete : 1.0f; }
    const std::string& key() const {
        static const std::string none;
        return _s ? _s->key : none;
    }

    // The loaded object, or null when the load failed, is not done, or was released.
    T* Result() const {
        if (!_s || _s->released || _s->status != AsyncOperationStatus::Succeeded) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return _s->object.get();
        else return static_cast<T*>(_s->asset.get());
    }
    std::shared_ptr<T> SharedResult() const {
        if constexpr (std::is_same_v<T, GameObject>) return nullptr;
        else if (!_s || _s->released || _s->status != AsyncOperationStatus::Succeeded) return nullptr;
        else return std::static_pointer_cast<T>(_s->asset);
    }

    void OnCompleted(std::function<void(const AssetHandle&)> cb) const {
        if (!_s) return;
        if (isDone()) {
            cb(*this);
            return;
        }
        AssetHandle copy = *this;
        _s->completed.push_back([copy, cb = std::move(cb)] { cb(copy); });
    }

    // Lets go of the load; an instance made by the loader is destroyed with it.
    void Release();

    const std::shared_ptr<AssetLoadState>& state() const { return _s; }

private:
    std::shared_ptr<AssetLoadState> _s;
};

void ReleaseAssetLoad(AssetLoadState& s);

template <class T>
void AssetHandle<T>::Release() {
    if (_s && !_s->released) ReleaseAssetLoad(*_s);
}

}  // namespace engine

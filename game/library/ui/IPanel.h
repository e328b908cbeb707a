#pragma once
#include <functional>

namespace engine {
class GameObject;
}

namespace ZelkoTools {

// What an owner (a panel manager) needs of any window: show it, close it, and be told when it
// starts and finishes closing (and whether it asks to be deleted).
class IPanel {
public:
    using CloseStartCallback = std::function<void(IPanel*)>;
    using CloseFinishCallback = std::function<void(IPanel*, bool)>;

    virtual ~IPanel() = default;
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual engine::GameObject* GetGameObject() = 0;
    virtual bool IsShowing() const = 0;
    virtual bool IsClosing() const = 0;
    virtual bool IsCanCloseByBack() const = 0;
    virtual void InitCloseCallbacksInUIManager(CloseStartCallback a_closeStart, CloseFinishCallback a_closeFinish) = 0;
};

}  // namespace ZelkoTools

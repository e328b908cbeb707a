#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/library/foundation/Signal.h"
#include "game/library/foundation/TypeName.h"

namespace ZelkoTools {

// Base of the library's and the game's singleton components; T is the concrete class
// (class GameInstance : public ZelkoTools::AManager<GameInstance>).
//
// The first T that wakes registers itself and initialises (survives scene loads when
// DontDOnLoad() is true, Init(), e_onInitComplete); a second one destroys its own object and
// logs "Two singletons at a time!". I() creates an object named after the class when none
// exists. Subclasses put their set-up in Init() and their tear-down in OnDestroyRoutine().
template <class T>
class AManager : public engine::Component {
public:
    // Raised after each initialisation of an instance.
    static inline Signal<> e_onInitComplete;

    // An instance is registered and alive (one being destroyed counts as absent).
    static bool Exist() {
        T* inst = m_instance.get();
        return inst && !inst->IsMarkedForDestroy() && inst->gameObject() &&
               !inst->gameObject()->IsMarkedForDestroy();
    }

    // The instance; made on first use when none is registered.
    static T* I() {
        if (!Exist()) Create();
        return m_instance.get();
    }

    static T* Create() {
        engine::GameObject* go = engine::GameObject::Create(TypeName<T>());
        T* created = go->AddComponent<T>();
        // Registration normally happened in Awake; an object created while wake-ups are held
        // back registers here and initialises when it wakes.
        if (!Exist()) m_instance = created;
        return m_instance.get();
    }

    static void Destroy(bool a_immediate = false) {
        if (T* inst = m_instance.get()) {
            if (engine::GameObject* go = inst->gameObject()) {
                if (a_immediate)
                    engine::Object::DestroyImmediate(go);
                else
                    engine::Object::Destroy(go);
            }
        }
        m_instance.reset();
    }

    bool m_initialized = false;

    // False: the instance dies with its scene.
    virtual bool DontDOnLoad() const { return false; }
    virtual void OnDestroyRoutine() {}
    virtual void Init() {}

    void Awake() final {
        T* self = static_cast<T*>(this);
        if (!Exist()) {
            if (!m_initialized) InternalInit();
            m_instance = self;
        } else if (m_instance.get() == self) {
            if (!m_initialized) InternalInit();
        } else {
            engine::Log::Error("[ERROR] Two singletons at a time! ({})", m_instance->gameObject()->name());
            engine::Object::Destroy(gameObject());
        }
    }

    void OnDestroy() final { OnDestroyRoutine(); }

protected:
    AManager() = default;
    AManager(const AManager& other) : engine::Component(other) {}

    static inline engine::Ref<T> m_instance;

private:
    void InternalInit() {
        if (DontDOnLoad()) engine::Object::DontDestroyOnLoad(gameObject());
        Init();
        m_initialized = true;
        if (e_onInitComplete.HasSubscribers()) e_onInitComplete.Raise();
    }
};

}  // namespace ZelkoTools

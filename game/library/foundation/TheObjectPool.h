#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/library/foundation/AManager.h"
#include "game/library/foundation/PoolObject.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

namespace ZelkoTools {

// Reusable scene objects handed out by tag: created once, parked inactive under a container
// named after the tag, taken back instead of destroyed.
class TheObjectPool : public AManager<TheObjectPool> {
public:
    // Optional on a pooled object's components: told when handed out and when taken back.
    class IPoolObject {
    public:
        virtual ~IPoolObject() = default;
        virtual void PoolBeginPlay() {}
        virtual void PoolEndPlay() {}
    };

    struct Pool {
        enum class EResizePolicy { LIMIT = 0, REUSE = 1, GROW = 2 };
        std::string tag;
        std::vector<engine::Ref<engine::GameObject>> prefabs;  // used in turn
        int size = 0;
        EResizePolicy resize = EResizePolicy::LIMIT;
    };
    using EResizePolicy = Pool::EResizePolicy;

    // One live pool.
    class GOPool {
    public:
        std::vector<engine::Ref<engine::GameObject>> m_prefabs;
        int m_lastInstantiatedPrefabIndex = 0;
        std::string m_tag;
        std::deque<engine::Ref<PoolObject>> m_availableObjects;
        std::vector<engine::Ref<PoolObject>> m_objectsInUse;  // by pool id; empty: not in use
        EResizePolicy m_resize = EResizePolicy::LIMIT;
        engine::Ref<engine::Transform> m_parent;
        engine::Ref<engine::GameObject> m_poolTransform;
        bool m_usable = false;

        engine::GameObject* Get(engine::Vector3 position, engine::Quaternion rotation, bool a_setPosAndRot);
        void PutBack(PoolObject* a_object);
        void SetActive(PoolObject* a_object, bool a_on);
        bool Resize(size_t newLength);
        void Clear();

    private:
        friend class TheObjectPool;
        bool AddObject(int poolId);
        void RemoveObjectFromUse();
    };

    // Scene data.
    std::vector<Pool> m_pools;
    std::vector<engine::Ref<engine::GameObject>> m_sceneObjects;
    std::vector<std::shared_ptr<engine::Material>> m_materials;

    engine::Ref<engine::Camera> m_cam;
    std::map<std::string, std::unique_ptr<GOPool>> m_poolsTable;
    std::map<std::string, engine::Ref<engine::GameObject>> m_scenObjTable;

    static engine::GameObject* Get(const std::string& a_tag, bool a_setPosAndRot);
    static engine::GameObject* Get(const std::string& a_tag, engine::Vector3 position, engine::Quaternion rotation,
                                   bool a_setPosAndRot);
    // Like Get with placement, only when the position is on the main camera's screen.
    static engine::GameObject* PlayVFX(const std::string& a_id, engine::Vector3 position, engine::Quaternion rotation);
    static bool Has(const std::string& a_tag);
    static void SetActive(const std::string& a_tag, PoolObject* a_object, bool a_on);
    static void PutBack(PoolObject* a_object);
    static engine::GameObject* GetSceneObject(const std::string& a_tag);
    static std::shared_ptr<engine::Material> GetMaterial(int a_index);
    static engine::Transform* GetTransform();

    // Adds a definition (tag = the template's name) unless the tag is listed; used at Init.
    void Add(engine::GameObject* a_template, int a_amount, EResizePolicy a_policy);
    // Creates the pool at once.
    void RuntimeAdd(engine::GameObject* a_template, int a_amount, EResizePolicy a_policy);

    TheObjectPool() = default;
    TheObjectPool(const TheObjectPool& other);

protected:
    void Init() override;
    void OnDestroyRoutine() override;

private:
    void CreatePool(const Pool* a_pool);
    GOPool* Find(const std::string& a_tag);
};

}  // namespace ZelkoTools

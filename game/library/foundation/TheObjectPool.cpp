/*
 * Keeps one live pool per tag and moves pooled objects between a queue of parked ones and a slot
 * for those handed out, the slot index being the object's poolId. Init builds pools from the
 * scene's definitions, and RuntimeAdd adds more later. Get looks up the tag and takes from the
 * front of the queue, while PutBack finds the pool by the tag stored on the object and appends it
 * to the back. On an empty queue the resize policy decides whether an object is reclaimed, created
 * or refused.
 */
#include "game/library/foundation/TheObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Material.h"
#include "game/library/foundation/ExtensionMethods.h"

namespace ZelkoTools {

using engine::GameObject;

namespace {
// Tells the first component that implements IPoolObject and then stops, so on an object with
// several of them one is notified.
void CallPoolHook(GameObject* go, bool begin) {
    for (auto& c : go->components())
        if (auto* hook = dynamic_cast<TheObjectPool::IPoolObject*>(c.get())) {
            if (begin)
                hook->PoolBeginPlay();
            else
                hook->PoolEndPlay();
            return;
        }
}
// Hand-out order, to tell the most recently handed-out object among equal activation times.
uint64_t g_handOutSerial = 0;
}  // namespace

// Copies the scene data alone; the live pools are held by unique_ptr and belong to one manager, so
// a copy builds its own in Init.
TheObjectPool::TheObjectPool(const TheObjectPool& other)
    : AManager<TheObjectPool>(other), m_pools(other.m_pools), m_sceneObjects(other.m_sceneObjects), m_materials(other.m_materials) {}

// ---- the live pool ----

bool TheObjectPool::GOPool::AddObject(int poolId) {
    GameObject* prefab = nullptr;
    if (!m_prefabs.empty()) {
        // Prefabs take turns through the running index: with three prefabs the instances come from
        // 0, 1, 2, then 0 again. The index moves on even if the instantiation then fails.
        prefab = m_prefabs[size_t(m_lastInstantiatedPrefabIndex) % m_prefabs.size()].get();
        ++m_lastInstantiatedPrefabIndex;
    }
    GameObject* instance = prefab ? GameObject::Instantiate(prefab) : nullptr;
    if (!instance) {
        engine::Log::Error("[ERROR] Error while adding objects to the pool!");
        return false;
    }
    instance->SetName(prefab->name());
    auto* po = instance->GetComponent<PoolObject>();
    if (!po) return true;
    // The tag and id are the object's way home: PutBack finds the pool by one and the slot by the
    // other, so they must not change while the object is pooled.
    po->poolTag = m_tag;
    po->poolId = poolId;
    instance->SetParent(m_poolTransform.get(), false);
    instance->SetActive(false);
    m_availableObjects.push_back(po);
    return true;
}

bool TheObjectPool::GOPool::Resize(size_t newLength) {
    // Slots are addressed by poolId, so cutting the vector could drop objects still in use; an
    // equal or larger length passes, and new slots start empty.
    if (newLength < m_objectsInUse.size()) {
        engine::Log::Error("[ERROR] Unable to shrink Array! You may implement it if you want!");
        return false;
    }
    m_objectsInUse.resize(newLength);
    return true;
}

// Reclaims the in-use object with the greatest activationTime, ties going to the higher
// handOutOrder, and parks it so that Get can hand it out again at once. With times 3, 7, 7 and
// orders 1, 2, 3 the third object is taken.
void TheObjectPool::GOPool::RemoveObjectFromUse() {
    int latest = -1;
    for (size_t i = 0; i < m_objectsInUse.size(); ++i) {
        PoolObject* p = m_objectsInUse[i].get();
        if (!p) continue;
        if (latest < 0) {
            latest = int(i);
            continue;
        }
        PoolObject* best = m_objectsInUse[size_t(latest)].get();
        if (p->activationTime > best->activationTime ||
            (p->activationTime == best->activationTime && p->handOutOrder > best->handOutOrder))
            latest = int(i);
    }
    // No slot holds a living object, as when all were destroyed outside the pool; the queue stays
    // empty and Get returns null.
    if (latest < 0) {
        engine::Log::Error("[ERROR] RemoveObjectFromUse:( {} {}", m_tag, -1);
        return;
    }
    PoolObject* p = m_objectsInUse[size_t(latest)].get();
    CallPoolHook(p->gameObject(), false);
    m_objectsInUse[size_t(latest)].reset();
    p->gameObject()->SetActive(false);
    m_availableObjects.push_back(p);
}

GameObject* TheObjectPool::GOPool::Get(engine::Vector3 position, engine::Quaternion rotation, bool a_setPosAndRot) {
    if (!m_usable) return nullptr;
    // Objects destroyed behind the pool's back leave the queue.
    while (!m_availableObjects.empty() && !m_availableObjects.front()) m_availableObjects.pop_front();
    if (m_availableObjects.empty()) {
        switch (m_resize) {
            case EResizePolicy::REUSE: RemoveObjectFromUse(); break;
            case EResizePolicy::GROW: {
                // The new id is the current slot count, and the vector grows by one afterwards to
                // hold it: with 5 slots (0 to 4) the object gets id 5 and the count becomes 6.
                int id = int(m_objectsInUse.size());
                if (AddObject(id)) Resize(m_objectsInUse.size() + 1);
                break;
            }
            case EResizePolicy::LIMIT: break;
        }
    }
    if (m_availableObjects.empty()) return nullptr;
    PoolObject* p = m_availableObjects.front().get();
    m_availableObjects.pop_front();
    if (!p) return nullptr;
    GameObject* go = p->gameObject();
    // Placement comes before activation, so the object does not become active at its old position.
    if (a_setPosAndRot) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    p->handOutOrder = ++g_handOutSerial;
    go->SetActive(true);
    if (p->poolId >= 0 && size_t(p->poolId) < m_objectsInUse.size()) m_objectsInUse[size_t(p->poolId)] = p;
    // The hook runs last, when the slot is already filled, so that a hook which calls PutBack
    // finds its object in use.
    CallPoolHook(go, true);
    return go;
}

void TheObjectPool::GOPool::PutBack(PoolObject* a_object) {
    int id = a_object->poolId;
    if (id < 0 || size_t(id) >= m_objectsInUse.size()) {
        engine::Log::Error("[ERROR] ObjectsInUse Capacity is nit proper! PoolID: {} Capacity: {}", id, m_objectsInUse.size());
        return;
    }
    if (m_objectsInUse[size_t(id)].get() != a_object) return;  // not in use: already parked
    // The slot is emptied before the hook runs, so a second PutBack from inside the hook stops at
    // the test above and cannot queue the object twice.
    m_objectsInUse[size_t(id)].reset();
    GameObject* go = a_object->gameObject();
    CallPoolHook(go, false);
    go->SetParent(m_poolTransform.get(), false);
    go->SetActive(false);
    m_availableObjects.push_back(a_object);
}

void TheObjectPool::GOPool::SetActive(PoolObject* a_object, bool a_on) {
    int id = a_object ? a_object->poolId : -1;
    if (id < 0 || size_t(id) >= m_objectsInUse.size()) return;
    // Switches the object held in the slot; a parked object has an empty slot and stays inactive.
    if (PoolObject* p = m_objectsInUse[size_t(id)].get()) p->gameObject()->SetActive(a_on);
}

void TheObjectPool::GOPool::Clear() {
    // Objects are either queued or in a slot, so both containers must be walked; references to
    // objects already destroyed are empty and skipped.
    for (auto& r : m_availableObjects)
        if (r) engine::Object::Destroy(r->gameObject());
    for (auto& r : m_objectsInUse)
        if (r) engine::Object::Destroy(r->gameObject());
    m_availableObjects.clear();
    m_objectsInUse.clear();
}

// ---- the manager ----

void TheObjectPool::Init() {
    for (auto& so : m_sceneObjects)
        if (so) m_scenObjTable.emplace(so->name(), so);  // the first of a name wins
    for (const auto& p : m_pools) CreatePool(&p);
    m_cam = engine::Camera::main();
    if (!m_cam) engine::Log::Error("Unable to find main Camera on the scene! ({})", gameObject()->name());
}

void TheObjectPool::OnDestroyRoutine() {
    for (auto& [tag, pool] : m_poolsTable) pool->Clear();
    m_poolsTable.clear();
}

void TheObjectPool::CreatePool(const Pool* a_pool) {
    if (!a_pool) return;
    GameObject* first = a_pool->prefabs.empty() ? nullptr : a_pool->prefabs.front().get();
    if (first && !first->GetComponent<PoolObject>()) {
        engine::Log::Error("[ERROR] Missing PoolObject component! {}", a_pool->tag);
        return;
    }
    // The first pool of a tag stays and a later definition is ignored, which keeps objects already
    // handed out tied to the pool that made them.
    if (m_poolsTable.count(a_pool->tag)) return;
    auto pool = std::make_unique<GOPool>();
    pool->m_tag = a_pool->tag;
    pool->m_prefabs = a_pool->prefabs;
    pool->m_resize = a_pool->resize;
    pool->m_parent = transform();
    GOPool* raw = pool.get();
    m_poolsTable[a_pool->tag] = std::move(pool);
    // The pool is in the table by now, so a record without prefabs or with size 0 still reserves
    // its tag: for a non-empty tag Has returns true, and Get returns null without the unknown-tag
    // error.
    if (a_pool->prefabs.empty() || a_pool->size <= 0 || a_pool->tag.empty()) return;  // an unusable record
    raw->m_usable = true;
    raw->m_poolTransform = GameObject::Create(a_pool->tag, gameObject());
    // One slot per id: size 3 gives empty slots 0 to 2, matching the ids passed to AddObject
    // below.
    raw->m_objectsInUse.resize(size_t(a_pool->size));
    for (int i = 0; i < a_pool->size; ++i) raw->AddObject(i);
}

// Changes the definition list alone, so a template added after Init gets no pool from it;
// RuntimeAdd builds one directly.
void TheObjectPool::Add(GameObject* a_template, int a_amount, EResizePolicy a_policy) {
    if (!a_template) return;
    for (const auto& p : m_pools)
        if (p.tag == a_template->name()) return;
    m_pools.push_back(Pool{a_template->name(), {a_template}, a_amount, a_policy});
}

void TheObjectPool::RuntimeAdd(GameObject* a_template, int a_amount, EResizePolicy a_policy) {
    if (!a_template) return;
    Pool p{a_template->name(), {a_template}, a_amount, a_policy};
    CreatePool(&p);
}

TheObjectPool::GOPool* TheObjectPool::Find(const std::string& a_tag) {
    auto it = m_poolsTable.find(a_tag);
    return it == m_poolsTable.end() ? nullptr : it->second.get();
}

GameObject* TheObjectPool::Get(const std::string& a_tag, bool a_setPosAndRot) {
    return Get(a_tag, engine::Vector3(), engine::Quaternion::identity(), a_setPosAndRot);
}

GameObject* TheObjectPool::Get(const std::string& a_tag, engine::Vector3 position, engine::Quaternion rotation, bool a_setPosAndRot) {
    if (!Exist() || a_tag.empty()) return nullptr;
    TheObjectPool* self = m_instance.get();
    GOPool* pool = self->Find(a_tag);
    if (!pool) {
        engine::Log::Error("{} [ERROR] Unable to Find Pool with TAG: {}", self->gameObject()->name(), a_tag);
        return nullptr;
    }
    return pool->Get(position, rotation, a_setPosAndRot);
}

GameObject* TheObjectPool::PlayVFX(const std::string& a_id, engine::Vector3 position, engine::Quaternion rotation) {
    if (!Exist()) return nullptr;
    engine::Camera* cam = engine::Camera::main();
    // An effect out of view returns null without taking an object from the pool, so callers must
    // expect null in ordinary play.
    if (!cam || !ExtensionMethods::IsOnScreen(cam, position, 0, 0)) return nullptr;
    // The on-screen test ignores depth; a point behind the camera (whose projection may still land
    // on the screen) shows nothing either.
    if (cam->WorldToScreenPoint(position).z <= 0) return nullptr;
    return Get(a_id, position, rotation, true);
}

bool TheObjectPool::Has(const std::string& a_tag) {
    if (!Exist() || a_tag.empty()) return false;
    return m_instance->m_poolsTable.count(a_tag) > 0;
}

void TheObjectPool::SetActive(const std::string& a_tag, PoolObject* a_object, bool a_on) {
    if (!Exist()) return;
    if (GOPool* pool = m_instance->Find(a_tag)) pool->SetActive(a_object, a_on);
}

void TheObjectPool::PutBack(PoolObject* a_object) {
    if (!Exist()) {
        engine::Log::Error("[ERROR] Trying to Put Back object to Pool -> But there is no TheObjectPool exists.");
        return;
    }
    if (!a_object) {
        engine::Log::Error("[ERROR] Trying to return NULL Object to the pool!");
        return;
    }
    TheObjectPool* self = m_instance.get();
    GOPool* pool = self->Find(a_object->poolTag);
    if (!pool) {
        engine::Log::Error("{} [ERROR] Unable to Find Pool with TAG: {}", self->gameObject()->name(), a_object->poolTag);
        return;
    }
    pool->PutBack(a_object);
}

GameObject* TheObjectPool::GetSceneObject(const std::string& a_tag) {
    if (!Exist()) return nullptr;
    auto it = m_instance->m_scenObjTable.find(a_tag);
    return it == m_instance->m_scenObjTable.end() ? nullptr : it->second.get();
}

std::shared_ptr<engine::Material> TheObjectPool::GetMaterial(int a_index) {
    if (!Exist() || a_index < 0 || size_t(a_index) >= m_instance->m_materials.size()) return nullptr;
    return m_instance->m_materials[size_t(a_index)];
}

engine::Transform* TheObjectPool::GetTransform() { return Exist() ? m_instance->transform() : nullptr; }

}  // namespace ZelkoTools

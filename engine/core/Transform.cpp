#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

Transform::Transform(const Transform& other)
    : Component(other),
      _localPosition(other._localPosition),
      _localRotation(other._localRotation),
      _localScale(other._localScale) {
    _isRect = other._isRect;
}

uint64_t Transform::RefreshWorldStamp() const {
    // The newest local change along the chain: any change above or here takes a newer clock
    // value. Ancestors are refreshed first, so an unmarked transform never sits below a marked one.
    const Transform* p = parent();
    _worldStamp = p ? std::max(_stamp, p->worldStamp()) : _stamp;
    _worldStale = false;
    return _worldStamp;
}

void Transform::MarkStale() const {
    _worldStale = true;
    if (const GameObject* go = gameObject())
        for (const auto& child : go->_children)
            if (const Transform* t = child->transform(); t && !t->_worldStale) t->MarkStale();
}

void Transform::HierarchyChanged() {
    // A new place in the hierarchy is a change of the world placement; the walk down is forced,
    // since a transform that replaced another may be marked while the children are not.
    _stamp = ++s_clock;
    MarkStale();
}

const Matrix4x4& Transform::World() const {
    const uint64_t stamp = worldStamp();
    if (stamp != _worldFor) {
        const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        const Transform* p = parent();
        _world = p ? p->World() * local : local;
        _worldFor = stamp;
    }
    return _world;
}

const Matrix4x4& Transform::WorldInverse() const {
    const Matrix4x4& world = World();
    if (_inverseFor != _worldFor) {
        _worldInverse = world.inverse();
        _inverseFor = _worldFor;
    }
    return _worldInverse;
}

Vector3 Transform::WorkOutPosition() const {
    const uint64_t stamp = worldStamp();
    if (stamp != _positionFor) {
        const Transform* p = parent();
        _worldPosition = p ? p->TransformPoint(_localPosition) : _localPosition;
        _positionFor = stamp;
    }
    return _worldPosition;
}

void Transform::SetPosition(Vector3 pos) {
    const Transform* p = parent();
    if (p) {
        // The parent's inverse as kept while nothing above it moved (the common case) without
        // the calls that would find that out.
        const bool kept = !p->_worldStale && p->_worldFor == p->_worldStamp && p->_inverseFor == p->_worldFor;
        _localPosition = (kept ? p->_worldInverse : p->WorldInverse()).MultiplyPoint3x4(pos);
    } else {
        _localPosition = pos;
    }
    // Touch: those below are marked (unless they are already, as all are below a marked one).
    _stamp = ++s_clock;
    if (const GameObject* go = gameObject(); !_worldStale && go && !go->_children.empty()) MarkStale();
    // The newest clock value is this transform's own, so it is the world stamp until a change;
    // the parent's inverse has just been brought up to date, so nothing above waits for a look up
    // the chain. A transform moved frame after frame then reads its position back without a walk.
    _worldPosition = pos;
    _positionFor = _stamp;
    _worldStamp = _stamp;
    _worldStale = false;
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? (p->rotation() * _localRotation).normalized() : _localRotation;
}

void Transform::SetRotation(Quaternion q) {
    Transform* p = parent();
    _localRotation = p ? (Quaternion::Inverse(p->rotation()) * q).normalized() : q.normalized();
    Touch();
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), _localScale) : _localScale;
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (gameObject()) gameObject()->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}

size_t Transform::childCount() const { return gameObject() ? gameObject()->childCount() : 0; }

Transform* Transform::GetChild(size_t index) const {
    GameObject* c = gameObject() ? gameObject()->child(index) : nullptr;
    return c ? c->transform() : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
    GameObject* c = gameObject() ? gameObject()->FindChild(path) : nullptr;
    return c ? c->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const { return gameObject() ? gameObject()->GetSiblingIndex() : 0; }
void Transform::SetSiblingIndex(int index) {
    if (gameObject()) gameObject()->SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    if (gameObject()) gameObject()->SetAsLastSibling();
}
void Transform::SetAsFirstSibling() {
    if (gameObject()) gameObject()->SetAsFirstSibling();
}

void Transform::CopyPlacementFrom(const Transform& other) {
    _localPosition = other._localPosition;
    _localRotation = other._localRotation;
    _localScale = other._localScale;
    Touch();
}

}  // namespace engine

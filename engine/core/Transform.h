#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// Placement of a GameObject relative to its parent. The hierarchy itself (parent and ordered
// children) is owned by the GameObjects; the transform reads it from there.
class Transform : public Component {
public:
    Transform() = default;
    // A copy has the placement, not the cached world matrices (it may sit elsewhere).
    Transform(const Transform& other);

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) { _localPosition = p; Touch(); }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) { _localRotation = q.normalized(); Touch(); }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { _localRotation = Quaternion::Euler(e); Touch(); }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { _localScale = s; Touch(); }

    // Read every frame by whatever follows a moving object: the kept value in line, the rest below.
    Vector3 position() const {
        if (!_worldStale && _worldStamp == _positionFor) return _worldPosition;
        return WorkOutPosition();
    }
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    // Both are kept until the placement of this transform or of one above it changes.
    Matrix4x4 localToWorldMatrix() const { return World(); }
    Matrix4x4 worldToLocalMatrix() const { return WorldInverse(); }
    // Grows whenever the world placement may have changed (this transform's own placement, an
    // ancestor's, or its place in the hierarchy); equal stamps mean the same world matrix, so
    // callers can keep what they derived from it.
    uint64_t worldStamp() const { return _worldStale ? RefreshWorldStamp() : _worldStamp; }
    Vector3 TransformPoint(Vector3 p) const { return World().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldInverse().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDeg) { SetLocalRotation(_localRotation * Quaternion::Euler(eulerDeg)); }
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform* GetChild(size_t index) const;
    Transform* Find(const std::string& path) const;  // child by name or "a/b" path
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Copies the local placement of another transform (used when a transform is replaced).
    virtual void CopyPlacementFrom(const Transform& other);
    // A copy of the same kind (a rect transform stays one) for cloning templates.
    virtual std::unique_ptr<Transform> Clone() const { return std::make_unique<Transform>(*this); }
    // Whether this is an interface rect (engine::ui::RectTransform): asked up every rect chain,
    // where a dynamic_cast per level would cost more than the placement itself.
    bool isRect() const { return _isRect; }

protected:
    bool _isRect = false;  // set by the rect transform's constructors

private:
    friend class GameObject;
    // Transforms belong to the main thread, as the hierarchy does.
    static inline uint64_t s_clock = 0;
    // A change of the local placement takes a new clock value and marks the world stamps of this
    // transform and those below it as needing a look up the chain. A marked transform's
    // descendants are all marked, so the walk down stops at the first one already marked.
    void Touch() {
        _stamp = ++s_clock;
        if (!_worldStale) MarkStale();
    }
    void MarkStale() const;
    // Called by the hierarchy when this transform's parent changed or it replaced another.
    void HierarchyChanged();
    uint64_t RefreshWorldStamp() const;
    Vector3 WorkOutPosition() const;
    const Matrix4x4& World() const;
    const Matrix4x4& WorldInverse() const;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    uint64_t _stamp = ++s_clock;                  // the clock when the local placement last changed
    mutable uint64_t _worldStamp = 0;             // the newest stamp along the chain, unless stale
    mutable bool _worldStale = true;
    mutable uint64_t _worldFor = 0, _inverseFor = 0;  // stamps the cached matrices were built for
    mutable Matrix4x4 _world, _worldInverse;
    // The world position as last set or worked out, for the world stamp it holds for: a position
    // set in world space reads back as set, without a trip through the parent's matrix.
    mutable uint64_t _positionFor = 0;
    mutable Vector3 _worldPosition;
};

}  // namespace engine

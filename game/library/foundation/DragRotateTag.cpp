/*
 * Rotates an object by pointer drags. OnPointerDown decides whether a press counts and notes where
 * it began, Update turns the pointer's movement per frame into a rotation step, and OnPointerUp
 * reports a press that never moved as a tap. The step is kept in DeltaPos, which Update shrinks
 * after the release so that the rotation coasts to a stop.
 */
#include "game/library/foundation/DragRotateTag.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene3d/MeshFilter.h"

namespace ZelkoTools {

using engine::Vector3;

DragRotateTag::DragRotateTag() { Cam = engine::Camera::main(); }

// Drag positions, flags, running sums and the subscribers of EventOnFastRotation are left out, so
// a copy starts idle; OnPointerUpEvent does go along.
DragRotateTag::DragRotateTag(const DragRotateTag& o)
    : engine::Component(o), Cam(o.Cam), HeroVisual(o.HeroVisual), RotationAxis(o.RotationAxis),
      bUseCanvasRaycater(o.bUseCanvasRaycater), ROTATE_THRESHOLD(o.ROTATE_THRESHOLD), RotationSpeed(o.RotationSpeed),
      OnPointerUpEvent(o.OnPointerUpEvent), FastRotationThreshold(o.FastRotationThreshold) {}

void DragRotateTag::SetHeroVisual(engine::GameObject* a_visual) {
    HeroVisual = a_visual;
    // Tries again in case there was no main camera at construction; a camera already set is kept.
    if (!Cam) Cam = engine::Camera::main();
}

Vector3 DragRotateTag::DragPoint(engine::Vector2 screen) const {
    // Without a camera, drags are measured in raw screen units instead of world units.
    if (!Cam) return Vector3(screen.x, screen.y, 0);
    Vector3 p = Cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, 10));
    p.z = 0;
    return p;
}

bool DragRotateTag::RayHits(const engine::Ray& ray, const engine::GameObject* target) {
    if (!target) return false;
    for (auto* mf : target->GetComponentsInChildren<engine::MeshFilter>()) {
        if (!mf->sharedMesh) continue;
        engine::Bounds b = mf->sharedMesh->bounds();
        // Begins as an inverted box, so the first corner sets both limits.
        Vector3 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        Vector3 hi = lo * -1.0f;
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the side per axis: i = 5 takes max x, min y, max z. A rotated
            // mesh can have its world extremes at any corner, so all eight are transformed.
            Vector3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
            Vector3 w = mf->transform()->TransformPoint(corner);
            lo = Vector3(std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z));
            hi = Vector3(std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z));
        }
        // Slab test.
        float tmin = 0, tmax = std::numeric_limits<float>::max();
        const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
        const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
        const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
        bool hit = true;
        for (int a = 0; a < 3 && hit; ++a) {
            // A ray parallel to this pair of faces never crosses them, so it must start between
            // them; this also avoids dividing by nearly zero.
            if (std::abs(d[a]) < 1e-8f) {
                hit = o[a] >= l[a] && o[a] <= h[a];
            } else {
                // The nearer face depends on the direction's sign, hence the min and max. From 0
                // along +1, a box from 2 to 4 narrows the range to 2..4; one behind the origin
                // gives a negative tmax and fails, as tmin starts at 0.
                float t1 = (l[a] - o[a]) / d[a], t2 = (h[a] - o[a]) / d[a];
                tmin = std::max(tmin, std::min(t1, t2));
                tmax = std::min(tmax, std::max(t1, t2));
                hit = tmin <= tmax;
            }
        }
        if (hit) return true;
    }
    return false;
}

void DragRotateTag::OnPointerDown(engine::ui::PointerEventData& e) {
    if (bUseCanvasRaycater) {
        bRaycastHit = true;
        bPointerDown = true;
    } else {
        engine::Camera* main = engine::Camera::main();
        if (main && RayHits(main->ScreenPointToRay(e.position), HeroVisual.get())) {
            bRaycastHit = true;
            bPointerDown = true;
        } else {
            bRaycastHit = false;
        }
    }
    DeltaPos = Vector3();
    // Zero means no position has been taken yet; the first Update of the press only stores one, so
    // the object does not jump.
    PrevMousePos = Vector3();
    ClickPos = DragPoint(e.position);
}

void DragRotateTag::OnPointerUp(engine::ui::PointerEventData&) {
    // Must come before bPointerDown is cleared, and relies on Update having set bMoved.
    if (!bMoved && bPointerDown && OnPointerUpEvent) OnPointerUpEvent();
    bPointerDown = false;
}

void DragRotateTag::Update() {
    Vector3 current = DragPoint(engine::Input::mousePosition());
    if (!bPointerDown) {
        bMoved = false;
        // Per frame, a step of 10 becomes 9, then 8.1, until it is close enough to zero to be
        // cleared below.
        DeltaPos.x *= 0.9f;
    } else if (PrevMousePos.x == 0 && PrevMousePos.y == 0 && PrevMousePos.z == 0) {
        PrevMousePos = current;
    } else {
        // With RotationSpeed 10, a move of 0.3 to the left gives a step of 0.3 * 10 / 3 = 1.
        DeltaPos = Vector3((PrevMousePos.x - current.x) * RotationSpeed / 3, (PrevMousePos.y - current.y) * RotationSpeed / 3, 0);
        PrevMousePos = current;
        if (!bMoved) {
            Vector3 diff = ClickPos - current;
            // The distance stays squared, so ROTATE_THRESHOLD is compared with 2.25 for a move of
            // 1.5.
            float d = diff.x * diff.x + diff.y * diff.y + diff.z * diff.z;
            float now = engine::Time::timeSinceLevelLoad();
            // The sum grows only before a drag counts as moved, and only within two seconds of the
            // last one that did; after a longer pause it starts over.
            if (now - LastRotationTime > 2.0f) {
                CummulativeDeltaPosX = 0;
            } else {
                CummulativeDeltaPosX += d;
                if (CummulativeDeltaPosX >= FastRotationThreshold) {
                    EventOnFastRotation.Raise();
                    CummulativeDeltaPosX = 0;
                }
            }
            // Until the threshold is passed the step is discarded, so a slightly shaky tap does
            // not turn the object.
            bMoved = d > ROTATE_THRESHOLD;
            if (bMoved)
                LastRotationTime = now;
            else
                DeltaPos = Vector3();
        }
    }
    if (bRaycastHit && !engine::Mathf::Approximately(DeltaPos.x, 0) && HeroVisual) {
        engine::Transform* t = HeroVisual->transform();
        // Multiplying on the right turns the object about its own axis, not its parent's.
        t->SetLocalRotation(t->localRotation() * engine::Quaternion::AngleAxis(DeltaPos.x, RotationAxis));
    } else {
        DeltaPos = Vector3();
    }
}

}  // namespace ZelkoTools

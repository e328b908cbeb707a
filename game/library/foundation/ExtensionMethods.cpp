/*
 * Independent helpers that keep no state between calls, covering object removal, sprite loading,
 * hierarchy search, random values, 2D geometry and text formatting. Input they cannot use leads to
 * a fallback result instead of an error. The sprite loaders test the image again once the asset
 * has arrived, since it may be gone by then.
 */
#include "game/library/foundation/ExtensionMethods.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Screen.h"
#include "engine/routine/Wait.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Sprite.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "game/library/foundation/PoolExtensionMethods.h"
#include "game/library/foundation/PoolObject.h"

namespace ZelkoTools {

using engine::Vector2;
using engine::Vector3;

// Asks the pool helpers which way of removal applies, so callers need not know whether the object
// is pooled.
void ExtensionMethods::CustomDestroy(const engine::Ref<engine::GameObject>& GO) {
    if (!GO) return;
    if (PoolExtensionMethods::IsPooled(GO.get()))
        PoolExtensionMethods::PoolDestroy(GO);
    else
        PoolExtensionMethods::ADestroy(GO);
}

bool ExtensionMethods::IsOnScreen(const engine::Camera* Cam, Vector3 WolrdPos, float WidthOffset, float HeightOffset) {
    if (!Cam) return false;
    Vector3 p = Cam->WorldToScreenPoint(WolrdPos);
    // The offsets widen the screen on both sides: width 1080 with offset 50 accepts x between -50
    // and 1130, ends excluded. Depth plays no part.
    return -WidthOffset < p.x && p.x < float(engine::Screen::width()) + WidthOffset && -HeightOffset < p.y &&
           p.y < float(engine::Screen::height()) + HeightOffset;
}

engine::AssetHandle<engine::Sprite> ExtensionMethods::LoadSpriteAsync(engine::ui::Image* I, const std::string& Address) {
    auto handle = engine::Assets::LoadAssetAsync<engine::Sprite>(Address);
    // Captured as a Ref instead of the raw pointer so the callback can test whether the image
    // still exists.
    engine::Ref<engine::ui::Image> image = I;
    handle.OnCompleted([image](const engine::AssetHandle<engine::Sprite>& h) {
        if (!image || !h.Succeeded()) return;
        if (auto sprite = h.SharedResult()) image->sprite = sprite;
    });
    return handle;
}

// The parameters are taken by value because the routine goes on after the caller's arguments may
// have gone.
engine::Routine ExtensionMethods::LoadSprite(engine::Ref<engine::ui::Image> I, std::string UID) {
    auto handle = engine::Assets::LoadAssetAsync<engine::Sprite>(UID);
    while (!handle.isDone()) co_await engine::NextFrame();
    if (!I || !handle.Succeeded()) co_return;
    I->sprite = handle.SharedResult();
}

// Searches depth first, starting with the transform itself, so a deep match under an earlier child
// wins over a shallow one under a later child.
engine::Transform* ExtensionMethods::FindTransformByName(engine::Transform* a_transform, const std::string& a_name) {
    if (a_name.empty() || !a_transform) return nullptr;
    if (a_transform->gameObject()->name() == a_name) return a_transform;
    engine::GameObject* go = a_transform->gameObject();
    for (size_t i = 0; i < go->childCount(); ++i)
        if (auto* found = FindTransformByName(go->child(i)->transform(), a_name)) return found;
    return nullptr;
}

// Looks at direct children only. A miss returns the transform passed in, so a null check does not
// tell whether the child was found.
engine::Transform* ExtensionMethods::GetTransformInChildByName(engine::Transform* a_transform, const std::string& a_parentId) {
    if (!a_transform) return a_transform;
    engine::GameObject* go = a_transform->gameObject();
    for (size_t i = 0; i < go->childCount(); ++i)
        if (go->child(i)->name() == a_parentId) return go->child(i)->transform();
    return a_transform;
}

Vector3 ExtensionMethods::RandomPointInsideCollider(const engine::Bounds& b) {
    // Half the size on either side: center 2 and size 4 give x from 0 to 4. The point keeps the
    // center's z.
    Vector3 c = b.center(), e = b.size() * 0.5f;
    return Vector3(engine::Random::Range(c.x - e.x, c.x + e.x), engine::Random::Range(c.y - e.y, c.y + e.y), c.z);
}

Vector3 ExtensionMethods::NearInCircleRaidus(Vector3 InitialPos, float Radius) {
    // A uniform point of the unit disc.
    float angle = engine::Random::Range(0.0f, 2.0f * float(M_PI));
    // The square root spreads points evenly by area: a quarter of the disc lies within half the
    // radius, and sqrt(0.25) is 0.5. Without it they would crowd the middle.
    float r = std::sqrt(engine::Random::Value());
    return Vector3(InitialPos.x + std::cos(angle) * r * Radius, InitialPos.y + std::sin(angle) * r * Radius, InitialPos.z);
}

int ExtensionMethods::RandomNear(int Value, int Delta) {
    // The upper end is excluded: 10 with Delta 3 gives 7 to 12. The limits keep results at 1 or
    // more.
    return engine::Random::RangeExclusive(std::max(1, Value - Delta), std::max(2, Value + Delta));
}

std::vector<int> ExtensionMethods::RndNums(int Min, int Max, int Amount) {
    std::vector<int> out;
    if (Min >= Max) return out;
    // Widened first, as the difference of two ints can overflow an int.
    long long span = (long long)Max - Min;
    // Asking for the whole range returns it in ascending order, without random draws.
    if (span == Amount) {
        for (int v = Min; v < Max; ++v) out.push_back(v);
        return out;
    }
    if (Amount > span) return out;
    // Repeated values are dropped, and the cap of 100 draws ends the loop even when free values
    // are rare. The result can therefore be shorter than Amount, and callers must check its size.
    for (int draw = 0; draw < 100 && int(out.size()) < Amount; ++draw) {
        int v = engine::Random::RangeExclusive(Min, Max);
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    }
    return out;
}

// Turns counter-clockwise with y up: (1, 0) by 90 degrees becomes (0, 1).
Vector2 ExtensionMethods::Rotate(Vector2 v, float Degrees) {
    float r = Degrees * float(M_PI) / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
}

float ExtensionMethods::Angle(Vector2 v) {
    // With x passed first, the angle runs clockwise from the y axis: (0, 1) is 0 and (1, 0) is 90.
    // Negative x gives a negative angle, so (-1, 0) moves from -90 to 270.
    float a = std::atan2(v.x, v.y) * 180.0f / float(M_PI);
    return v.x < 0 ? a + 360.0f : a;
}

std::string ExtensionMethods::GetBigNumWithPrefix(const std::string& s, bool UseSpace) {
    static const std::array<const char*, 23> suffixes = {"",   "K",  "M",  "B",  "T",  "AA", "AB", "AC",
                                                         "AD", "AE", "AF", "AG", "AH", "AI", "AJ", "AK",
                                                         "AL", "AM", "AN", "AO", "AP", "AQ", "AR"};
    if (s.empty()) return "-1";
    size_t n = s.size();
    // The first group has one to three digits: "12345" splits after "12" and becomes "12.3K".
    // Four-digit input shows two decimals, so "1234" becomes "1.23K". Further digits are cut, not
    // rounded. Every character counts as a digit, including a sign.
    size_t lead = n % 3 == 0 ? 3 : n % 3;
    std::string out = s.substr(0, std::min(lead, n));
    if (n > 3) {
        size_t after = n == 4 ? 2 : 1;
        out += "." + s.substr(lead, after);
    }
    // A full leading group would otherwise count one step too many: "123456" gives 6 / 3 - 1 = 1,
    // which is "K".
    size_t index = n / 3 - (n % 3 == 0 ? 1 : 0);
    if (UseSpace) out += " ";
    // The table reaches index 22, enough for 69 digits; longer numbers get the fallback text.
    out += index < suffixes.size() ? suffixes[index] : " o_O";
    return out;
}

std::string ExtensionMethods::ToPercent(double Value, bool bAddSymbol) {
    // A plain floor of the double product: 0.29 * 100 is 28.999999999999996 and gives 28.
    double scaled = std::floor(Value * 100.0);
    // Clamped before the cast because converting a double outside the integer's range is
    // undefined; infinity and NaN give 0.
    long long v = std::isfinite(scaled) ? (long long)std::clamp(scaled, -9.2e18, 9.2e18) : 0;
    return std::to_string(v) + (bAddSymbol ? "%" : "");
}

Vector2 ExtensionMethods::WorldToCanvasCoords(Vector3 Pos, Vector2 CanvasSize) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return Vector2();
    Vector3 v = cam->WorldToViewportPoint(Pos);
    // Viewport coordinates run from 0 to 1, so 0.5 is subtracted to put the origin in the center:
    // 0.75 on a width of 1000 gives 250.
    return Vector2((v.x - 0.5f) * CanvasSize.x, (v.y - 0.5f) * CanvasSize.y);
}

// Tabs are kept.
std::string ExtensionMethods::RemoveNewLinesAndSpaces(const std::string& InStr) {
    std::string out;
    for (char c : InStr)
        if (c != '\n' && c != '\r' && c != ' ') out.push_back(c);
    return out;
}

engine::Tween ExtensionMethods::DODefaultPunchScale(engine::Transform* InTransform, float a_punchScaleCoef, float a_dur) {
    if (!InTransform) return engine::Tween();
    return engine::TransformTweens::PunchScale(InTransform, Vector3(a_punchScaleCoef, a_punchScaleCoef, a_punchScaleCoef), a_dur, 1, 1.0f);
}

}  // namespace ZelkoTools

/*
 * Creates a run of resource icons, one load at a time, and sends each towards a destination. Init
 * turns the item into a count and starts Spawn, which waits for each instantiate before asking for
 * the next. A loaded icon is parented, placed, scaled and given its sprite, then released through
 * SetDistort. The icon with the last index also receives the bunch's own object and destroys it on
 * landing.
 */
#include "game/library/ui/UIResVFXBunchAsync.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Image.h"
#include "game/library/foundation/ExtensionMethods.h"
#include "game/library/foundation/PoolExtensionMethods.h"
#include "game/library/ui/UIResVFXAsync.h"

namespace ZelkoTools {

namespace {
// Lets go of a load still in flight when the routine's frame goes away (the bunch died).
struct CancelIfPending {
    engine::AssetHandle<engine::GameObject> handle;
    ~CancelIfPending() {
        // Only an unfinished load is released; a finished one has already handed its icon to the
        // loop.
        if (!handle.isDone()) handle.Release();
    }
};
}  // namespace

// An amount of 5 gives 5 icons, 50 gives 12, and zero or less gives none; a null item gives 10.
int UIResVFXBunchAsync::IconCount(const Item* a_item) {
    if (!a_item) return kIconsWithoutItem;
    return std::clamp(a_item->amount, 0, kMaxIcons);
}

engine::RoutineHandle UIResVFXBunchAsync::Init(const Item* a_item, const std::string& IconPath,
                                               engine::Transform* Destination, engine::Vector3 StartPos, float Scale) {
    return StartCoroutine(Spawn(IconCount(a_item), IconPath, Destination, StartPos, Scale));
}

// The path is taken by value and the destination as a Ref because the routine outlives the call to
// Init, and the destination may be destroyed between frames.
engine::Routine UIResVFXBunchAsync::Spawn(int a_count, std::string a_iconPath, engine::Ref<engine::Transform> a_dest,
                                          engine::Vector3 a_startPos, float a_scale) {
    for (int i = 0; i < a_count; ++i) {
        // Declared inside the loop so that each load has its own guard, which goes away with the
        // iteration or with the routine's frame.
        CancelIfPending load{engine::Assets::InstantiateAsync(ResVFXAsyncAddressablePath)};
        while (!load.handle.isDone()) co_await engine::NextFrame();
        engine::GameObject* icon = load.handle.Result();
        if (!icon) continue;  // the loader has logged why
        icon->transform()->SetParent(transform(), false);
        icon->transform()->SetPosition(a_startPos);
        icon->transform()->SetLocalScale({a_scale, a_scale, a_scale});
        auto* vfx = icon->GetComponent<UIResVFXAsync>();
        if (!vfx) {
            engine::Log::Error("[ERROR] Resource icon template '{}' has no UIResVFXAsync", ResVFXAsyncAddressablePath);
            PoolExtensionMethods::ADestroy(icon);
            continue;
        }
        engine::ui::Image* image = icon->GetComponent<engine::ui::Image>();
        if (!image) image = icon->GetComponentInChildren<engine::ui::Image>(true);
        if (image) ExtensionMethods::LoadSpriteAsync(image, a_iconPath);
        // Comes after the placement above, since SetDistort reads the icon's position and scale as
        // its starting point.
        vfx->SetDistort(i, a_dest.get(), i == a_count - 1 ? gameObject() : nullptr, nullptr);
    }
}

}  // namespace ZelkoTools

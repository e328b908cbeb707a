#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "game/library/meta/Item.h"

namespace ZelkoTools {

// Spawns the flying icons of one received resource, one after another, under itself.
class UIResVFXBunchAsync : public engine::Component {
public:
    static constexpr int kMaxIcons = 12;
    static constexpr int kIconsWithoutItem = 10;

    std::string ResVFXAsyncAddressablePath;

    // Starts creating the icons; the returned routine runs until all are created (await it
    // with WaitFor). Destroying the bunch cancels the load in progress.
    engine::RoutineHandle Init(const Item* a_item, const std::string& IconPath, engine::Transform* Destination,
                               engine::Vector3 StartPos, float Scale);
    static int IconCount(const Item* a_item);

private:
    engine::Routine Spawn(int a_count, std::string a_iconPath, engine::Ref<engine::Transform> a_dest,
                          engine::Vector3 a_startPos, float a_scale);
};

}  // namespace ZelkoTools

#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/library/foundation/Signal.h"
#include "game/library/meta/GACHA.h"
#include "game/library/meta/LootBoxConfigSO.h"

namespace ZelkoTools {

// The player's row of loot-box slots: boxes arrive, are acknowledged, open on a wall-clock
// timer (which keeps running while the app is closed), can be sped up, and open into gacha
// rewards. Supply boxes live in fixed slots and restart after every opening. Every change is
// saved at once.
class LootBoxController : public engine::Component {
public:
    static constexpr const char* SAVE_FILE_KEY = "LootBoxesSaveKey";

    Signal<LootBoxStoreData> e_onInitDone;
    Signal<LootBoxStoreData> e_onUpdate;
    Signal<LootBoxData, int, std::vector<Item>> e_onLootBoxOpenReward;

    std::shared_ptr<const LootBoxConfigSO> data;
    LootBoxStoreData playerBoxes;
    engine::Ref<ZelkoTools::GACHA> GACHA;

    void BeginPlay();
    void ToggleTickCoroutine(bool a_on);
    void BoxAction(int a_slotIndex, int a_amount);
    int AddBox(const std::string& a_newBoxId);
    LootBoxData* GetMyBox(int a_slotIndex);
    void SetIdle(int a_slotIndex);
    void StartOpen(int a_slotIndex);
    void SpeedUp(int a_slotIndex, int a_amount);
    void OpenBox(const LootBoxData* a_openMe, int a_amount);
    void OpenSlot(int a_slotIndex);
    void RemoveBoxFromSlot(int a_slotIndex);
    int FreeSlotsAmount() const;
    int FreeSlotIndex() const;
    int OpeningBoxAmount(bool a_exceptSupply) const;
    bool OpeningLimitReached() const;
    void Save() const;

    // Elapsed seconds from timeLabel to now; a box that has run its time becomes ready.
    void RefreshTimer(LootBoxData& a_box);
    static DateTime UtcNow();

private:
    void UpdateAndSave();
    void InitPlayerSlots();
    LootBoxData* SlotBox(int a_slotIndex);
    engine::Routine TimerRoutine();

    engine::RoutineHandle m_timerRoutine;
};

}  // namespace ZelkoTools

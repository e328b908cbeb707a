/*
 * Runs a row of loot-box slots held in playerBoxes, which is both the live state and what gets
 * saved. BeginPlay merges the stored row with the layout from data; after that BoxAction moves a
 * box through NEW, IDLE, OPENING and READY_TO_OPEN. Elapsed time is worked out afresh from
 * timeLabel at each refresh and not counted up, so a missed tick loses nothing. Changes go out
 * through e_onUpdate and then to Persistence, while an opened box hands its rewards to the
 * listeners of e_onLootBoxOpenReward.
 */
#include "game/library/meta/LootBoxController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/routine/Wait.h"
#include "game/library/foundation/Persistence.h"

namespace ZelkoTools {

using EState = LootBoxData::EState;

DateTime LootBoxController::UtcNow() { return DateTime::FromTm(engine::WallClock::UtcNowTm()); }

// Needs data to be assigned beforehand, since the gacha tables and the length of the slot row both
// come from it. An already assigned GACHA is kept; otherwise the component is looked up on the
// object and added if absent.
void LootBoxController::BeginPlay() {
    if (!GACHA) {
        ZelkoTools::GACHA* g = GetComponent<ZelkoTools::GACHA>();
        GACHA = g ? g : gameObject()->AddComponent<ZelkoTools::GACHA>();
    }
    if (data) GACHA->Init(data->GACHAData);
    InitPlayerSlots();
}

void LootBoxController::InitPlayerSlots() {
    static const LootBoxStoreData kNoLayout;
    const LootBoxStoreData& layout = data ? data->storeDataSettings : kNoLayout;
    auto catalogueCopy = [&](const std::string& id) -> std::optional<LootBoxData> {
        const LootBoxData* b = data ? data->GetBox(id) : nullptr;
        return b ? std::optional<LootBoxData>(*b) : std::nullopt;
    };

    LootBoxStoreData saved;
    bool haveSaved = false;
    // A null default stands for "nothing stored", which keeps a first start apart from a stored
    // row that cannot be read. Both end in a rebuilt row, but just the second logs an error.
    nlohmann::json stored = Persistence::GetEncrypted<nlohmann::json>(SAVE_FILE_KEY, nlohmann::json());
    if (!stored.is_null()) {
        try {
            saved = stored.get<LootBoxStoreData>();
            haveSaved = true;
        } catch (const std::exception& e) {
            engine::Log::Error("[ERROR] Saved loot boxes are unreadable: {}", e.what());
        }
    }

    // Slots are matched by index, so a stored row is usable just when it has as many slots as the
    // layout. If the layout grows from 4 to 5 slots, the stored row is dropped and built anew.
    if (haveSaved && saved.slots.size() == layout.slots.size()) {
        playerBoxes = saved;
        for (size_t i = 0; i < layout.slots.size(); ++i) {
            const auto& layoutSlot = layout.slots[i];
            auto& slot = playerBoxes.slots[i];
            bool layoutNamesBox = layoutSlot && !layoutSlot->id.empty();
            if (layoutNamesBox) {
                bool savedEmpty = !slot || slot->id.empty();
                // A non-supply box named by the layout is put back as a fresh catalogue copy at
                // each start, whatever was stored there. A supply box is copied in just when the
                // stored slot is empty.
                if (savedEmpty || !layoutSlot->IsSupply()) {
                    slot = catalogueCopy(layoutSlot->id);
                } else if (slot->IsSupply()) {
                    // Keeps its elapsed time; takes the current opening time and reward count.
                    if (auto fresh = catalogueCopy(layoutSlot->id)) {
                        slot->openConditions.max = fresh->openConditions.max;
                        slot->openConditions.type = fresh->openConditions.type;
                        slot->openConditions.id = fresh->openConditions.id;
                        slot->rewardAmount = fresh->rewardAmount;
                    }
                }
            } else if (slot && slot->IsSupply()) {
                // The layout no longer names a box here, so a leftover supply box goes. Ordinary
                // boxes the player was given stay.
                slot.reset();
            }
        }
    } else {
        engine::Log::Warning("Init new Loot boxes store for player!");
        playerBoxes = LootBoxStoreData{};
        std::vector<int> newSupply;
        for (const auto& layoutSlot : layout.slots) {
            std::optional<LootBoxData> box;
            if (layoutSlot && layoutSlot->IsSupply()) box = catalogueCopy(layoutSlot->id);
            // A supply box missing from the catalogue leaves its slot empty, so the row keeps
            // the layout's length and is not rebuilt at every start.
            if (box) newSupply.push_back(int(playerBoxes.slots.size()));
            playerBoxes.slots.push_back(std::move(box));
        }
        // New supply boxes start out ready. With max 3600 the label is set to now and moved back
        // 3600 seconds, so RefreshTimer finds 3600 >= 3600. The label has to be set first, because
        // SpeedUp ignores a box without one.
        for (int i : newSupply) {
            playerBoxes.slots[i]->timeLabel = UtcNow();
            SpeedUp(i, playerBoxes.slots[i]->openConditions.max);
        }
    }

    // The limit is taken from the layout and not from the stored row, so a changed configuration
    // applies to existing players too.
    playerBoxes.simultaneousOpeningBoxesCount = layout.simultaneousOpeningBoxesCount;
    e_onInitDone.Raise(playerBoxes);
    for (int i = 0; i < int(playerBoxes.slots.size()); ++i) {
        auto& slot = playerBoxes.slots[i];
        // Supply boxes need no tap to start. Those already OPENING or READY_TO_OPEN are left
        // alone, as StartOpen would reset their elapsed time.
        if (slot && slot->IsSupply() && (slot->state == EState::NONE || slot->state == EState::IDLE)) StartOpen(i);
    }
    Save();
}

void LootBoxController::ToggleTickCoroutine(bool a_on) {
    bool running = m_timerRoutine.IsRunning();
    if (a_on) {
        if (running) {
            engine::Log::Error("[ERROR] Tick Coroutine is already running!");
            return;
        }
        m_timerRoutine = StartCoroutine(TimerRoutine());
    } else {
        if (!running) {
            engine::Log::Error("[ERROR] Unable to stop coroutine: Tick Coroutine is not running!");
            return;
        }
        StopCoroutine(m_timerRoutine);
        m_timerRoutine = {};
    }
}

// Refreshes the opening boxes about once a second and ends when the object is inactive.
// RefreshTimer can raise e_onUpdate while the loop holds references into slots, so listeners may
// empty a slot but must not change the row's length.
engine::Routine LootBoxController::TimerRoutine() {
    // Real seconds: the timers follow the wall clock, not the game's time scale.
    while (gameObject()->activeInHierarchy()) {
        for (auto& slot : playerBoxes.slots)
            if (slot && !slot->id.empty() && slot->state == EState::OPENING) RefreshTimer(*slot);
        co_await engine::WaitRealtime(1.0);
    }
}

void LootBoxController::RefreshTimer(LootBoxData& a_box) {
    double seconds = UtcNow().MinutesSince(a_box.timeLabel) * 60.0;
    // Rounding keeps a product such as 59.9999 from being cut to 59, and the clamp keeps the value
    // within int before the cast. A clock set back gives a negative amount, and the box simply
    // goes on waiting.
    a_box.openConditions.amount = int(std::nearbyint(std::clamp(seconds, -2.0e9, 2.0e9)));
    // The state test makes the change to ready, with its event and save, happen once per opening.
    // The box is not touched after UpdateAndSave, whose listeners may already have removed it.
    if (a_box.openConditions.amount >= a_box.openConditions.max && a_box.state != EState::READY_TO_OPEN) {
        a_box.state = EState::READY_TO_OPEN;
        UpdateAndSave();
    }
}

// One entry point for a tap on a slot: the box's state picks the step. a_amount counts just for an
// OPENING box, as seconds to skip. A box in state NONE does nothing.
void LootBoxController::BoxAction(int a_slotIndex, int a_amount) {
    LootBoxData* box = GetMyBox(a_slotIndex);
    if (!box) return;
    switch (box->state) {
        case EState::NEW: SetIdle(a_slotIndex); break;
        case EState::IDLE: StartOpen(a_slotIndex); break;
        case EState::OPENING: SpeedUp(a_slotIndex, a_amount); break;
        case EState::READY_TO_OPEN: OpenSlot(a_slotIndex); break;
        default: break;
    }
}

// Returns the index of the slot filled, or -1 when the id is unknown or the row is full. The slot
// gets its own copy, so the catalogue box stays as it is.
int LootBoxController::AddBox(const std::string& a_newBoxId) {
    const LootBoxData* box = data ? data->GetBox(a_newBoxId) : nullptr;
    if (!box) {
        engine::Log::Error("[ERROR] Unable to find loot box by UID: {}", a_newBoxId);
        return -1;
    }
    int index = FreeSlotIndex();
    if (index < 0) {
        engine::Log::Error("[ERROR] There is no free slot!");
        return -1;
    }
    LootBoxData copy = *box;
    copy.state = EState::NEW;
    playerBoxes.slots[index] = copy;
    UpdateAndSave();
    return index;
}

LootBoxData* LootBoxController::SlotBox(int a_slotIndex) {
    if (a_slotIndex < 0 || a_slotIndex >= int(playerBoxes.slots.size())) return nullptr;
    auto& slot = playerBoxes.slots[a_slotIndex];
    return slot ? &*slot : nullptr;
}

LootBoxData* LootBoxController::GetMyBox(int a_slotIndex) {
    if (a_slotIndex < 0 || a_slotIndex >= int(playerBoxes.slots.size())) {
        engine::Log::Error("[ERROR] GetMyBox -> Bad Parameters!");
        return nullptr;
    }
    return SlotBox(a_slotIndex);
}

void LootBoxController::SetIdle(int a_slotIndex) {
    LootBoxData* box = SlotBox(a_slotIndex);
    if (!box) return;
    box->state = EState::IDLE;
    UpdateAndSave();
}

void LootBoxController::StartOpen(int a_slotIndex) {
    LootBoxData* box = SlotBox(a_slotIndex);
    if (!box || box->id.empty()) {
        engine::Log::Error("[ERROR] Unablet o fidn box in slot! {0}", a_slotIndex);
        return;
    }
    // Supply boxes neither obey the limit nor count towards it. With a limit of 1 and one ordinary
    // box opening, 1 >= 1 refuses a second; a limit of 0 refuses every ordinary box.
    if (!box->IsSupply() && OpeningLimitReached()) {
        engine::Log::Error("[ERROR] Simultaneous opening boxes limit reached!");
        return;
    }
    box->timeLabel = UtcNow();
    box->openConditions.amount = 0;
    box->state = EState::OPENING;
    UpdateAndSave();
}

// Skips time by moving the start back. A label of 12:00:00 sped up by 300 becomes 11:55:00, so at
// 12:01:00 the box counts 360 seconds. Because the label is saved, the gain survives a restart.
void LootBoxController::SpeedUp(int a_slotIndex, int a_amount) {
    LootBoxData* box = SlotBox(a_slotIndex);
    if (!box || box->timeLabel.IsMinValue()) return;
    box->timeLabel = box->timeLabel.AddSeconds(-int64_t(a_amount));
    RefreshTimer(*box);
    // RefreshTimer reports just the step to ready, so a speed-up that leaves the box still opening
    // has to be announced and saved here.
    UpdateAndSave();
}

void LootBoxController::OpenBox(const LootBoxData* a_openMe, int a_amount) {
    if (!a_openMe) return;
    LootBoxData box = *a_openMe;  // the slot may change under the reward's listeners
    std::vector<Item> rewards;
    // The draw count is boxes times rewards per box: 2 boxes of 3 rewards ask for 6. Without a
    // gacha component or a result, the event still goes out with an empty list.
    if (GACHA)
        if (auto drawn = GACHA->OpenBox(box.gachaId, a_amount * box.rewardAmount)) rewards = std::move(*drawn);
    e_onLootBoxOpenReward.Raise(box, a_amount, rewards);
}

void LootBoxController::OpenSlot(int a_slotIndex) {
    LootBoxData* box = SlotBox(a_slotIndex);
    if (!box) return;
    OpenBox(box, 1);
    // Looked up again because listeners of the reward event may have emptied or refilled the slot,
    // leaving the earlier pointer stale.
    box = SlotBox(a_slotIndex);
    if (!box) return;
    if (!box->IsSupply()) {
        RemoveBoxFromSlot(a_slotIndex);
        return;
    }
    box->openConditions.amount = 0;
    box->state = EState::IDLE;
    box->timeLabel = DateTime();
    // Supply boxes are exempt from the opening limit, so this restart is not refused. StartOpen
    // also sets the new label and saves.
    StartOpen(a_slotIndex);
}

void LootBoxController::RemoveBoxFromSlot(int a_slotIndex) {
    if (a_slotIndex < 0 || a_slotIndex >= int(playerBoxes.slots.size())) return;
    // Empties the slot but keeps it in the row, whose length must go on matching the layout for
    // the next load.
    playerBoxes.slots[a_slotIndex].reset();
    UpdateAndSave();
}

int LootBoxController::FreeSlotsAmount() const {
    int n = 0;
    for (const auto& s : playerBoxes.slots)
        if (!s) ++n;
    return n;
}

int LootBoxController::FreeSlotIndex() const {
    for (int i = 0; i < int(playerBoxes.slots.size()); ++i)
        if (!playerBoxes.slots[i] || playerBoxes.slots[i]->id.empty()) return i;
    return -1;
}

int LootBoxController::OpeningBoxAmount(bool a_exceptSupply) const {
    int n = 0;
    for (const auto& s : playerBoxes.slots)
        if (s && !s->id.empty() && s->state == EState::OPENING && !(a_exceptSupply && s->IsSupply())) ++n;
    return n;
}

bool LootBoxController::OpeningLimitReached() const {
    return OpeningBoxAmount(true) >= playerBoxes.simultaneousOpeningBoxesCount;
}

void LootBoxController::Save() const { Persistence::SaveEncrypted(SAVE_FILE_KEY, playerBoxes); }

// Listeners run before the save, so changes they make to playerBoxes are stored as well.
void LootBoxController::UpdateAndSave() {
    e_onUpdate.Raise(playerBoxes);
    Save();
}

}  // namespace ZelkoTools

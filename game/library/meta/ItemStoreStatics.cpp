/*
 * Moves items between two stores by removing from the source and then adding to the destination.
 * The destination is asked first whether it can hold the amount, and a failed check leaves both
 * stores as they were.
 */
#include "game/library/meta/ItemStoreStatics.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace ZelkoTools {

namespace {
// Checked before the source gives anything up, so a refused add never loses the items.
bool Fits(const ItemStore& dst, const Item& moved) {
    // Checked without the cap because the moves also add without it; the two flags must agree.
    if (dst.Fits(moved, false)) return true;
    engine::Log::Error("[ERROR] Unable to move {} {} {} -> the destination cannot hold that many!", moved.amount, moved.type, moved.id);
    return false;
}
}  // namespace

bool ItemStoreStatics::MoveItemTo(ItemStore* a_src, ItemStore* a_dst, const Item* a_item) {
    if (!a_src || !a_dst || !a_item) return false;
    const Item* stored = a_src->Get(a_item->type, a_item->id);
    if (!stored) return false;
    // A copy is needed because Remove may erase the entry that the pointer leads to.
    Item moved = *stored;
    if (!Fits(*a_dst, moved)) return false;
    if (!a_src->Remove(moved.type, moved.id, moved.amount, true)) return false;
    a_dst->Add(moved, false);
    return true;
}

bool ItemStoreStatics::MoveItemTo(ItemStore* a_src, int a_dstAvailableCapacity, ItemStore* a_dst, const Item* a_item) {
    if (a_dstAvailableCapacity <= 0 || !a_src || !a_dst || !a_item) return false;
    const Item* stored = a_src->Get(a_item->type, a_item->id);
    if (!stored || stored->amount == 0) return false;
    // With a capacity of 5, 8 asked for and 3 held, 3 are moved.
    int n = std::min({a_dstAvailableCapacity, a_item->amount, stored->amount});
    // A negative count would move items the wrong way.
    if (n <= 0) return false;
    Item moved = *stored;
    moved.amount = n;
    if (!Fits(*a_dst, moved)) return false;
    if (!a_src->Remove(moved.type, moved.id, n, true)) return false;
    a_dst->Add(moved, false);
    return true;
}

}  // namespace ZelkoTools

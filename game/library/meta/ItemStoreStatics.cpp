#include "game/library/meta/ItemStoreStatics.h"

#include <algorithm>

namespace ZelkoTools {

bool ItemStoreStatics::MoveItemTo(ItemStore* a_src, ItemStore* a_dst, const Item* a_item) {
    if (!a_src || !a_dst || !a_item) return false;
    const Item* stored = a_src->Get(a_item->type, a_item->id);
    if (!stored) return false;
    Item moved = *stored;
    if (!a_src->Remove(moved.type, moved.id, moved.amount, true)) return false;
    a_dst->Add(moved, false);
    return true;
}

bool ItemStoreStatics::MoveItemTo(ItemStore* a_src, int a_dstAvailableCapacity, ItemStore* a_dst, const Item* a_item) {
    if (a_dstAvailableCapacity <= 0 || !a_src || !a_dst || !a_item) return false;
    const Item* stored = a_src->Get(a_item->type, a_item->id);
    if (!stored || stored->amount == 0) return false;
    int n = std::min({a_dstAvailableCapacity, a_item->amount, stored->amount});
    // A negative count would move items the wrong way.
    if (n <= 0) return false;
    Item moved = *stored;
    moved.amount = n;
    if (!a_src->Remove(moved.type, moved.id, n, true)) return false;
    a_dst->Add(moved, false);
    return true;
}

}  // namespace ZelkoTools

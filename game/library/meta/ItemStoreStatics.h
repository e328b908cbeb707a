#pragma once
#include "game/library/meta/ItemStore.h"

namespace ZelkoTools {

// Moving items between two stores.
class ItemStoreStatics {
public:
    // Moves the source's whole stored amount of the item's type and id (the item's own amount
    // is not used).
    static bool MoveItemTo(ItemStore* a_src, ItemStore* a_dst, const Item* a_item);
    // Moves min(capacity, item's amount, source amount).
    static bool MoveItemTo(ItemStore* a_src, int a_dstAvailableCapacity, ItemStore* a_dst, const Item* a_item);
};

}  // namespace ZelkoTools

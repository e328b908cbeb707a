/*
 * Reads the tattoo catalogue from JSON into plain structs, pack by pack with the tattoos nested
 * inside, and finds packs by number. Texts go through JsonFields and numbers through a single
 * ContentNumbers, which is told the current list and position before the numbers there are read. A
 * thrown reason lands in `error` and the half-filled catalogue is discarded, so a caller gets a
 * whole catalogue or none.
 */
#include "game/content/PackCatalogData.h"

#include "engine/core/Log.h"
#include "game/content/ContentNumbers.h"
#include "game/content/JsonFields.h"

namespace {
// Pack and tattoo numbers go into asset keys; an item number is a tattoo number or a pack-prefixed
// one (1011); skin types 1 to 4; a price is what a wallet can hold.
constexpr int kMaxPack = 999, kMaxTattoo = 9999, kMaxItem = 99999, kMaxSkinType = 4, kMaxColorIndex = 999;
// Prices are held in an int, and this bound still fits a 32-bit one.
constexpr int kMaxPrice = 1000000000;
}  // namespace

std::optional<PackCatalogData> PackCatalogData::FromJson(const nlohmann::json& j, std::string& error) {
    using F = JsonFields;
    try {
        PackCatalogData c;
        ContentNumbers n;
        const auto& packs = F::Arr(j, "packs");
        for (size_t i = 0; i < packs.size(); ++i) {
            const auto& p = packs[i];
            auto in = n.In("packs", i);
            Pack pack;
            pack.number = n.Whole(p, "number", 1, kMaxPack);
            pack.object = F::Str(p, "object");
            pack.key = F::Str(p, "key");
            pack.unlockType = F::Str(p, "unlockType");
            pack.price = n.Whole(p, "price", 0, kMaxPrice);
            pack.title = F::Str(p, "title");
            const auto& tattoos = F::Arr(p, "tattoos");
            for (size_t k = 0; k < tattoos.size(); ++k) {
                const auto& t = tattoos[k];
                auto at = n.In("tattoos", k);
                Tattoo tt;
                tt.number = n.Whole(t, "number", 1, kMaxTattoo);
                tt.itemNumber = n.Whole(t, "itemNumber", 1, kMaxItem);
                tt.design = F::Str(t, "design");
                tt.designData = F::Str(t, "designData");
                tt.skinType = n.Whole(t, "skinType", 1, kMaxSkinType);
                tt.colorPack = F::Str(t, "colorPack");
                tt.colorIndex = n.Whole(t, "colorIndex", 0, kMaxColorIndex);
                tt.rarity = F::Str(t, "rarity");
                tt.unlockType = F::Str(t, "unlockType");
                tt.templateKey = F::Str(t, "template");
                tt.outlineKey = F::Str(t, "outline");
                pack.tattoos.push_back(std::move(tt));
            }
            c.packs.push_back(std::move(pack));
        }
        // Asked once for all the numbers of the file, before the catalogue is handed out.
        n.Verdict();
        return c;
    } catch (const F::Bad& e) {
        error = e.what();
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    // Reached through the handlers alone, with `error` already filled.
    return std::nullopt;
}

std::shared_ptr<PackCatalogData> PackCatalogData::LoadFile(const std::filesystem::path& file) {
    return JsonFields::Load<PackCatalogData>(file, "Tattoo catalogue");
}

// The first pack with the number wins if there are duplicates, and an unknown number gives null.
// The pointer leads into `packs`, so it must not outlive the catalogue or a change to that list.
const PackCatalogData::Pack* PackCatalogData::FindPack(int number) const {
    for (const auto& p : packs)
        if (p.number == number) return &p;
    return nullptr;
}

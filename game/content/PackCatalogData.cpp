#include "game/content/PackCatalogData.h"

#include "engine/core/Log.h"
#include "game/content/JsonFields.h"

std::optional<PackCatalogData> PackCatalogData::FromJson(const nlohmann::json& j, std::string& error) {
    using F = JsonFields;
    try {
        PackCatalogData c;
        for (const auto& p : F::Arr(j, "packs")) {
            Pack pack;
            pack.number = F::Int(p, "number");
            pack.object = F::Str(p, "object");
            pack.key = F::Str(p, "key");
            pack.unlockType = F::Str(p, "unlockType");
            pack.price = F::Int(p, "price");
            pack.title = F::Str(p, "title");
            for (const auto& t : F::Arr(p, "tattoos")) {
                Tattoo tt;
                tt.number = F::Int(t, "number");
                tt.itemNumber = F::Int(t, "itemNumber");
                tt.design = F::Str(t, "design");
                tt.designData = F::Str(t, "designData");
                tt.skinType = F::Int(t, "skinType");
                tt.colorPack = F::Str(t, "colorPack");
                tt.colorIndex = F::Int(t, "colorIndex");
                tt.rarity = F::Str(t, "rarity");
                tt.unlockType = F::Str(t, "unlockType");
                tt.templateKey = F::Str(t, "template");
                tt.outlineKey = F::Str(t, "outline");
                pack.tattoos.push_back(std::move(tt));
            }
            c.packs.push_back(std::move(pack));
        }
        return c;
    } catch (const F::Bad& e) {
        error = e.what();
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::shared_ptr<PackCatalogData> PackCatalogData::LoadFile(const std::filesystem::path& file) {
    return JsonFields::Load<PackCatalogData>(file, "Tattoo catalogue");
}

const PackCatalogData::Pack* PackCatalogData::FindPack(int number) const {
    for (const auto& p : packs)
        if (p.number == number) return &p;
    return nullptr;
}

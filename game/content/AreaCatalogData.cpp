#include "game/content/AreaCatalogData.h"

#include "engine/core/Log.h"
#include "game/content/JsonFields.h"

const AreaCatalogData::Area* AreaCatalogData::Find(bool isGirl, int area) const {
    for (const auto& a : isGirl ? girl : boy)
        if (a.area == area) return &a;
    return nullptr;
}

std::optional<AreaCatalogData> AreaCatalogData::FromJson(const nlohmann::json& j, std::string& error) {
    using F = JsonFields;
    try {
        AreaCatalogData c;
        for (const char* kind : {"Boy", "Girl"}) {
            for (const auto& a : F::Arr(j, kind)) {
                Area A;
                A.area = F::Int(a, "area");
                A.name = F::Str(a, "name");
                A.side = F::Str(a, "side");
                A.border = F::Str(a, "border");
                const auto& at = F::Arr(a, "at");
                const auto& sz = F::Arr(a, "size");
                if (at.size() != 3 || sz.size() != 2) throw F::Bad("\"at\" or \"size\" has the wrong length");
                A.at = {at[0].get<float>(), at[1].get<float>(), at[2].get<float>()};
                A.size = {sz[0].get<float>(), sz[1].get<float>()};
                A.attach = F::Int(a, "attach");
                A.alternative = F::Need(a, "alternative").is_boolean() && a["alternative"].get<bool>();
                (kind[0] == 'B' ? c.boy : c.girl).push_back(std::move(A));
            }
        }
        return c;
    } catch (const F::Bad& e) {
        error = e.what();
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::shared_ptr<AreaCatalogData> AreaCatalogData::LoadFile(const std::filesystem::path& file) {
    return JsonFields::Load<AreaCatalogData>(file, "Area catalogue");
}

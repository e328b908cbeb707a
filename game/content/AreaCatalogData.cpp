/*
 * Reads the area lists of both visitor kinds from JSON and finds an area by its number. FromJson
 * fills a local catalogue, so a caller gets either a complete one or nothing plus an error text.
 */
#include "game/content/AreaCatalogData.h"

#include "engine/core/Log.h"
#include "game/content/ContentNumbers.h"
#include "game/content/JsonFields.h"

namespace {
// Areas are numbered from 1 by visitor kind; places are metres in visitor space, sizes positive.
constexpr int kMaxArea = 99, kMaxAttachment = 31;
// The minimum size lies above zero, so a zero or negative size is out of range.
constexpr double kMaxPlace = 10.0, kMinSize = 1e-4, kMaxSize = 10.0;
}  // namespace

// Searches by number, not by position, so the lists may be in any order. The pointer refers into
// the vector and lasts only while that list is unchanged.
const AreaCatalogData::Area* AreaCatalogData::Find(bool isGirl, int area) const {
    for (const auto& a : isGirl ? girl : boy)
        if (a.area == area) return &a;
    return nullptr;
}

std::optional<AreaCatalogData> AreaCatalogData::FromJson(const nlohmann::json& j, std::string& error) {
    using F = JsonFields;
    try {
        AreaCatalogData c;
        ContentNumbers n;
        for (const char* kind : {"Boy", "Girl"}) {
            const auto& list = F::Arr(j, kind);
            for (size_t i = 0; i < list.size(); ++i) {
                const auto& a = list[i];
                auto in = n.In(kind, i);
                Area A;
                A.area = n.Whole(a, "area", 1, kMaxArea);
                A.name = F::Str(a, "name");
                A.side = F::Str(a, "side");
                A.border = F::Str(a, "border");
                const auto& at = F::Arr(a, "at");
                const auto& sz = F::Arr(a, "size");
                // Checked before indexing, since reading past the end of a const JSON array is
                // undefined.
                if (at.size() != 3 || sz.size() != 2) throw F::Bad("\"at\" or \"size\" has the wrong length");
                A.at = {n.FloatValue(at[0], "at[0]", -kMaxPlace, kMaxPlace), n.FloatValue(at[1], "at[1]", -kMaxPlace, kMaxPlace),
                        n.FloatValue(at[2], "at[2]", -kMaxPlace, kMaxPlace)};
                A.size = {n.FloatValue(sz[0], "size[0]", kMinSize, kMaxSize), n.FloatValue(sz[1], "size[1]", kMinSize, kMaxSize)};
                A.attach = n.Whole(a, "attach", 0, kMaxAttachment);
                // A value that is not a boolean, such as 1, counts as false and is not an error.
                A.alternative = F::Need(a, "alternative").is_boolean() && a["alternative"].get<bool>();
                (kind[0] == 'B' ? c.boy : c.girl).push_back(std::move(A));
            }
        }
        // Stays after the last number, because `n` has been passed every one of them.
        n.Verdict();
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

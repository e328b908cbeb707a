/*
 * Reads one camera asset from JSON: positions, then tilts and pans, then the optional area
 * numbers. All numbers go through one ContentNumbers object with a range and a label, and both
 * kinds of exception end as an error text and an empty result.
 */
#include "game/content/CameraAreaData.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/content/ContentNumbers.h"
#include "game/content/JsonFields.h"

namespace {
// Camera places are metres around the visitor; tilt and pan are degrees; areas are numbered from 1.
constexpr double kMaxPlace = 100.0, kMaxAngle = 360.0;
constexpr int kMaxArea = 99;
}  // namespace

std::optional<CameraAreaData> CameraAreaData::FromJson(const nlohmann::json& j, std::string& error) {
    using F = JsonFields;
    try {
        CameraAreaData c;
        ContentNumbers n;
        const auto& positions = F::Arr(j, "_cameraPositions");
        for (size_t i = 0; i < positions.size(); ++i) {
            const auto& p = positions[i];
            // The shape is tested first, so the three index reads below stay inside the array.
            if (!p.is_array() || p.size() != 3) throw F::Bad("a camera position is not [x, y, z]");
            auto in = n.In("_cameraPositions", i);
            c._cameraPositions.emplace_back(n.FloatValue(p[0], "[0]", -kMaxPlace, kMaxPlace), n.FloatValue(p[1], "[1]", -kMaxPlace, kMaxPlace),
                                            n.FloatValue(p[2], "[2]", -kMaxPlace, kMaxPlace));
        }
        // Tilt and pan share one loop; each key is paired with the vector it fills and also labels
        // its numbers, as in "_panValues[2]".
        const std::pair<const char*, std::vector<float>*> angles[] = {{"_tiltValues", &c._tiltValues}, {"_panValues", &c._panValues}};
        for (const auto& [key, out] : angles) {
            const auto& list = F::Arr(j, key);
            for (size_t i = 0; i < list.size(); ++i)
                out->push_back(n.FloatValue(list[i], std::string(key) + "[" + std::to_string(i) + "]", -kMaxAngle, kMaxAngle));
        }
        // The key may be absent, which leaves `areas` empty; if present, its entries must lie
        // between 1 and 99.
        if (j.contains("areas")) {
            const auto& list = F::Arr(j, "areas");
            for (size_t i = 0; i < list.size(); ++i) c.areas.push_back(n.WholeValue(list[i], "areas[" + std::to_string(i) + "]", 1, kMaxArea));
        }
        n.Verdict();
        return c;
    } catch (const F::Bad& e) {
        error = e.what();
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::shared_ptr<CameraAreaData> CameraAreaData::LoadFile(const std::filesystem::path& file) {
    return JsonFields::Load<CameraAreaData>(file, "Area camera asset");
}

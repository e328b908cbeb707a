#include "game/content/CameraAreaData.h"

#include "engine/core/Log.h"
#include "game/content/JsonFields.h"

std::optional<CameraAreaData> CameraAreaData::FromJson(const nlohmann::json& j, std::string& error) {
    using F = JsonFields;
    try {
        CameraAreaData c;
        for (const auto& p : F::Arr(j, "_cameraPositions")) {
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
                throw F::Bad("a camera position is not [x, y, z]");
            c._cameraPositions.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        }
        for (const auto& v : F::Arr(j, "_tiltValues")) {
            if (!v.is_number()) throw F::Bad("a tilt is not a number");
            c._tiltValues.push_back(v.get<float>());
        }
        for (const auto& v : F::Arr(j, "_panValues")) {
            if (!v.is_number()) throw F::Bad("a pan is not a number");
            c._panValues.push_back(v.get<float>());
        }
        if (j.contains("areas"))
            for (const auto& v : F::Arr(j, "areas")) {
                if (!v.is_number_integer()) throw F::Bad("an area number is not a whole number");
                c.areas.push_back(v.get<int>());
            }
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

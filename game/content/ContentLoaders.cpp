/*
 * Connects content types to the asset loader, one load function per type, so that a key can be
 * turned into a parsed object. The data types parse themselves from the file path, while materials
 * are assembled here from JSON, with their texture read at the same time. A material that fails at
 * a step returns null after an error is logged, so a half-built one is not handed out.
 */
#include "game/content/ContentLoaders.h"

#include "engine/assets/Assets.h"
#include "engine/assets/PngCodec.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/SceneLoaders.h"
#include "engine/scene3d/Texture2D.h"
#include "game/content/AreaCatalogData.h"
#include "game/content/CameraAreaData.h"
#include "game/content/ContentPaths.h"
#include "game/content/DesignData.h"
#include "game/content/JsonFields.h"
#include "game/content/PackCatalogData.h"
#include "game/content/PaletteData.h"

namespace {

std::shared_ptr<engine::Material> LoadMaterial(const std::string& key, const std::filesystem::path& file) {
    std::string error;
    auto j = JsonFields::ReadFile(file, error);
    if (!j || !j->is_object()) {
        engine::Log::Error("Material '{}' {}", key, j ? "is not a JSON object" : error);
        return nullptr;
    }
    auto m = std::make_shared<engine::Material>(j->value("shader", std::string("Standard")), key);
    if (j->contains("_Color")) {
        // The type is tested first because get<std::string>() throws on a non-string; both a wrong
        // type and an unparsable colour end as an empty c.
        auto c = (*j)["_Color"].is_string() ? PaletteData::ParseColor((*j)["_Color"].get<std::string>()) : std::nullopt;
        if (!c) {
            engine::Log::Error("Material '{}' has a \"_Color\" that is not #rrggbb[aa]", key);
            return nullptr;
        }
        m->SetColor(*c);
    }
    if (j->contains("_MainTex")) {
        const auto& t = (*j)["_MainTex"];
        // A value that is not a string skips Resolve, leaves img empty and gets the error below. A
        // string that Resolve refuses returns early, so one bad key does not log two errors.
        auto texFile = t.is_string() ? ContentPaths::Resolve(t.get<std::string>(), "material '" + key + "'") : std::nullopt;
        if (t.is_string() && !texFile) return nullptr;  // refused, and logged, above
        auto img = texFile ? engine::PngCodec::ReadFile(*texFile) : std::nullopt;
        if (!img) {
            engine::Log::Error("Material '{}': its \"_MainTex\" texture cannot be read", key);
            return nullptr;
        }
        m->SetMainTexture(std::make_shared<engine::Texture2D>(std::move(*img), t.get<std::string>()));
    }
    return m;
}

}  // namespace

void ContentLoaders::Register() {
    static uint64_t registered = 0;
    // The engine generation tells one run from the next, so a new run registers again. 0 marks
    // that nothing has been registered yet.
    if (registered != 0 && registered == engine::Engine::generation()) return;
    registered = engine::Engine::generation();
    engine::RegisterSceneLoaders();
    engine::Assets::RegisterLoader<DesignData>([](const std::string&, const std::filesystem::path& f) { return DesignData::LoadFile(f); });
    engine::Assets::RegisterLoader<PackCatalogData>(
        [](const std::string&, const std::filesystem::path& f) { return PackCatalogData::LoadFile(f); });
    engine::Assets::RegisterLoader<PaletteData>([](const std::string&, const std::filesystem::path& f) { return PaletteData::LoadFile(f); });
    engine::Assets::RegisterLoader<CameraAreaData>(
        [](const std::string&, const std::filesystem::path& f) { return CameraAreaData::LoadFile(f); });
    engine::Assets::RegisterLoader<AreaCatalogData>(
        [](const std::string&, const std::filesystem::path& f) { return AreaCatalogData::LoadFile(f); });
    // Passed directly because it needs the key too, for the material's name and its log lines.
    engine::Assets::RegisterLoader<engine::Material>(LoadMaterial);
}

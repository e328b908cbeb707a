/*
 * Remaps and clamps numbers, sets screen and log behaviour, opens web pages, loads the
 * configuration template across frames and XORs 16-bit text.
 */
#include "game/library/foundation/Utils.h"

#include <SDL.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/routine/Wait.h"

namespace ZelkoTools {

float Utils::Remap(float Value, engine::Vector2 From, engine::Vector2 To, bool bClamped) {
    float r = Remap(Value, From.x, From.y, To.x, To.y);
    // 15 taken from (0, 10) to (0, 100) remaps to 150 and is cut to 100.
    if (bClamped) {
        if (r < To.x)
            r = To.x;
        else if (r > To.y)
            r = To.y;
    }
    return r;
}

void Utils::SleepAndLogDisable() {
    // The screen saver belongs to SDL's video subsystem, so without that the setting is left
    // alone.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_DisableScreenSaver();
#ifdef NDEBUG
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
#else
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
#endif
}

bool Utils::OpenURL(const std::string& url, const std::string&) { return engine::Browser::OpenURL(url); }

engine::Routine Utils::LoadConfigPrefab(engine::Ref<engine::Transform> Parent) {
    auto handle = engine::Assets::InstantiateAsync(ConfigPrefabKey);
    while (!handle.isDone()) co_await engine::NextFrame();
    engine::GameObject* go = handle.Result();
    if (!handle.Succeeded() || !go) {
        engine::Log::Error("Unable to load Confgis!");
        co_return;
    }
    // The load spans frames, so Parent is tested after it; with none, the instance stays where it
    // was created.
    if (Parent) go->transform()->SetParent(Parent.get(), false);
}

std::optional<std::u16string> Utils::XorEncryption(std::u16string_view EncryptMe, int Key) {
    if (EncryptMe.empty()) return std::nullopt;
    std::u16string out(EncryptMe);
    // Going through unsigned gives negative keys a defined mask: -1 becomes 0xFFFF. Applying the
    // same key twice restores the text.
    const auto mask = static_cast<char16_t>(static_cast<unsigned>(Key) & 0xFFFFu);
    for (auto& c : out) c = static_cast<char16_t>(c ^ mask);
    return out;
}

}  // namespace ZelkoTools

/*
 * Registers two loaders that read a picture through ImageCache and wrap it in a Texture2D, the
 * second adding a Sprite around it; both return null when there is no picture.
 */
#include "engine/scene3d/SceneLoaders.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ImageCache.h"
#include "engine/core/Engine.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/Texture2D.h"

namespace engine {

void RegisterSceneLoaders() {
    static uint64_t registered = 0;
    // A new engine run has another generation, so registration happens again.
    if (registered != 0 && registered == Engine::generation()) return;
    registered = Engine::generation();
    Assets::RegisterLoader<Texture2D>([](const std::string& key, const std::filesystem::path& file) -> std::shared_ptr<Texture2D> {
        auto img = ImageCache::Get(file);  // logs what went wrong
        if (!img) return nullptr;
        // The texture gets its own copy of the cached image.
        return std::make_shared<Texture2D>(Image(*img), key);
    });
    Assets::RegisterLoader<Sprite>([](const std::string& key, const std::filesystem::path& file) -> std::shared_ptr<Sprite> {
        auto img = ImageCache::Get(file);
        if (!img) return nullptr;
        return Sprite::Create(std::make_shared<Texture2D>(Image(*img), key), key);
    });
}

}  // namespace engine

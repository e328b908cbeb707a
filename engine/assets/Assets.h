#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/assets/AssetHandle.h"

namespace engine {

class GameObject;
class Transform;

// The asynchronous loader by string key. A key names either a template registered by a C++
// builder, an in-memory asset, or a file under the content folder (PNG, JSON, text, or any
// type with a registered loader). Keys that would lead outside the content folder are refused.
class Assets {
public:
    using TemplateBuilder = std::function<void(GameObject& root)>;
    // Built templates kept at once; the least recently used beyond it are built again on demand.
    static constexpr size_t kMaxBuiltTemplates = 24;
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& key, const std::filesystem::path& file)>;

    static void RegisterTemplate(const std::string& key, TemplateBuilder builder);
    static bool HasTemplate(const std::string& key);
    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        RegisterLoaderErased(typeid(T), [loader = std::move(loader)](const std::string& k, const std::filesystem::path& f) {
            return std::static_pointer_cast<void>(loader(k, f));
        });
    }
    template <class T>
    static void RegisterAsset(const std::string& key, std::shared_ptr<T> asset) {
        RegisterAssetErased(key, typeid(T), std::static_pointer_cast<void>(std::move(asset)));
    }

    template <class T>
    static AssetHandle<T> LoadAssetAsync(const std::string& key) {
        return AssetHandle<T>(Request(key, typeid(T), false, nullptr));
    }
    // Loads a template and makes an instance of it (under `parent`, or at the root).
    static AssetHandle<GameObject> InstantiateAsync(const std::string& key, Transform* parent = nullptr);

    // The file a key resolves to inside the content folder, or nothing for a key outside it.
    static std::optional<std::filesystem::path> ResolveFile(const std::string& key);
    // The template object of a key, building it on first use (synchronous; null when unknown).
    static GameObject* GetTemplate(const std::string& key);

    // Engine internals.
    static void Process();  // start of each frame: completes loads requested in earlier frames
    // Called with every requested key as its load completes (in request order), loaded or not.
    static void SetTrace(std::function<void(const std::string& key, bool loaded)> trace);
    static void Clear();
    static size_t PendingCount();

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&, const std::filesystem::path&)>;
    static void RegisterLoaderErased(std::type_index type, ErasedLoader loader);
    static void RegisterAssetErased(const std::string& key, std::type_index type, std::shared_ptr<void> asset);
    static std::shared_ptr<AssetLoadState> Request(const std::string& key, std::type_index type, bool instantiate,
                                                   Transform* parent);
};

}  // namespace engine

/*
 * Loads assets and templates by string key, answering each request in a later frame than the one
 * it was made in. Request queues a shared load state stamped with the frame number, and Process,
 * hooked into the input phase, hands each due entry to Finish. Finish builds or instantiates a
 * template for GameObject requests and otherwise looks through in-memory assets, the weak cache
 * and the content folder, in that order. Results go into the load state before Succeed or Fail
 * runs the waiting callbacks. The queue, caches and templates belong to the current engine context
 * and are reached through A().
 */
#include "engine/assets/Assets.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

#include "engine/assets/Image.h"
#include "engine/assets/ImageCache.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct Pending {
    std::shared_ptr<AssetLoadState> state;
    std::type_index type;
    bool instantiate;
    Ref<Transform> parent;
    // Tells a request made without a parent from one whose parent died while it waited; the first
    // goes to the root, the second fails.
    bool hadParent;
    // Frame of the request; Process finishes the entry only once the current frame number is
    // higher.
    uint64_t frame;
};

struct AssetsState {
    std::map<std::string, Assets::TemplateBuilder> builders;
    // Searched before the built-in types, so a loader registered for Image replaces the built-in
    // one.
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::string&, const std::filesystem::path&)>> loaders;
    // Strong references, kept until Clear. The type is part of the key, so one name can hold an
    // asset per type.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> memory;
    // Weak references: a file is shared while somebody holds its asset and loaded again after the
    // last holder lets go.
    std::map<std::pair<std::string, std::type_index>, std::weak_ptr<void>> cache;
    std::unique_ptr<Scene> templates;  // never live: templates do not run
    // Holds the same keys as templateUse; the eviction in GetTemplate relies on that.
    std::map<std::string, Ref<GameObject>> builtTemplates;
    std::map<std::string, uint64_t> templateUse;  // when each built template was last asked for
    // Raised at every use of a template, so no two stamps are equal and the lowest marks the least
    // recent use.
    uint64_t templateClock = 0;
    std::deque<Pending> pending;
};

// Hooks the loader into the frame (finishing due loads after input) and into shutdown, once
// per engine context.
struct AssetsHooks {
    AssetsHooks() {
        Engine::AddHook(FramePhase::Input, [] { Assets::Process(); }, 1000000);
        Engine::AddHook(FramePhase::Shutdown, [] { Assets::Clear(); });
    }
};

// Asks for the hooks before the state, so whatever touches the loader first in a context also sets
// up its frame and shutdown work.
AssetsState& A() {
    EngineContext& context = EngineContext::Current();
    context.Get<AssetsHooks>();
    return context.Get<AssetsState>();
}

// Returns null on failure, which Finish turns into a failed load. Everything but pictures is read
// as text first and then converted to the type asked for.
std::shared_ptr<void> LoadBuiltIn(const std::string& key, std::type_index type, const std::filesystem::path& file) {
    if (type == typeid(Image)) {
        auto img = ImageCache::Get(file);
        // The cached picture is shared and const, while a handle gives out a mutable pointer; the
        // copy keeps a caller's edits out of the cache.
        return img ? std::make_shared<Image>(*img) : nullptr;
    }
    auto text = Files::Read(file, FileKind::ContentJson);
    if (!text) {
        Log::Error("Asset '{}': cannot read {}", key, file.string());
        return nullptr;
    }
    if (type == typeid(nlohmann::json)) {
        // With exceptions turned off, malformed text yields a discarded value instead of a throw.
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded()) {
            Log::Error("Asset '{}' is not valid JSON", key);
            return nullptr;
        }
        return std::make_shared<nlohmann::json>(std::move(j));
    }
    if (type == typeid(TextAsset)) return std::make_shared<TextAsset>(TextAsset{key, std::move(*text)});
    if (type == typeid(std::string)) return std::make_shared<std::string>(std::move(*text));
    return nullptr;
}

// Must list the same types as LoadBuiltIn. It lets Finish tell a type without a loader from a file
// that failed to load.
bool IsBuiltInType(std::type_index t) {
    return t == typeid(Image) || t == typeid(nlohmann::json) || t == typeid(TextAsset) || t == typeid(std::string);
}

// Every completed request, in order, for --trace-assets.
std::function<void(const std::string&, bool)>& Trace() {
    // One for the whole process rather than per context, so Clear leaves it in place.
    static std::function<void(const std::string&, bool)> trace;
    return trace;
}

void Fail(AssetLoadState& s, const std::string& why) {
    Log::Error("{}", why);
    if (Trace()) Trace()(s.key, false);
    s.Complete(AsyncOperationStatus::Failed);
}

// The asset or object must already be in the state, because Complete runs the callbacks at once
// and they may read the result.
void Succeed(AssetLoadState& s) {
    if (Trace()) Trace()(s.key, true);
    s.Complete(AsyncOperationStatus::Succeeded);
}

void Finish(Pending& p) {
    auto& s = *p.state;
    // Released while still queued: nothing is loaded, and neither the trace nor the callbacks run.
    if (s.released) return;
    const std::string& key = s.key;
    if (p.type == typeid(GameObject)) {
        GameObject* tmpl = Assets::GetTemplate(key);
        if (!tmpl) return Fail(s, "Asset key '" + key + "' is not a known template");
        if (!p.instantiate) {
            // A plain load hands out the shared template itself, not a copy.
            s.object = tmpl;
            return Succeed(s);
        }
        Transform* parent = p.parent.get();
        if (p.hadParent && !parent) return Fail(s, "Instantiating '" + key + "': its parent was destroyed");
        GameObject* inst = GameObject::Instantiate(tmpl, parent);
        if (!inst) return Fail(s, "Instantiating '" + key + "' failed");
        s.object = inst;
        // Marks the object as owned by this load, so releasing it destroys the instance; a
        // template stays built.
        s.isInstance = true;
        return Succeed(s);
    }
    auto& st = A();
    auto mem = st.memory.find({key, p.type});
    if (mem != st.memory.end()) {
        s.asset = mem->second;
        return Succeed(s);
    }
    if (auto c = st.cache.find({key, p.type}); c != st.cache.end())
        if (auto live = c->second.lock()) {
            s.asset = live;
            return Succeed(s);
        }
    auto file = Assets::ResolveFile(key);
    if (!file) return Fail(s, "Asset key '" + key + "' leads outside the content folder; refused");
    // The error-code form does not throw; a path that cannot be examined counts as missing.
    std::error_code ec;
    if (!std::filesystem::exists(*file, ec)) return Fail(s, "Asset key '" + key + "' is unknown (no such content)");
    std::shared_ptr<void> asset;
    if (auto l = st.loaders.find(p.type); l != st.loaders.end()) asset = l->second(key, *file);
    else if (IsBuiltInType(p.type)) asset = LoadBuiltIn(key, p.type, *file);
    else return Fail(s, "Asset '" + key + "': no loader for the requested type");
    if (!asset) return Fail(s, "Asset '" + key + "' failed to load");
    // Stored before the move below, which would otherwise leave an empty pointer to cache.
    st.cache[{key, p.type}] = asset;
    s.asset = std::move(asset);
    Succeed(s);
}

}  // namespace

// An empty function turns tracing off, as Fail and Succeed test it before calling.
void Assets::SetTrace(std::function<void(const std::string& key, bool loaded)> trace) { Trace() = std::move(trace); }

// Also serves loads still in the queue: the flag set here makes Finish skip them.
void ReleaseAssetLoad(AssetLoadState& s) {
    s.released = true;
    if (s.isInstance)
        if (GameObject* g = s.object.get()) Object::Destroy(g);
    s.object.reset();
    s.asset.reset();
}

// Registering a key again destroys the template built by the old builder, so the next GetTemplate
// runs the new one.
void Assets::RegisterTemplate(const std::string& key, TemplateBuilder builder) {
    auto& st = A();
    st.builders[key] = std::move(builder);
    if (auto it = st.builtTemplates.find(key); it != st.builtTemplates.end()) {
        if (GameObject* g = it->second.get()) Object::DestroyImmediate(g);
        st.builtTemplates.erase(it);
    }
    st.templateUse.erase(key);
}

bool Assets::HasTemplate(const std::string& key) { return A().builders.count(key) > 0; }

void Assets::RegisterLoaderErased(std::type_index type, ErasedLoader loader) { A().loaders[type] = std::move(loader); }

void Assets::RegisterAssetErased(const std::string& key, std::type_index type, std::shared_ptr<void> asset) {
    A().memory[{key, type}] = std::move(asset);
}

std::optional<std::filesystem::path> Assets::ResolveFile(const std::string& key) {
    return Files::ResolveInside(Application::contentPath(), key);
}

GameObject* Assets::GetTemplate(const std::string& key) {
    auto& st = A();
    // An entry whose object has been destroyed falls through and is built again.
    if (auto it = st.builtTemplates.find(key); it != st.builtTemplates.end())
        if (GameObject* g = it->second.get()) {
            st.templateUse[key] = ++st.templateClock;
            return g;
        }
    auto b = st.builders.find(key);
    if (b == st.builders.end()) return nullptr;
    if (!st.templates) st.templates = std::make_unique<Scene>("Templates", -1, false);
    // The root is named after the last part of the key without its extension:
    // "ui/menu/Panel.prefab" gives "Panel". A leading dot is kept, so ".base" stays whole.
    std::string name = key;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    GameObject* root = GameObject::CreateIn(*st.templates, name);
    b->second(*root);
    st.builtTemplates[key] = root;
    // The newest stamp goes on before the bound is checked, so the template about to be returned
    // is never the one evicted.
    st.templateUse[key] = ++st.templateClock;
    Log::Debug("Template '{}' built", key);
    // The least recently asked-for templates beyond the bound are let go (built again when asked
    // for): over a long run every body area and tattoo would otherwise stay built. Destroyed at the
    // end of the frame, so a template just handed out stays valid through it.
    while (st.builtTemplates.size() > kMaxBuiltTemplates) {
        // With a bound of 24, building a 25th template drops the one with the lowest stamp.
        auto oldest = std::min_element(st.templateUse.begin(), st.templateUse.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
        if (auto it = st.builtTemplates.find(oldest->first); it != st.builtTemplates.end()) {
            if (GameObject* g = it->second.get()) Object::Destroy(g);
            st.builtTemplates.erase(it);
        }
        // Erased last, since the lookup above still reads the key from this entry.
        st.templateUse.erase(oldest);
    }
    return root;
}

// Checks nothing: a bad key or type shows up as a failed load when Finish reaches it. The caller
// and the queue share the returned state.
std::shared_ptr<AssetLoadState> Assets::Request(const std::string& key, std::type_index type, bool instantiate,
                                                Transform* parent) {
    auto s = std::make_shared<AssetLoadState>();
    s->key = key;
    A().pending.push_back({s, type, instantiate, Ref<Transform>(parent), parent != nullptr, Time::frameCount()});
    return s;
}

AssetHandle<GameObject> Assets::InstantiateAsync(const std::string& key, Transform* parent) {
    return AssetHandle<GameObject>(Request(key, typeid(GameObject), true, parent));
}

void Assets::Process() {
    auto& st = A();
    const uint64_t frame = Time::frameCount();
    // Completion callbacks may request more loads: those wait for a later frame.
    size_t n = st.pending.size();
    // The count is taken up front, and the empty test covers a callback that calls Clear and
    // shortens the queue.
    for (size_t i = 0; i < n && !st.pending.empty(); ++i) {
        // Entries are in request order, so the first one from this frame ends the pass. A load
        // requested in frame 7 is finished in frame 8 at the earliest.
        if (st.pending.front().frame >= frame) break;
        // Moved out and popped before finishing, because callbacks may add to or clear the queue.
        Pending p = std::move(st.pending.front());
        st.pending.pop_front();
        Finish(p);
    }
}

size_t Assets::PendingCount() { return A().pending.size(); }

// Drops queued requests without completing them, so their callbacks do not run. Builders, loaders
// and in-memory assets go too and must be registered again before further use. Assets still held
// through handles stay alive.
void Assets::Clear() {
    auto& st = A();
    st.pending.clear();
    st.builtTemplates.clear();
    st.templateUse.clear();
    if (st.templates) st.templates->DestroyAll();
    st.templates.reset();
    st.builders.clear();
    st.loaders.clear();
    st.memory.clear();
    st.cache.clear();
}

}  // namespace engine

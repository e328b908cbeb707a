/*
 * Instantiates the configuration template unless a Configs already exists, reporting through a
 * callback in one variant and polled as a routine in the other.
 */
#include "game/library/foundation/Configs.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/routine/Wait.h"

namespace ZelkoTools {

void Configs::Load(CancelToken a_token, const std::string& a_path, Done done) {
    if (Exist()) {
        if (done) done(std::nullopt);
        return;
    }
    if (a_token && a_token->load()) {
        if (done) done(std::string("cancelled"));
        return;
    }
    auto handle = engine::Assets::InstantiateAsync(a_path);
    // The token is read again on completion because it may be set while the load runs; the
    // captures are copies since the callback can outlive this call.
    handle.OnCompleted([a_token, done, a_path](const engine::AssetHandle<engine::GameObject>& h) {
        auto handleCopy = h;
        if (a_token && a_token->load()) {
            handleCopy.Release();  // the instance made for a cancelled request goes away
            if (done) done(std::string("cancelled"));
            return;
        }
        if (!h.Succeeded()) {
            if (done) done("Unable to instantiate " + a_path);
            return;
        }
        if (done) done(std::nullopt);
    });
}

// Ends after a failed load as well, without reporting it, so callers must check Exist()
// themselves.
engine::Routine Configs::Load(std::string a_path) {
    if (Exist()) co_return;
    auto handle = engine::Assets::InstantiateAsync(a_path);
    while (!handle.isDone()) co_await engine::NextFrame();
}

}  // namespace ZelkoTools

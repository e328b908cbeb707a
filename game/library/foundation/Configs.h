#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/routine/Routine.h"
#include "game/library/foundation/AManager.h"

namespace ZelkoTools {

// Holds the meta-progression library's configuration assets; the configuration template carries
// it and it survives scene loads.
class Configs : public AManager<Configs> {
public:
    using CancelToken = std::shared_ptr<std::atomic<bool>>;
    // Called with nothing on success, else with the error ("cancelled" or the load's failure).
    using Done = std::function<void(std::optional<std::string> error)>;

    bool DontDOnLoad() const override { return true; }

    // Completes at once when a Configs exists; otherwise instantiates the template at `a_path`
    // and completes when it is there. Setting the token cancels the request.
    static void Load(CancelToken a_token, const std::string& a_path, Done done);
    // The same as a routine checking every frame, without cancellation.
    static engine::Routine Load(std::string a_path);
};

}  // namespace ZelkoTools

#pragma once
#include <optional>
#include <string>

#include "engine/core/EngineContext.h"

namespace engine {

// What the player's device would answer about itself.
struct DeviceFacts {
    bool handheld = false;
    int systemMemoryMB = 0;
    int graphicsMemoryMB = 0;
    int processorCount = 0;
    std::string privacyUrl;         // empty: the game's own address
    std::optional<bool> termsGate;  // unset: the game's own setting
};

// Whether the device is a handheld, its hardware figures, the privacy page and whether the terms
// must be accepted first. A desktop run answers the defaults; a run may be told otherwise (a
// platform settings file), so every device can be tried. The answers belong to the engine
// context: what is set before Engine::Init stays for that run.
class DeviceInfo {
public:
    using Facts = DeviceFacts;
    static const Facts& facts() { return Stored(); }
    static void Set(const Facts& facts) { Stored() = facts; }
    static void Reset() { Stored() = Facts{}; }

private:
    static Facts& Stored() { return EngineContext::Current().Get<Facts>(); }
};

}  // namespace engine

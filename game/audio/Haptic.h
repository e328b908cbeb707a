#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Haptics.h"
#include "engine/routine/Routine.h"
#include "game/audio/HapticType.h"

// Plays the game's vibrations: a preset per request type, or a pulse every 0.4 s while a tool
// works. The player's switch is "Haptic" in the preference store (1 = off).
class Haptic : public engine::Component {
public:
    using Type = HapticType;
    static constexpr const char* HAPTIC_KEY = "Haptic";

    Haptic() = default;
    Haptic(const Haptic& o) : engine::Component(o), _presetType(o._presetType) {}

    // Scene data, indexed by Type.
    std::vector<engine::HapticPattern> _presetType{engine::HapticPattern::Selection, engine::HapticPattern::Success};
    bool _isMuteHaptic = false;
    bool _isLoopingHapticEnabled = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ChangeHapticState();
    void CallSingleHaptic(Type type);
    void EnableLoopingHaptic();
    void DisableLoopingHaptic();

private:
    engine::Routine Pulsing();
    engine::RoutineHandle _pulsing;
    bool _pulsingEnding = false;  // the running routine is in its last wait and ends after it
};

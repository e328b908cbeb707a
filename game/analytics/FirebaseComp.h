/*
 * Declares a component that becomes active only after an asynchronous dependency check started by
 * Start.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"

// Reports every paid ad impression to Firebase Analytics as "ad_impression".
class FirebaseComp : public engine::Component {
public:
    FirebaseComp() = default;
    // Copies no runtime state, so a copy begins uninitialised and subscribes for itself through
    // its own Start.
    FirebaseComp(const FirebaseComp& o) : engine::Component(o) {}

    void Start() override;
    void OnDestroy() override;
    bool initialized() const { return _initialized; }

    void LogRevenue(const std::string& network, const std::string& adUnitId, const std::string& adFormat,
                    double revenue, const std::string& description);

private:
    bool _initialized = false;
    int _revenueToken = 0;
};

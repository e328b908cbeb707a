#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/library/ui/UIRateUs.h"

namespace ZelkoTools {

// Asks the player, at most once per delay, whether they like the game. "Yes" is remembered for
// good and opens the store's review; "No" or closing remembers the refusal and its time (UTC).
class RateUsController : public engine::Component {
public:
    static constexpr const char* RateUsResultSaveKey = "RateUsResult";
    static constexpr const char* RateUsLastShow = "RateUsLastShow";

    RateUsController() = default;
    RateUsController(const RateUsController& o)
        : engine::Component(o), RateUsDelaySec(o.RateUsDelaySec), RateUsPanelParent(o.RateUsPanelParent),
          UIInfoPanelRef(o.UIInfoPanelRef) {}

    float RateUsDelaySec = 259200;  // three days
    engine::Ref<engine::Transform> RateUsPanelParent;
    std::string UIInfoPanelRef;
    engine::Ref<UIRateUs> UIRateUsInstance;

    void ShowRateUs(int IntParam, bool BoolParam, float FloatParam);

    virtual void OnYesClick();
    virtual void OnNoClick();
    virtual void OnCloseClick();
    virtual bool ShowRateUsCondition(int IntParam, bool BoolParam, float FloatParam);
    virtual void ShowRateUsPanel();
    virtual int GetRateUsResult();
    virtual bool IsRateUsDelayElapsed();
    virtual void PlatformNativeRateUs();

    // Shows the panel again once the delay has passed (checked every second).
    engine::Routine ReAskRateUs();

    // The current UTC time as stored under RateUsLastShow.
    static std::string UtcNowText();

private:
    void StoreRefusal();
    void ClosePanel();
    bool m_loading = false;
};

}  // namespace ZelkoTools

/*
 * Decides from two encrypted saved values whether to ask for a rating, loads the panel
 * asynchronously and turns its three answers into saved results. The result is 0 when nothing is
 * saved, 1 after a yes and -1 after a refusal, which also stores the time. ShowRateUs checks these
 * at once, while ReAskRateUs waits for the delay first. Callbacks that outlive a call hold a Ref
 * to the controller and check it before use.
 */
#include "game/library/ui/RateUsController.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/platform/StoreReview.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Wait.h"
#include "game/library/foundation/DateTime.h"
#include "game/library/foundation/Persistence.h"
#include "game/library/foundation/PoolExtensionMethods.h"

namespace ZelkoTools {

namespace {
DateTime UtcNow() { return DateTime::FromTm(engine::WallClock::UtcNowTm()); }
}  // namespace

std::string RateUsController::UtcNowText() { return UtcNow().Format(true); }

void RateUsController::ShowRateUs(int IntParam, bool BoolParam, float FloatParam) {
    if (!ShowRateUsCondition(IntParam, BoolParam, FloatParam)) return;
    int result = GetRateUsResult();
    // A player who has not answered is asked at once, one who refused only after the delay, and
    // one who said yes is not asked again.
    if (result == 0 || (result == -1 && IsRateUsDelayElapsed())) ShowRateUsPanel();
}

// The base version ignores its arguments and lets the request through; a subclass can override it
// to add its own condition.
bool RateUsController::ShowRateUsCondition(int, bool, float) { return true; }

int RateUsController::GetRateUsResult() { return Persistence::GetEncrypted<int>(RateUsResultSaveKey, 0); }

bool RateUsController::IsRateUsDelayElapsed() {
    std::string text = Persistence::GetEncrypted<std::string>(RateUsLastShow, "");
    // With no saved time, or one that does not parse, the delay counts as elapsed, so a damaged
    // value cannot block the question for good.
    if (text.empty()) return true;
    auto last = DateTime::ParseExact(text, true);
    if (!last) return true;
    // Minutes are turned into seconds to match RateUsDelaySec: 4320 minutes give 259200, which
    // just meets the default delay.
    return UtcNow().MinutesSince(*last) * 60.0 >= double(RateUsDelaySec);
}

void RateUsController::ShowRateUsPanel() {
    // One panel at a time: a second request while one is loading or open is dropped.
    if (m_loading) return;
    if (UIRateUs* open = UIRateUsInstance.get(); open && open->IsShowing()) return;
    // Set before the load starts, so a load that completes at once can clear it in the handler.
    // From then on the IsShowing check above guards against a second panel.
    m_loading = true;
    engine::Ref<RateUsController> self = this;
    engine::Assets::InstantiateAsync(UIInfoPanelRef, RateUsPanelParent.get()).OnCompleted([self](const auto& h) {
        engine::GameObject* go = h.Result();
        RateUsController* c = self.get();
        if (!c) {
            // The controller went away during the load, so nobody else would own the new object.
            if (go) PoolExtensionMethods::ADestroy(go);
            return;
        }
        // Cleared before the result is checked, so a failed load does not block later requests.
        c->m_loading = false;
        if (!go) return;  // the loader has logged why
        UIRateUs* panel = go->GetComponent<UIRateUs>();
        // The component may sit on the template's root or on a child below it.
        if (!panel) panel = go->GetComponentInChildren<UIRateUs>(true);
        if (!panel) {
            engine::Log::Error("[ERROR] Rate-us template '{}' has no UIRateUs", c->UIInfoPanelRef);
            PoolExtensionMethods::ADestroy(go);
            return;
        }
        c->UIRateUsInstance = panel;
        panel->Toggle(
            true,
            [self] {
                if (auto* r = self.get()) r->OnYesClick();
            },
            [self] {
                if (auto* r = self.get()) r->OnNoClick();
            },
            [self] {
                if (auto* r = self.get()) r->OnCloseClick();
            });
    });
}

void RateUsController::ClosePanel() {
    if (UIRateUs* p = UIRateUsInstance.get()) p->Toggle(false, nullptr, nullptr, nullptr);
}

void RateUsController::OnYesClick() {
    // The answer is saved and flushed before the review starts, so it is kept whatever the store
    // flow does.
    Persistence::SaveEncrypted<int>(RateUsResultSaveKey, 1);
    engine::PlayerPrefs::Save();
    PlatformNativeRateUs();
    ClosePanel();
}

void RateUsController::StoreRefusal() {
    Persistence::SaveEncrypted<int>(RateUsResultSaveKey, -1);
    // UtcNowText formats with the same true flag that IsRateUsDelayElapsed passes to ParseExact;
    // the two must stay in step or the saved time won't parse.
    Persistence::SaveEncrypted<std::string>(RateUsLastShow, UtcNowText());
    engine::PlayerPrefs::Save();
}

void RateUsController::OnNoClick() {
    StoreRefusal();
    ClosePanel();
}

void RateUsController::OnCloseClick() {
    StoreRefusal();
    ClosePanel();
}

void RateUsController::PlatformNativeRateUs() {
    // The review takes two steps: the request yields the info object that the launch needs. A
    // failure in either is only logged, and the saved yes stays.
    engine::StoreReview::RequestReviewFlow([](engine::ReviewErrorCode code, engine::StoreReview::ReviewInfo info) {
        if (code != engine::ReviewErrorCode::NoError) {
            engine::Log::Error("[ERROR] Rate us: review flow request failed: {}", engine::StoreReview::ToString(code));
            return;
        }
        engine::StoreReview::LaunchReviewFlow(info, [](engine::ReviewErrorCode launched) {
            if (launched != engine::ReviewErrorCode::NoError)
                engine::Log::Error("[ERROR] Rate us: review flow launch failed: {}", engine::StoreReview::ToString(launched));
        });
    });
}

engine::Routine RateUsController::ReAskRateUs() {
    while (!IsRateUsDelayElapsed()) co_await engine::WaitRealtime(1);
    // The result is read after the wait because the player may have said yes meanwhile. Without a
    // saved refusal time the loop ends at once.
    if (GetRateUsResult() != 1) ShowRateUsPanel();
}

}  // namespace ZelkoTools

// The tween frame: advancing every live tween by the frame's time and rendering its position.
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenInternal.h"

namespace engine {

using namespace tween_detail;

// ---- the frame ----

// The common case on its own short path: a started float tween with no per-frame callbacks
// and no target to check, in the middle of a step. Returns false to take the full path.
inline bool TweenSystem::AdvanceFloat(Hot& h, float dt) {
    // Nothing is written to the tween until every early exit is past, so after a false return the
    // full path can work out the same position again from the old elapsed time.
    const double dur = h.duration;
    const double pos = h.elapsed + dt;
    // The end of the last step is left to the full path, since this one has no way to report that
    // the tween has finished.
    if (dur <= 0 || (h.loops > 0 && pos >= dur * h.loops - kEps)) return false;
    const double steps = pos / dur;
    const int loop = static_cast<int>(steps);
    const double local = pos - loop * dur;
    if (dur - local < kEps) return false;  // on a step boundary
    h.elapsed = pos;
    h.completedLoops = loop;
    float t = static_cast<float>(local / dur);
    float offset = 0;
    if (h.loopType == LoopType::Yoyo) {
        if (loop & 1) t = 1 - t;
    } else if (h.loopType == LoopType::Incremental) {
        // Every finished step adds the whole change once more: from 0 with a change of 10 and
        // linear ease, halfway through the third step (loop 2) gives 10 * (0.5 + 2) = 25.
        offset = static_cast<float>(loop);
    }
    const float e = h.ease == Ease::Linear ? t : EaseCurve::Evaluate(h.ease, t, h.easeA, h.easeB);
    const float v = h.start.x + h.change.x * (e + offset);
    if (h.direct) *h.direct = v;
    else (*std::get_if<std::function<void(float)>>(&h.setter))(v);
    return true;
}

void TweenSystem::Update(float scaled, float unscaled) {
    if (S().updating) return;  // called again from a callback: this frame is already being advanced
    S().updating = true;
    struct Done {
        // Clearing the flag in a destructor covers every way out of the function; if it stayed
        // set, no later frame would advance.
        ~Done() { S().updating = false; }
    } done;
    // The negated test also catches NaN, which fails every comparison, and turns it into 0 like a
    // negative delta.
    if (!(scaled >= 0)) scaled = 0;
    if (!(unscaled >= 0)) unscaled = 0;
    // While the depth is above 0, Create and FlushIfIdle do not compact, so positions in roots
    // stay put during the walk.
    Depth d(S().depth);
    // Tweens created while this runs (in callbacks) wait for the next frame.
    State& st = S();
    const size_t n = st.roots.size();
    for (size_t r = 0; r < n; ++r) {
        const uint32_t i = st.roots[r];
        // Chunks are held by pointer, so this reference stays valid when a callback creates tweens
        // and the pool grows.
        Hot& h = st.chunks[i >> kChunkBits]->hot[i & (kChunkSize - 1)];
        // One comparison tests three things: live, not paused and not nested. A nested tween gets
        // its time from its sequence.
        if ((h.flags & (kActive | kPaused | kNested)) != kActive) continue;
        const float dt = (h.flags & kUnscaled) ? unscaled : scaled;
        if ((h.flags & kFastMask) == kFastFlags && h.kind == Kind::Value && h.type == Type::Float &&
            AdvanceFloat(h, dt))
            continue;
        if ((h.flags & kHasTarget) && !ObjectRegistry::Resolve(meta(i).target)) {
            Die(i, false);  // its target is gone, and so may be what its callbacks touch
            continue;
        }
        Advance(i, dt);
    }
    // A depth of 1 means no outer call is still walking the pool. The depth drops to its idle
    // value for the compaction and is raised again so that the destructor of d balances.
    if ((S().deadRoots > 0 || S().nestedInRoots > 0) && S().depth == 1) {
        --S().depth;
        Compact();
        ++S().depth;
    }
}

void TweenSystem::Advance(uint32_t i, float dt) {
    Hot& h = hot(i);
    const uint32_t gen = meta(i).generation;
    // Time left over from the delay goes into the first step: with a delay of 0.5, 0.48 already
    // waited and a delta of 0.05, the tween starts 0.03 s in.
    if (!(h.flags & kDelayDone)) {
        meta(i).delayElapsed += dt;
        if (meta(i).delayElapsed + kEps < meta(i).delay) return;
        dt = std::max(0.0f, meta(i).delayElapsed - meta(i).delay);
        h.flags |= kDelayDone;
    }
    if (!(h.flags & kStarted)) {
        Startup(i);
        // The start callback may have killed the tween. Die raises the slot's generation, so
        // comparing it with the saved one shows that.
        if (!Same(i, gen)) return;
    }
    bool finished = Render(i, h.elapsed + dt, true);
    if (finished && Same(i, gen)) Finish(i);
}

bool TweenSystem::Render(uint32_t i, double pos, bool callbacks) {
    return hot(i).kind == Kind::Sequence ? RenderSequence(i, pos, callbacks) : RenderSimple(i, pos, callbacks);
}

bool TweenSystem::RenderSimple(uint32_t i, double pos, bool callbacks) {
    Hot& h = hot(i);
    const uint32_t gen = meta(i).generation;
    const int prevLoops = h.completedLoops;
    const double dur = h.duration;
    const int loops = h.loops < 0 ? -1 : std::max(1, h.loops);
    bool finished = false;
    int loop;
    double local;
    // Without a duration the tween finishes at once, showing the end of its last step. For a yoyo
    // of 2 loops that is loop 1, so it ends on its start value.
    if (dur <= 0) {
        finished = true;
        loop = std::max(0, loops - 1);
        local = 1;
        pos = 0;
        h.completedLoops = std::max(1, loops);
    } else {
        if (pos < 0) pos = 0;
        // The local time is set to the full duration, not wrapped to 0, so the last step shows its
        // end and not the start of a step that never plays.
        if (loops > 0 && pos >= dur * loops - kEps) {
            finished = true;
            pos = dur * loops;
            loop = loops - 1;
            local = dur;
            h.completedLoops = loops;
        } else {
            loop = static_cast<int>(std::floor(pos / dur));
            local = pos - loop * dur;
            // Just short of a boundary counts as the next step: with a duration of 1, position
            // 1.999995 becomes loop 2 at local time 0.
            if (dur - local < kEps) {
                ++loop;
                local = 0;
            }
            h.completedLoops = loop;
        }
    }
    h.elapsed = pos;
    float t = dur <= 0 ? 1.0f : static_cast<float>(local / dur);
    float linear = t;
    float offset = 0;
    if (h.loopType == LoopType::Yoyo && (loop & 1)) linear = 1 - t;
    if (h.loopType == LoopType::Incremental) offset = static_cast<float>(loop);
    float eased = h.ease == Ease::Linear ? linear : EaseCurve::Evaluate(h.ease, linear, h.easeA, h.easeB);
    Apply(i, eased, offset, linear);
    if (!callbacks) return finished;
    if (h.flags & kHasOnUpdate) {
        if (auto& fn = cold(i).onUpdate) fn();
        if (!Same(i, gen)) return false;
    }
    // A large delta can cross several steps: with a duration of 0.5, going from 0.4 to 1.6 calls
    // this three times, each time after the final value has been applied.
    if (h.flags & kHasOnStep) {
        for (int k = prevLoops; k < h.completedLoops; ++k) {
            if (auto& fn = cold(i).onStep) fn();
            if (!Same(i, gen)) return false;
        }
    }
    return finished;
}

}  // namespace engine

// Tween sequences: children placed on a timeline, played forward, backward and rewound.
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

// ---- sequences ----

bool TweenSystem::AdoptIntoSequence(uint32_t seq, uint32_t child, float at) {
    // Each refusal returns before anything is changed, so a rejected tween simply stays at the top
    // level.
    Hot& s = hot(seq);
    Hot& c = hot(child);
    if (seq == child) {
        Log::Warning("A sequence cannot contain itself; the tween was not added");
        return false;
    }
    // Startup sorts the items and fixes the duration, so a later item would fit neither.
    if (s.flags & kStarted) {
        Log::Warning("A sequence that has started cannot take more tweens; the tween plays on its own");
        return false;
    }
    if (meta(child).parent != 0 || (c.flags & (kStarted | kDelayDone)) || meta(child).delayElapsed > 0 || c.elapsed > 0) {
        Log::Warning("A tween that already plays or belongs to a sequence cannot be added to another");
        return false;
    }
    // An endless child would have no finite span, and the timeline needs one to know where the
    // child ends.
    if (c.loops < 0) {
        Log::Warning("A tween that loops forever cannot be nested in a sequence; it plays one step there");
        c.loops = 1;
    }
    // Stored one higher than the slot index, because 0 means no parent while slot 0 is a valid
    // sequence.
    meta(child).parent = seq + 1;
    c.flags |= kNested;  // the frame loop skips it; the next compaction drops it from the top level
    c.flags &= ~kPaused;
    ++S().nestedInRoots;
    SeqItem item;
    item.at = std::max(0.0f, at);
    // This span is provisional: the child's settings may still change, so Startup measures it
    // again.
    item.span = Span(child);
    item.child = child;
    cold(seq).items.push_back(std::move(item));
    return true;
}

// Moves a child to a time counted from its place on the timeline, its own delay included. A child
// that reaches its end is marked complete but stays alive, so that the sequence can play it again
// or backward.
void TweenSystem::ChildGoTo(uint32_t child, double pos, bool callbacks) {
    Hot& h = hot(child);
    if (!(h.flags & kActive)) return;
    if ((h.flags & kHasTarget) && !ObjectRegistry::Resolve(meta(child).target)) {
        Die(child, false);
        return;
    }
    const uint32_t gen = meta(child).generation;
    double p = pos - std::max(0.0f, meta(child).delay);
    // A child that has not started leaves its target alone during the delay. One that has started
    // and is moved back into its delay shows its start value instead.
    if (p < 0 && !(h.flags & kStarted)) return;  // still in its delay
    h.flags |= kDelayDone;
    if (!(h.flags & kStarted)) {
        // Starting only when first reached lets the child read its start value after earlier parts
        // have changed it.
        Startup(child);
        if (!Same(child, gen)) return;
    }
    const bool wasComplete = h.flags & kComplete;
    bool finished = Render(child, std::max(0.0, p), callbacks);
    if (!Same(child, gen)) return;
    // The flag makes onComplete run once per arrival at the end. The callback is not moved out as
    // in Finish, because a looping sequence can bring the child here again.
    if (finished && !wasComplete) {
        h.flags |= kComplete;
        if (callbacks && (h.flags & kHasOnComplete)) {
            if (auto& fn = cold(child).onComplete) fn();
        }
    } else if (!finished) {
        h.flags &= ~kComplete;
    }
}

void TweenSystem::SequenceForward(uint32_t i, double from, double to, bool callbacks) {
    const uint32_t gen = meta(i).generation;
    // Index loop: a callback may not add items (the sequence has started), but stay safe.
    for (size_t k = 0; k < cold(i).items.size(); ++k) {
        SeqItem& item = cold(i).items[k];
        if (item.child == kNoChild) {
            // The fired mark keeps a callback to one call per pass. It is set even when callbacks
            // are off, so a silent render uses the callback up until ResetFired.
            if (!item.fired && item.at <= to + kEps) {
                item.fired = true;
                // Items stay put while callbacks run: a started sequence takes no new parts and
                // a killed one is freed only after the frame's pass.
                if (callbacks && item.fn) item.fn();
                if (!Same(i, gen)) return;
            }
            continue;
        }
        if (to + kEps < item.at) continue;  // not reached yet
        Hot& ch = hot(item.child);
        // The position alone does not prove that the child was shown at its end, so only one also
        // marked complete is skipped.
        if (from > item.at + item.span + kEps && (ch.flags & kComplete)) continue;  // done earlier
        // One second past the span is enough to make the child finish, whatever the size of the
        // step.
        ChildGoTo(item.child, std::min<double>(to - item.at, item.span + 1.0), callbacks);
        if (!Same(i, gen)) return;
    }
}

// Walks the items from last to first, so that where several write the same value the earliest one
// writes last. Callback items are passed over and children move without callbacks.
void TweenSystem::SequenceBackward(uint32_t i, double from, double to) {
    const uint32_t gen = meta(i).generation;
    auto& items = cold(i).items;
    for (size_t k = items.size(); k-- > 0;) {
        SeqItem& item = cold(i).items[k];
        if (item.child == kNoChild) continue;
        // Only children that the move leaves or enters are touched. For an item at 1 with a span
        // of 2, going from 2.5 to 0.5 puts the child at 0, its start value.
        if (from + kEps < item.at && to + kEps < item.at) continue;  // never reached
        if (to > item.at + item.span + kEps) continue;              // still past its end
        ChildGoTo(item.child, std::max(0.0, to - item.at), false);
        if (!Same(i, gen)) return;
    }
}

// Puts every started child back at its start, latest first, so the value left on a shared target
// is that of the earliest part. Children keep their started flag, so they do not read new start
// values on the next pass.
void TweenSystem::SequenceRewind(uint32_t i) {
    auto& items = cold(i).items;
    for (size_t k = items.size(); k-- > 0;) {
        uint32_t c = items[k].child;
        if (c == kNoChild) continue;
        Hot& ch = hot(c);
        if (!(ch.flags & kActive) || !(ch.flags & kStarted)) continue;
        // This must come before the render: RenderSequence returns early for a sequence whose
        // loops are all done.
        ch.completedLoops = 0;
        ch.flags &= ~kComplete;
        if (ch.kind == Kind::Sequence) {
            RenderSequence(c, 0, false);
            SequenceRewind(c);
            cold(c).seqPos = -1;
            // The render at 0 has marked callbacks placed at 0 as fired, so the marks are cleared
            // after it.
            ResetFired(c);
        } else {
            RenderSimple(c, 0, false);
        }
        ch.elapsed = 0;
        ch.completedLoops = 0;
    }
}

void TweenSystem::ResetFired(uint32_t seq) {
    for (auto& item : cold(seq).items) item.fired = false;
}

bool TweenSystem::RenderSequence(uint32_t i, double pos, bool callbacks) {
    Hot& h = hot(i);
    const uint32_t gen = meta(i).generation;
    const double dur = h.duration;
    const int loops = h.loops < 0 ? -1 : std::max(1, h.loops);
    if (pos < 0) pos = 0;
    // Everything sits at time 0, so one forward pass shows it all and the sequence finishes, even
    // one set to loop forever.
    if (dur <= 0) {
        SequenceForward(i, cold(i).seqPos, 0, callbacks);
        if (!Same(i, gen)) return false;
        h.completedLoops = std::max(1, loops);
        h.elapsed = 0;
        if (callbacks && (h.flags & kHasOnUpdate)) {
            if (auto& fn = cold(i).onUpdate) fn();
            if (!Same(i, gen)) return false;
        }
        if (callbacks && (h.flags & kHasOnStep))
            if (auto& fn = cold(i).onStep) fn();
        return Same(i, gen);
    }
    const double total = loops > 0 ? dur * loops : std::numeric_limits<double>::infinity();
    // A finished part stays finished until its sequence rewinds it (nested sequences do not play
    // backwards inside a yoyo).
    if (loops > 0 && h.completedLoops >= loops) return pos >= total - kEps;
    bool finished = false;
    if (pos >= total - kEps) {
        pos = total;
        finished = true;
    }
    // Walk step by step so every part sees every step boundary, however large the delta.
    while (true) {
        // The step comes from the count of finished steps, not from the position. With a duration
        // of 1, a jump from 0 to 3.5 makes three full passes and a fourth up to 0.5.
        const int loop = h.completedLoops;
        const double stepStart = loop * dur;
        const double stepEnd = stepStart + dur;
        const bool reachesEnd = pos >= stepEnd - kEps;
        const double local = reachesEnd ? dur : pos - stepStart;
        const bool backward = h.loopType == LoopType::Yoyo && (loop & 1);
        Cold& c = cold(i);
        if (!backward) {
            double from = c.seqPos;
            SequenceForward(i, from, local, callbacks);
            if (!Same(i, gen)) return false;
            cold(i).seqPos = local;
        } else {
            // In a backward step the timeline is mirrored: with a duration of 2, position 2.5 is
            // 0.5 into the second step and shows time 1.5. A negative seqPos means the pass has
            // not begun, so it starts from the end.
            double from = c.seqPos < 0 ? dur : c.seqPos;
            SequenceBackward(i, from, dur - local);
            if (!Same(i, gen)) return false;
            cold(i).seqPos = dur - local;
        }
        if (!reachesEnd) break;
        h.completedLoops = loop + 1;
        if (callbacks && (h.flags & kHasOnStep)) {
            if (auto& fn = cold(i).onStep) fn();
            if (!Same(i, gen)) return false;
        }
        if (loops > 0 && h.completedLoops >= loops) break;
        // Into the next step.
        const bool nextBackward = h.loopType == LoopType::Yoyo && ((loop + 1) & 1);
        if (nextBackward) {
            cold(i).seqPos = dur;
        } else {
            // A yoyo has just been played back to its start, so only the other loop types need the
            // rewind.
            if (h.loopType != LoopType::Yoyo) SequenceRewind(i);
            // A position of -1 lies before every item, so the next forward pass takes none of them
            // as done earlier.
            cold(i).seqPos = -1;
            ResetFired(i);
        }
        if (pos < stepEnd + kEps && !(loops > 0 && h.completedLoops >= loops)) {
            // Exactly on the boundary: show the start of the next step.
            if (!nextBackward) {
                // Without this, the frame would show the rewound parts without running the
                // callbacks placed at time 0.
                SequenceForward(i, -1, 0, callbacks);
                if (!Same(i, gen)) return false;
                cold(i).seqPos = 0;
            }
            break;
        }
    }
    h.elapsed = pos;
    if (callbacks && (h.flags & kHasOnUpdate)) {
        if (auto& fn = cold(i).onUpdate) fn();
        if (!Same(i, gen)) return false;
    }
    return finished;
}

}  // namespace engine

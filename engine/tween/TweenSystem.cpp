// The tween pool: slots, the life of a tween (start, finish, complete, kill) and the queries
// and bulk operations over live tweens.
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

// ---- slots ----

void TweenSystem::Grow() {
    // Adds one chunk of slots. Existing chunks do not move, so references to their slots held by
    // running code stay valid.
    uint32_t base = static_cast<uint32_t>(S().chunks.size() * kChunkSize);
    S().chunks.push_back(std::make_unique<Chunk>());
    for (Meta& m : S().chunks.back()->meta) m.generation = S().firstGeneration;
    S().free.reserve(S().free.size() + kChunkSize);
    // Lowest slot index handed out first (pop from the back), slot 0 included.
    for (uint32_t k = kChunkSize; k-- > 0;) S().free.push_back(base + k);
    // Room for every slot is set aside now, so adding a tween to the top level seldom has to
    // allocate.
    S().roots.reserve(S().chunks.size() * kChunkSize);
}

void TweenSystem::Reserve(size_t count) {
    EnsureHooked();
    while (PoolSize() < count) Grow();
}

// The pool is made with the engine context's first tween and hooks its frame into it; it goes
// (without callbacks) when the engine shuts down.
TweenSystem::State::State() {
    // Consecutive serials start 4096 generations apart, which keeps handles from one engine
    // context from readily matching slots of the next. The lowest bit keeps the value from being
    // 0, which marks a dead handle.
    firstGeneration = static_cast<uint32_t>(EngineContext::Current().serial() << 12) | 1u;
    Engine::AddHook(FramePhase::Tweens, [] { TweenSystem::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    Engine::AddHook(FramePhase::Shutdown, [] { TweenSystem::ResetAll(); });
}

// Touching the state is enough, since its constructor adds the hooks.
void TweenSystem::EnsureHooked() { S(); }

void TweenSystem::ResetAll() {
    // Everything goes without callbacks: the objects they would touch are being torn down.
    for (size_t c = 0; c < S().chunks.size(); ++c)
        for (uint32_t k = 0; k < kChunkSize; ++k) {
            uint32_t i = static_cast<uint32_t>(c * kChunkSize + k);
            Hot& h = hot(i);
            if (h.flags & kInUse) {
                h.flags &= ~kActive;
                Release(i);
            }
        }
    // Releasing a sequence pushes its children's slots onto the free list, so the list is emptied
    // and rebuilt from all slots; otherwise some would be in it twice. Filling it downward makes
    // slot 0 the first to be handed out.
    S().free.clear();
    for (size_t c = S().chunks.size() * kChunkSize; c-- > 0;) S().free.push_back(static_cast<uint32_t>(c));
    S().roots.clear();
    S().deadRoots = 0;
    S().nestedInRoots = 0;
}

// Takes a free slot and resets it to defaults. Getter, setter and callbacks are not reset here
// because Release has already cleared them.
Tween TweenSystem::Create(Kind kind, Type type, float duration) {
    EnsureHooked();
    // Dead slots are reclaimed before the pool grows, but only when no walk over roots is under
    // way; in a callback the pool grows instead.
    if (S().free.empty() && S().deadRoots > 0 && S().depth == 0) Compact();
    if (S().free.empty()) Grow();
    uint32_t i = S().free.back();
    S().free.pop_back();
    Hot& h = hot(i);
    Meta& m = meta(i);
    // The generation outlives the reset, as old handles to this slot are told apart by it alone.
    const uint32_t gen = m.generation;
    m = Meta{};
    m.generation = gen;
    h = Hot{};
    h.flags = kInUse | kActive;
    h.kind = kind;
    h.type = type;
    if (std::isnan(duration)) {
        Log::Warning("A tween was given a duration that is not a number; it completes at once");
        duration = 0;
    }
    h.duration = duration;
    Cold& c = cold(i);
    c.key = nullptr;
    c.end = {};
    c.shape = {};
    c.param = 0;
    c.count = 0;
    c.seed = 0;
    c.fadeOut = true;
    c.path.clear();
    c.samples.clear();
    c.distances.clear();
    c.curved = false;
    c.appendEnd = 0;
    c.lastStart = 0;
    c.seqPos = -1;
    // Every tween starts at the top level. Joining a sequence later only flags it, and Compact
    // then drops it from this list.
    S().roots.push_back(i);
    return Tween(i, gen);
}

// Turns a handle into its slot, or null when the tween is gone. The index is checked against the
// pool first, so a handle from a larger, earlier pool cannot reach outside it.
TweenSystem::Hot* TweenSystem::Live(Tween t) {
    uint32_t i = t.index();
    if (t.generation() == 0 || (i >> kChunkBits) >= S().chunks.size()) return nullptr;
    Hot& h = hot(i);
    return (meta(i).generation == t.generation() && (h.flags & kActive)) ? &h : nullptr;
}

// Empties a slot and, for a sequence, the slots of all its children. The children go onto the free
// list here, but slot i itself is left for the caller to add.
void TweenSystem::Release(uint32_t i) {
    Hot& h = hot(i);
    if (!(h.flags & kInUse)) return;
    if (h.flags & kActive) ++meta(i).generation;  // a slot released alive (reset) still kills its handles
    // After wrapping round, the generation skips 0, which would make every handle to the slot look
    // dead.
    if (meta(i).generation == 0) meta(i).generation = 1;
    Cold& c = cold(i);
    if (h.kind == Kind::Sequence) {
        for (auto& item : c.items)
            if (item.child != kNoChild) {
                Hot& ch = hot(item.child);
                if (ch.flags & kActive) {
                    // The flag is cleared before the recursive call so that the child's generation
                    // is not raised a second time.
                    ch.flags &= ~kActive;
                    ++meta(item.child).generation;
                }
                Release(item.child);
                S().free.push_back(item.child);
            }
        c.items.clear();
    }
    h.flags = 0;
    h.direct = nullptr;
    // The stored functions are destroyed here and not in Die, because one of them may still be
    // running when its tween dies.
    c.getter = std::monostate{};
    setter(i) = std::monostate{};
    c.onStart = nullptr;
    c.onUpdate = nullptr;
    c.onStep = nullptr;
    c.onComplete = nullptr;
    c.onKill = nullptr;
}

// Filters the top level in place and keeps its order, so tweens still advance in the order they
// were created. Since w never passes r, no unread entry is overwritten.
void TweenSystem::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < S().roots.size(); ++r) {
        uint32_t i = S().roots[r];
        const uint32_t f = hot(i).flags;
        // Moved into a sequence, which owns it now (and may have freed it already).
        if ((f & kNested) || !(f & kInUse)) continue;
        if (f & kActive) {
            S().roots[w++] = i;
        } else {
            Release(i);
            S().free.push_back(i);
        }
    }
    S().roots.resize(w);
    S().deadRoots = 0;
    S().nestedInRoots = 0;
}

void TweenSystem::FlushIfIdle() {
    // Waiting until half the list is dead spreads the cost of compaction over many kills: with 10
    // roots, 4 dead ones are left alone and the fifth triggers it.
    if (S().depth == 0 && S().deadRoots > 0 && S().deadRoots * 2 >= S().roots.size()) Compact();
}

// ---- life ----

void TweenSystem::Die(uint32_t i, bool callbacks) {
    Hot& h = hot(i);
    if (!(h.flags & kActive)) return;
    // The tween is dead to all handles before any callback runs, so a kill from inside its own
    // onKill does nothing. The slot stays in use until a compaction releases it.
    h.flags &= ~kActive;
    ++meta(i).generation;
    if (meta(i).generation == 0) meta(i).generation = 1;
    // Only top-level tweens are counted, as a nested slot is released together with its sequence.
    if (meta(i).parent == 0) ++S().deadRoots;
    // Children go first, so their onKill callbacks run before that of the sequence.
    if (h.kind == Kind::Sequence) {
        for (auto& item : cold(i).items)
            if (item.child != kNoChild) Die(item.child, callbacks);
    }
    if (callbacks && (h.flags & kHasOnKill)) {
        auto fn = std::move(cold(i).onKill);
        cold(i).onKill = nullptr;
        if (fn) fn();
    }
}

void TweenSystem::Kill(uint32_t i, bool complete) {
    // The raised depth keeps the slot from being released and reused while callbacks run.
    Depth d(S().depth);
    if (complete) Complete(i);
    else Die(i, true);
}

// Ends a tween that has played out: onComplete first, then onKill through Die.
void TweenSystem::Finish(uint32_t i) {
    Hot& h = hot(i);
    uint32_t gen = meta(i).generation;
    h.flags |= kComplete;
    if (h.flags & kHasOnComplete) {
        // Moved out first: the callback may set callbacks on this very tween.
        auto fn = std::move(cold(i).onComplete);
        cold(i).onComplete = nullptr;
        if (fn) fn();
    }
    // The callback may already have killed the tween, in which case onKill has run.
    if (Same(i, gen)) Die(i, true);
}

void TweenSystem::Complete(uint32_t i) {
    Depth d(S().depth);
    Hot& h = hot(i);
    uint32_t gen = meta(i).generation;
    if (meta(i).parent != 0) return;  // a nested tween completes with its sequence
    if ((h.flags & kHasTarget) && !ObjectRegistry::Resolve(meta(i).target)) {
        Die(i, false);
        return;
    }
    if (!(h.flags & kDelayDone)) {
        h.flags |= kDelayDone;
        // The rest of the delay is skipped and recorded as waited in full.
        meta(i).delayElapsed = meta(i).delay;
    }
    if (!(h.flags & kStarted)) {
        // A tween completed before it ever played still needs its start value and change before
        // its end can be shown.
        Startup(i);
        if (!Same(i, gen)) return;
    }
    if (h.loops < 0) {
        // An endless tween ends after the step it is in.
        h.loops = h.completedLoops + 1;
    }
    // Read after Startup, because a sequence knows its duration only from then on.
    double total = static_cast<double>(DurationOf(i)) * std::max(1, h.loops);
    // Aiming past the end makes the render finish whatever the rounding. With a duration of 0.5
    // and 3 loops the target is 2.5, which is cut back to 1.5, and onStep runs for each step still
    // to come.
    Render(i, total + 1, true);
    if (Same(i, gen)) Finish(i);
}

// Swaps the ends: the given end value becomes the start and the current value the end. With a
// current value of 10 and a given 3, it runs from 3 to 10; if relative, from 13 to 10.
void TweenSystem::ApplyFrom(uint32_t i) {
    Hot& h = hot(i);
    if (h.flags & (kStarted | kFromApplied)) return;
    if (h.kind == Kind::Punch || h.kind == Kind::Shake || h.kind == Kind::Path) return;  // no end value to start from
    Cold& c = cold(i);
    Vec4 cur;
    bool ok = h.direct ? (cur = Pack(*h.direct), true) : std::visit(
        [&](auto& g) -> bool {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, std::monostate>) {
                return false;
            } else {
                if (!g) return false;
                cur = Pack(g());
                return true;
            }
        },
        c.getter);
    // Without a way to read the current value there is nothing to end on, so the tween stays as it
    // was.
    if (!ok) return;
    // Alpha and single-axis tweens keep their one number in x, whichever component it comes from.
    if (h.kind == Kind::Alpha) cur = Pack(cur.w);
    if (h.kind == Kind::Axis) cur = Pack(c.count == 0 ? cur.x : (c.count == 1 ? cur.y : cur.z));
    Vec4 from = (h.flags & kRelative) ? Add(cur, c.end) : c.end;
    if (h.type == Type::Quaternion && (h.flags & kRelative)) from = Pack(Quat(cur) * Quat(c.end));
    h.start = from;
    c.end = cur;
    // The end is now absolute, so the relative flag must go. The other flag stops Startup from
    // reading the start again, which would find the value written just below.
    h.flags = (h.flags | kFromApplied) & ~kRelative;
    h.change = h.type == Type::Quaternion ? c.end : Sub(c.end, h.start);
    // Shows the start value right away, even if a delay is still to come.
    Apply(i, 0, 0, 0);
}

void TweenSystem::Startup(uint32_t i) {
    Hot& h = hot(i);
    Cold& c = cold(i);
    // Set once and not cleared by a rewind, so start values are read and onStart runs only the
    // first time a looping sequence reaches the part.
    h.flags |= kStarted;
    if (h.kind == Kind::Sequence) {
        // Parts that start earlier show first, so a later part on the same value wins.
        std::stable_sort(c.items.begin(), c.items.end(), [](const SeqItem& a, const SeqItem& b) { return a.at < b.at; });
        float d = 0;
        for (auto& item : c.items) {
            // Children may have been given delays, loops or parts after they were added, so their
            // spans are measured again before the total is taken.
            if (item.child != kNoChild) item.span = Span(item.child);
            d = std::max(d, item.at + item.span);
        }
        // The timeline lasts until its latest item ends, or until appendEnd if that is later.
        h.duration = std::max(d, c.appendEnd);
        c.seqPos = -1;
    } else if (h.kind != Kind::Call && !(h.flags & kFromApplied)) {
        Vec4 cur{};
        if (h.direct) cur = Pack(*h.direct);
        else std::visit(
            [&](auto& g) {
                using G = std::decay_t<decltype(g)>;
                if constexpr (!std::is_same_v<G, std::monostate>) {
                    if (g) cur = Pack(g());
                }
            },
            c.getter);
        if (h.kind == Kind::Alpha) cur = Pack(cur.w);
        if (h.kind == Kind::Axis) cur = Pack(c.count == 0 ? cur.x : (c.count == 1 ? cur.y : cur.z));
        h.start = cur;
        Vec4 end = c.end;
        if (h.flags & kRelative) {
            end = h.type == Type::Quaternion ? Pack(Quat(cur) * Quat(c.end)) : Add(cur, c.end);
            // The strength of a punch or shake is already an offset from the start, so it must not
            // have the start added.
            if (h.kind == Kind::Punch || h.kind == Kind::Shake) end = c.end;
            if (h.kind == Kind::Path)
                for (auto& w : c.path) w += V3(cur);
        }
        if (!Finite(h.start) || !Finite(end)) {
            Log::Warning("A tween was given a value that is not a number; it keeps the value it has");
            // A bad end falls back to the start and a bad start to the end, so the change becomes
            // zero. If both are bad, the value is all zeros.
            if (!Finite(h.start)) h.start = Finite(end) ? end : Vec4{};
            if (!Finite(end)) end = h.start;
        }
        if (h.kind == Kind::Path) {
            c.end = end;
            // Needs h.start and the shifted waypoints, so it comes after both are settled.
            BuildPath(i);
        } else if (h.type == Type::Quaternion) {
            Quaternion a = Quat(h.start).normalized(), b = Quat(end).normalized();
            if (Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};  // the shortest way round
            h.start = Pack(a);
            // Holds the end rotation itself, which is what the slerp in Apply takes.
            h.change = Pack(b);
        } else {
            h.change = Sub(end, h.start);
        }
        c.end = end;
    }
    // Runs last, when the start value and duration are set. The callback may kill the tween, so
    // callers compare the generation afterwards.
    if (h.flags & kHasOnStart) {
        auto& fn = c.onStart;
        if (fn) fn();
    }
}

float TweenSystem::DurationOf(uint32_t i) {
    Hot& h = hot(i);
    // Before it starts, a sequence has no fixed duration, so the length is worked out from its
    // present items, through nested sequences as well.
    if (h.kind == Kind::Sequence && !(h.flags & kStarted)) {
        Cold& c = cold(i);
        float d = c.appendEnd;
        for (auto& item : c.items) d = std::max(d, item.at + (item.child != kNoChild ? Span(item.child) : 0.0f));
        return d;
    }
    return std::max(0.0f, h.duration);
}

// The time a tween takes up on a timeline: a delay of 0.5, a duration of 1 and 3 loops give 3.5.
// An endless tween counts as one step.
float TweenSystem::Span(uint32_t i) {
    Hot& h = hot(i);
    return std::max(0.0f, meta(i).delay) + DurationOf(i) * static_cast<float>(std::max(1, h.loops));
}

// ---- queries and bulk operations ----

int TweenSystem::KillMatching(const void* key, bool complete, bool all) {
    Depth d(S().depth);
    int count = 0;
    // The count is taken up front so that tweens created by callbacks during the walk are spared.
    const size_t n = S().roots.size();
    for (size_t r = 0; r < n && r < S().roots.size(); ++r) {
        uint32_t i = S().roots[r];
        Hot& h = hot(i);
        if ((h.flags & (kActive | kNested)) != kActive) continue;
        if (!all && cold(i).key != key) {
            // A sequence with another key may still hold matching children. One that matches
            // itself counts once, and its children die with it.
            if (h.kind == Kind::Sequence) count += KillNested(i, key, complete);
            continue;
        }
        ++count;
        if (complete) Complete(i);
        else Die(i, true);
    }
    // This call's own share of the depth is taken off so that FlushIfIdle can see an idle pool,
    // then put back for the destructor of d.
    --S().depth;
    FlushIfIdle();
    ++S().depth;
    return count;
}

int TweenSystem::KillNested(uint32_t seq, const void* key, bool complete) {
    int count = 0;
    const uint32_t gen = meta(seq).generation;
    // A callback of a killed child may kill the whole sequence, so its generation is checked
    // before every item.
    for (size_t k = 0; k < cold(seq).items.size() && Same(seq, gen); ++k) {
        const SeqItem& item = cold(seq).items[k];
        uint32_t c = item.child;
        if (c == kNoChild || !(hot(c).flags & kActive)) continue;
        if (cold(c).key == key) {
            ++count;
            // Going past the span brings the child to its end with its callbacks, as the sequence
            // would have done.
            if (complete && (hot(c).flags & kActive)) ChildGoTo(c, item.span + 1.0, true);
            Die(c, true);  // the sequence skips it from now on
        } else if (hot(c).kind == Kind::Sequence) {
            count += KillNested(c, key, complete);
        }
    }
    return count;
}

bool TweenSystem::HasNested(uint32_t seq, const void* key) {
    for (const SeqItem& item : cold(seq).items) {
        uint32_t c = item.child;
        if (c == kNoChild || !(hot(c).flags & kActive)) continue;
        if (cold(c).key == key) return true;
        if (hot(c).kind == Kind::Sequence && HasNested(c, key)) return true;
    }
    return false;
}

int TweenSystem::CompleteMatching(const void* key) { return KillMatching(key, true, false); }

int TweenSystem::ForMatching(const void* key, uint32_t setFlags, uint32_t clearFlags) {
    int count = 0;
    for (uint32_t i : S().roots) {
        Hot& h = hot(i);
        if ((h.flags & (kActive | kNested)) != kActive || cold(i).key != key) continue;
        // Clearing comes after setting, so a flag given in both ends up cleared. Children of a
        // sequence are not looked at.
        h.flags = (h.flags | setFlags) & ~clearFlags;
        ++count;
    }
    return count;
}

bool TweenSystem::IsTweening(const void* key, bool alsoPaused) {
    for (uint32_t i : S().roots) {
        const Hot& h = hot(i);
        if ((h.flags & (kActive | kNested)) != kActive) continue;
        if (!alsoPaused && (h.flags & kPaused)) continue;
        if (cold(i).key != key) {
            // A nested match counts only while its sequence passes the checks above, so a paused
            // sequence hides its children unless paused tweens are wanted.
            if (h.kind == Kind::Sequence && HasNested(i, key)) return true;
            continue;
        }
        // A tween whose target is gone no longer counts, even though Update has yet to remove it.
        if ((h.flags & kHasTarget) && !ObjectRegistry::Resolve(meta(i).target)) continue;
        return true;
    }
    return false;
}

// A sequence counts as one however many children it has. Dead and nested entries can linger in
// roots until a compaction, so the flags are checked.
size_t TweenSystem::ActiveCount() {
    size_t n = 0;
    for (uint32_t i : S().roots)
        if ((hot(i).flags & (kActive | kNested)) == kActive) ++n;
    return n;
}

}  // namespace engine

#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Frames sum float deltas: a step counts as reached within this much, so 6 frames of 1/60 s end
// a 0.1 s tween on the sixth frame.
constexpr double kEps = 1e-5;
constexpr uint32_t kNoChild = UINT32_MAX;
constexpr uint32_t kCallbackFlags = TweenSystem::kHasOnStart | TweenSystem::kHasOnUpdate | TweenSystem::kHasOnStep |
                                    TweenSystem::kHasOnComplete | TweenSystem::kHasOnKill;

struct Depth {
    Depth(int& d) : d(d) { ++d; }  // NOLINT
    ~Depth() { --d; }
    int& d;
};

bool Finite(const TweenSystem::Vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

TweenSystem::Vec4 Pack(float f) { return {f, 0, 0, 0}; }
TweenSystem::Vec4 Pack(Vector2 v) { return {v.x, v.y, 0, 0}; }
TweenSystem::Vec4 Pack(Vector3 v) { return {v.x, v.y, v.z, 0}; }
TweenSystem::Vec4 Pack(Color c) { return {c.r, c.g, c.b, c.a}; }
TweenSystem::Vec4 Pack(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

TweenSystem::Vec4 Sub(const TweenSystem::Vec4& a, const TweenSystem::Vec4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
TweenSystem::Vec4 Add(const TweenSystem::Vec4& a, const TweenSystem::Vec4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
Quaternion Quat(const TweenSystem::Vec4& v) { return {v.x, v.y, v.z, v.w}; }
Vector3 V3(const TweenSystem::Vec4& v) { return {v.x, v.y, v.z}; }

// Deterministic per-waypoint randomness from one seed drawn through the engine's Random.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
float Unit(uint64_t h) { return static_cast<float>(h >> 40) * (1.0f / 16777216.0f); }  // [0, 1)

Vector3 PunchWaypoint(Vector3 punch, int n, float elasticity, int k) {
    if (k <= 0 || k > n) return {};
    float m = static_cast<float>(n - k + 1) / static_cast<float>(n);
    return (k % 2 == 1) ? punch * m : punch * (-elasticity * m);
}

Vector3 ShakeWaypoint(Vector3 strength, int n, float randomness, bool fadeOut, uint32_t seed, int k) {
    if (k <= 0 || k >= n) return {};
    uint64_t h1 = Mix((static_cast<uint64_t>(seed) << 20) ^ static_cast<uint64_t>(k));
    uint64_t h2 = Mix(h1);
    uint64_t h0 = Mix(static_cast<uint64_t>(seed) << 20);
    constexpr float kDeg = 3.14159265f / 180.0f;
    float base = Unit(h0) * 360.0f;
    float azimuth = (base + 180.0f * static_cast<float>(k) + (Unit(h1) * 2 - 1) * randomness) * kDeg;
    float elevation = (Unit(h2) * 2 - 1) * randomness * 0.5f * kDeg;
    float mag = fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
    Vector3 dir{std::cos(azimuth) * std::cos(elevation), std::sin(azimuth) * std::cos(elevation), std::sin(elevation)};
    // An axis without strength (a flat shake) gives its share to the others.
    if (strength.z == 0) dir = Vector3{dir.x, dir.y, 0}.normalized();
    return Vector3::Scale(dir, strength) * mag;
}

Vector3 Polyline(float p, int segments, const auto& waypoint) {
    float s = p * static_cast<float>(segments);
    int k = static_cast<int>(std::floor(s));
    if (k >= segments) return waypoint(segments);
    if (k < 0) return waypoint(0);
    float f = s - static_cast<float>(k);
    return Vector3::LerpUnclamped(waypoint(k), waypoint(k + 1), f);
}

}  // namespace

// ---- slots ----

void TweenSystem::Grow() {
    uint32_t base = static_cast<uint32_t>(s_chunks.size() * kChunkSize);
    s_chunks.push_back(std::make_unique<Chunk>());
    s_free.reserve(s_free.size() + kChunkSize);
    // Lowest slot index handed out first (pop from the back), slot 0 included.
    for (uint32_t k = kChunkSize; k-- > 0;) s_free.push_back(base + k);
    s_roots.reserve(s_chunks.size() * kChunkSize);
}

void TweenSystem::Reserve(size_t count) {
    EnsureHooked();
    while (PoolSize() < count) Grow();
}

void TweenSystem::EnsureHooked() {
    if (!Engine::IsInitialized() || s_hookedGeneration == Engine::generation()) return;
    ResetAll();
    s_hookedGeneration = Engine::generation();
    Engine::AddHook(FramePhase::Tweens, [] { TweenSystem::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    Engine::OnShutdown([] { TweenSystem::ResetAll(); });
}

void TweenSystem::ResetAll() {
    // Everything goes without callbacks: the objects they would touch are being torn down.
    for (size_t c = 0; c < s_chunks.size(); ++c)
        for (uint32_t k = 0; k < kChunkSize; ++k) {
            uint32_t i = static_cast<uint32_t>(c * kChunkSize + k);
            Hot& h = hot(i);
            if (h.flags & kInUse) {
                h.flags &= ~kActive;
                Release(i);
            }
        }
    s_free.clear();
    for (size_t c = s_chunks.size() * kChunkSize; c-- > 0;) s_free.push_back(static_cast<uint32_t>(c));
    s_roots.clear();
    s_deadRoots = 0;
    s_nestedInRoots = 0;
}

Tween TweenSystem::Create(Kind kind, Type type, float duration) {
    EnsureHooked();
    if (s_free.empty() && s_deadRoots > 0 && s_depth == 0) Compact();
    if (s_free.empty()) Grow();
    uint32_t i = s_free.back();
    s_free.pop_back();
    Hot& h = hot(i);
    Meta& m = meta(i);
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
    s_roots.push_back(i);
    return Tween(i, gen);
}

TweenSystem::Hot* TweenSystem::Live(Tween t) {
    uint32_t i = t.index();
    if (t.generation() == 0 || (i >> kChunkBits) >= s_chunks.size()) return nullptr;
    Hot& h = hot(i);
    return (meta(i).generation == t.generation() && (h.flags & kActive)) ? &h : nullptr;
}

void TweenSystem::Release(uint32_t i) {
    Hot& h = hot(i);
    if (!(h.flags & kInUse)) return;
    if (h.flags & kActive) ++meta(i).generation;  // a slot released alive (reset) still kills its handles
    if (meta(i).generation == 0) meta(i).generation = 1;
    Cold& c = cold(i);
    if (h.kind == Kind::Sequence) {
        for (auto& item : c.items)
            if (item.child != kNoChild) {
                Hot& ch = hot(item.child);
                if (ch.flags & kActive) {
                    ch.flags &= ~kActive;
                    ++meta(item.child).generation;
                }
                Release(item.child);
                s_free.push_back(item.child);
            }
        c.items.clear();
    }
    h.flags = 0;
    h.direct = nullptr;
    c.getter = std::monostate{};
    setter(i) = std::monostate{};
    c.onStart = nullptr;
    c.onUpdate = nullptr;
    c.onStep = nullptr;
    c.onComplete = nullptr;
    c.onKill = nullptr;
}

void TweenSystem::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < s_roots.size(); ++r) {
        uint32_t i = s_roots[r];
        const uint32_t f = hot(i).flags;
        // Moved into a sequence, which owns it now (and may have freed it already).
        if ((f & kNested) || !(f & kInUse)) continue;
        if (f & kActive) {
            s_roots[w++] = i;
        } else {
            Release(i);
            s_free.push_back(i);
        }
    }
    s_roots.resize(w);
    s_deadRoots = 0;
    s_nestedInRoots = 0;
}

void TweenSystem::FlushIfIdle() {
    if (s_depth == 0 && s_deadRoots > 0 && s_deadRoots * 2 >= s_roots.size()) Compact();
}

// ---- life ----

void TweenSystem::Die(uint32_t i, bool callbacks) {
    Hot& h = hot(i);
    if (!(h.flags & kActive)) return;
    h.flags &= ~kActive;
    ++meta(i).generation;
    if (meta(i).generation == 0) meta(i).generation = 1;
    if (meta(i).parent == 0) ++s_deadRoots;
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
    Depth d(s_depth);
    if (complete) Complete(i);
    else Die(i, true);
}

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
    if (Same(i, gen)) Die(i, true);
}

void TweenSystem::Complete(uint32_t i) {
    Depth d(s_depth);
    Hot& h = hot(i);
    uint32_t gen = meta(i).generation;
    if (meta(i).parent != 0) return;  // a nested tween completes with its sequence
    if ((h.flags & kHasTarget) && !ObjectRegistry::Resolve(meta(i).target)) {
        Die(i, false);
        return;
    }
    if (!(h.flags & kDelayDone)) {
        h.flags |= kDelayDone;
        meta(i).delayElapsed = meta(i).delay;
    }
    if (!(h.flags & kStarted)) {
        Startup(i);
        if (!Same(i, gen)) return;
    }
    if (h.loops < 0) {
        // An endless tween ends after the step it is in.
        h.loops = h.completedLoops + 1;
    }
    double total = static_cast<double>(DurationOf(i)) * std::max(1, h.loops);
    Render(i, total + 1, true);
    if (Same(i, gen)) Finish(i);
}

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
    if (!ok) return;
    if (h.kind == Kind::Alpha) cur = Pack(cur.w);
    if (h.kind == Kind::Axis) cur = Pack(c.count == 0 ? cur.x : (c.count == 1 ? cur.y : cur.z));
    Vec4 from = (h.flags & kRelative) ? Add(cur, c.end) : c.end;
    if (h.type == Type::Quaternion && (h.flags & kRelative)) from = Pack(Quat(cur) * Quat(c.end));
    h.start = from;
    c.end = cur;
    h.flags = (h.flags | kFromApplied) & ~kRelative;
    h.change = h.type == Type::Quaternion ? c.end : Sub(c.end, h.start);
    Apply(i, 0, 0, 0);
}

void TweenSystem::Startup(uint32_t i) {
    Hot& h = hot(i);
    Cold& c = cold(i);
    h.flags |= kStarted;
    if (h.kind == Kind::Sequence) {
        // Parts that start earlier show first, so a later part on the same value wins.
        std::stable_sort(c.items.begin(), c.items.end(), [](const SeqItem& a, const SeqItem& b) { return a.at < b.at; });
        float d = 0;
        for (auto& item : c.items) {
            if (item.child != kNoChild) item.span = Span(item.child);
            d = std::max(d, item.at + item.span);
        }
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
            if (h.kind == Kind::Punch || h.kind == Kind::Shake) end = c.end;
            if (h.kind == Kind::Path)
                for (auto& w : c.path) w += V3(cur);
        }
        if (!Finite(h.start) || !Finite(end)) {
            Log::Warning("A tween was given a value that is not a number; it keeps the value it has");
            if (!Finite(h.start)) h.start = Finite(end) ? end : Vec4{};
            if (!Finite(end)) end = h.start;
        }
        if (h.kind == Kind::Path) {
            c.end = end;
            BuildPath(i);
        } else if (h.type == Type::Quaternion) {
            Quaternion a = Quat(h.start).normalized(), b = Quat(end).normalized();
            if (Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};  // the shortest way round
            h.start = Pack(a);
            h.change = Pack(b);
        } else {
            h.change = Sub(end, h.start);
        }
        c.end = end;
    }
    if (h.flags & kHasOnStart) {
        auto& fn = c.onStart;
        if (fn) fn();
    }
}

float TweenSystem::DurationOf(uint32_t i) {
    Hot& h = hot(i);
    if (h.kind == Kind::Sequence && !(h.flags & kStarted)) {
        Cold& c = cold(i);
        float d = c.appendEnd;
        for (auto& item : c.items) d = std::max(d, item.at + (item.child != kNoChild ? Span(item.child) : 0.0f));
        return d;
    }
    return std::max(0.0f, h.duration);
}

float TweenSystem::Span(uint32_t i) {
    Hot& h = hot(i);
    return std::max(0.0f, meta(i).delay) + DurationOf(i) * static_cast<float>(std::max(1, h.loops));
}

// ---- the frame ----

// The common case on its own short path: a started float tween with no per-frame callbacks
// and no target to check, in the middle of a step. Returns false to take the full path.
inline bool TweenSystem::AdvanceFloat(Hot& h, float dt) {
    const double dur = h.duration;
    const double pos = h.elapsed + dt;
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
        offset = static_cast<float>(loop);
    }
    const float e = h.ease == Ease::Linear ? t : EaseCurve::Evaluate(h.ease, t, h.easeA, h.easeB);
    const float v = h.start.x + h.change.x * (e + offset);
    if (h.direct) *h.direct = v;
    else (*std::get_if<std::function<void(float)>>(&h.setter))(v);
    return true;
}

void TweenSystem::Update(float scaled, float unscaled) {
    if (s_updating) return;  // called again from a callback: this frame is already being advanced
    s_updating = true;
    struct Done {
        ~Done() { s_updating = false; }
    } done;
    if (!(scaled >= 0)) scaled = 0;
    if (!(unscaled >= 0)) unscaled = 0;
    Depth d(s_depth);
    // Tweens created while this runs (in callbacks) wait for the next frame.
    const size_t n = s_roots.size();
    for (size_t r = 0; r < n; ++r) {
        uint32_t i = s_roots[r];
        Hot& h = hot(i);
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
    if ((s_deadRoots > 0 || s_nestedInRoots > 0) && s_depth == 1) {
        --s_depth;
        Compact();
        ++s_depth;
    }
}

void TweenSystem::Advance(uint32_t i, float dt) {
    Hot& h = hot(i);
    const uint32_t gen = meta(i).generation;
    if (!(h.flags & kDelayDone)) {
        meta(i).delayElapsed += dt;
        if (meta(i).delayElapsed + kEps < meta(i).delay) return;
        dt = std::max(0.0f, meta(i).delayElapsed - meta(i).delay);
        h.flags |= kDelayDone;
    }
    if (!(h.flags & kStarted)) {
        Startup(i);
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
    if (dur <= 0) {
        finished = true;
        loop = std::max(0, loops - 1);
        local = 1;
        pos = 0;
        h.completedLoops = std::max(1, loops);
    } else {
        if (pos < 0) pos = 0;
        if (loops > 0 && pos >= dur * loops - kEps) {
            finished = true;
            pos = dur * loops;
            loop = loops - 1;
            local = dur;
            h.completedLoops = loops;
        } else {
            loop = static_cast<int>(std::floor(pos / dur));
            local = pos - loop * dur;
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
    if (h.flags & kHasOnStep) {
        for (int k = prevLoops; k < h.completedLoops; ++k) {
            if (auto& fn = cold(i).onStep) fn();
            if (!Same(i, gen)) return false;
        }
    }
    return finished;
}

void TweenSystem::Apply(uint32_t i, float e, float offset, float linear) {
    Hot& h = hot(i);
    AnySetter& set = setter(i);
    const float k = e + offset;
    switch (h.kind) {
        case Kind::Value:
            switch (h.type) {
                case Type::Float:
                    if (h.direct) *h.direct = h.start.x + h.change.x * k;
                    else if (auto* f = std::get_if<std::function<void(float)>>(&set)) (*f)(h.start.x + h.change.x * k);
                    return;
                case Type::Vector2:
                    if (auto* f = std::get_if<std::function<void(Vector2)>>(&set))
                        (*f)(Vector2{h.start.x + h.change.x * k, h.start.y + h.change.y * k});
                    return;
                case Type::Vector3:
                    if (auto* f = std::get_if<std::function<void(Vector3)>>(&set))
                        (*f)(Vector3{h.start.x + h.change.x * k, h.start.y + h.change.y * k, h.start.z + h.change.z * k});
                    return;
                case Type::Color:
                    if (auto* f = std::get_if<std::function<void(Color)>>(&set))
                        (*f)(Color{h.start.x + h.change.x * k, h.start.y + h.change.y * k, h.start.z + h.change.z * k,
                                   h.start.w + h.change.w * k});
                    return;
                case Type::Quaternion:
                    if (auto* f = std::get_if<std::function<void(Quaternion)>>(&set))
                        (*f)(Quaternion::SlerpUnclamped(Quat(h.start), Quat(h.change), e));
                    return;
                case Type::None: return;
            }
            return;
        case Kind::Axis: {
            auto* g = std::get_if<std::function<Vector3()>>(&cold(i).getter);
            auto* f = std::get_if<std::function<void(Vector3)>>(&set);
            if (!g || !*g || !f) return;
            Vector3 v = (*g)();
            v[cold(i).count] = h.start.x + h.change.x * k;
            (*f)(v);
            return;
        }
        case Kind::Alpha: {
            auto* g = std::get_if<std::function<Color()>>(&cold(i).getter);
            auto* f = std::get_if<std::function<void(Color)>>(&set);
            if (!g || !*g || !f) return;
            Color c = (*g)();
            c.a = h.start.x + h.change.x * k;
            (*f)(c);
            return;
        }
        case Kind::Punch: {
            auto* f = std::get_if<std::function<void(Vector3)>>(&set);
            if (!f) return;
            const Cold& c = cold(i);
            int n = std::max(1, c.count);
            float el = c.param;
            Vector3 punch = c.shape;
            float p = std::clamp(e, 0.0f, 1.0f);
            Vector3 off = Polyline(p, n + 1, [&](int w) { return PunchWaypoint(punch, n, el, w); });
            (*f)(V3(h.start) + off);
            return;
        }
        case Kind::Shake: {
            auto* f = std::get_if<std::function<void(Vector3)>>(&set);
            if (!f) return;
            const Cold& c = cold(i);
            int n = std::max(2, c.count);
            float p = std::clamp(e, 0.0f, 1.0f);
            Vector3 off = Polyline(p, n, [&](int w) {
                return ShakeWaypoint(c.shape, n, c.param, c.fadeOut, c.seed, w);
            });
            (*f)(V3(h.start) + off);
            return;
        }
        case Kind::Jump: {
            auto* f = std::get_if<std::function<void(Vector3)>>(&set);
            if (!f) return;
            const Cold& c = cold(i);
            float hops = static_cast<float>(std::max(1, c.count));
            float q = linear * hops;
            float frac = q - std::floor(q);
            if (linear >= 1) frac = 0;
            Vector3 v = V3(h.start) + V3(h.change) * k;
            v.y += c.param * 4 * frac * (1 - frac);
            (*f)(v);
            return;
        }
        case Kind::Path: {
            auto* f = std::get_if<std::function<void(Vector3)>>(&set);
            if (f) (*f)(PathPoint(i, e));
            return;
        }
        case Kind::Call:
        case Kind::Sequence: return;
    }
}

void TweenSystem::BuildPath(uint32_t i) {
    Cold& c = cold(i);
    const Vector3 start = V3(hot(i).start);
    const int res = std::max(1, c.count);
    c.samples.clear();
    c.distances.clear();
    c.samples.push_back(start);
    c.distances.push_back(0);
    // Points of the path: the start, then the waypoints.
    auto P = [&](int k) -> Vector3 {
        const int n = static_cast<int>(c.path.size());
        if (k <= 0) return k == 0 ? start : start * 2 - (n > 0 ? c.path[0] : start);  // mirrored before the start
        if (k <= n) return c.path[k - 1];
        Vector3 last = c.path[n - 1], prev = n > 1 ? c.path[n - 2] : start;
        return last * 2 - prev;  // mirrored after the end
    };
    const int segments = static_cast<int>(c.path.size());
    float total = 0;
    for (int k = 0; k < segments; ++k) {
        Vector3 p0 = P(k - 1), p1 = P(k), p2 = P(k + 1), p3 = P(k + 2);
        for (int s = 1; s <= (c.curved ? res : 1); ++s) {
            float t = static_cast<float>(s) / static_cast<float>(c.curved ? res : 1);
            Vector3 q;
            if (c.curved) {
                float t2 = t * t, t3 = t2 * t;
                q = (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                    0.5f;
            } else {
                q = Vector3::LerpUnclamped(p1, p2, t);
            }
            total += Vector3::Distance(c.samples.back(), q);
            c.samples.push_back(q);
            c.distances.push_back(total);
        }
    }
}

Vector3 TweenSystem::PathPoint(uint32_t i, float e) {
    const Cold& c = cold(i);
    if (c.samples.size() < 2) return c.samples.empty() ? V3(hot(i).start) : c.samples.back();
    const float total = c.distances.back();
    if (total <= 0) return c.samples.back();
    // Even speed along the path: find the sample pair around the distance travelled.
    float d = std::clamp(e, 0.0f, 1.0f) * total;
    if (e >= 1) return c.samples.back();
    auto it = std::upper_bound(c.distances.begin(), c.distances.end(), d);
    size_t k = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - c.distances.begin()));
    if (k >= c.samples.size()) return c.samples.back();
    float a = c.distances[k - 1], b = c.distances[k];
    float f = b > a ? (d - a) / (b - a) : 1.0f;
    return Vector3::LerpUnclamped(c.samples[k - 1], c.samples[k], f);
}

// ---- sequences ----

bool TweenSystem::AdoptIntoSequence(uint32_t seq, uint32_t child, float at) {
    Hot& s = hot(seq);
    Hot& c = hot(child);
    if (seq == child) {
        Log::Warning("A sequence cannot contain itself; the tween was not added");
        return false;
    }
    if (s.flags & kStarted) {
        Log::Warning("A sequence that has started cannot take more tweens; the tween plays on its own");
        return false;
    }
    if (meta(child).parent != 0 || (c.flags & (kStarted | kDelayDone)) || meta(child).delayElapsed > 0 || c.elapsed > 0) {
        Log::Warning("A tween that already plays or belongs to a sequence cannot be added to another");
        return false;
    }
    if (c.loops < 0) {
        Log::Warning("A tween that loops forever cannot be nested in a sequence; it plays one step there");
        c.loops = 1;
    }
    meta(child).parent = seq + 1;
    c.flags |= kNested;  // the frame loop skips it; the next compaction drops it from the top level
    c.flags &= ~kPaused;
    ++s_nestedInRoots;
    SeqItem item;
    item.at = std::max(0.0f, at);
    item.span = Span(child);
    item.child = child;
    cold(seq).items.push_back(std::move(item));
    return true;
}

void TweenSystem::ChildGoTo(uint32_t child, double pos, bool callbacks) {
    Hot& h = hot(child);
    if (!(h.flags & kActive)) return;
    if ((h.flags & kHasTarget) && !ObjectRegistry::Resolve(meta(child).target)) {
        Die(child, false);
        return;
    }
    const uint32_t gen = meta(child).generation;
    double p = pos - std::max(0.0f, meta(child).delay);
    if (p < 0 && !(h.flags & kStarted)) return;  // still in its delay
    h.flags |= kDelayDone;
    if (!(h.flags & kStarted)) {
        Startup(child);
        if (!Same(child, gen)) return;
    }
    const bool wasComplete = h.flags & kComplete;
    bool finished = Render(child, std::max(0.0, p), callbacks);
    if (!Same(child, gen)) return;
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
        if (from > item.at + item.span + kEps && (ch.flags & kComplete)) continue;  // done earlier
        ChildGoTo(item.child, std::min<double>(to - item.at, item.span + 1.0), callbacks);
        if (!Same(i, gen)) return;
    }
}

void TweenSystem::SequenceBackward(uint32_t i, double from, double to) {
    const uint32_t gen = meta(i).generation;
    auto& items = cold(i).items;
    for (size_t k = items.size(); k-- > 0;) {
        SeqItem& item = cold(i).items[k];
        if (item.child == kNoChild) continue;
        if (from + kEps < item.at && to + kEps < item.at) continue;  // never reached
        if (to > item.at + item.span + kEps) continue;              // still past its end
        ChildGoTo(item.child, std::max(0.0, to - item.at), false);
        if (!Same(i, gen)) return;
    }
}

void TweenSystem::SequenceRewind(uint32_t i) {
    auto& items = cold(i).items;
    for (size_t k = items.size(); k-- > 0;) {
        uint32_t c = items[k].child;
        if (c == kNoChild) continue;
        Hot& ch = hot(c);
        if (!(ch.flags & kActive) || !(ch.flags & kStarted)) continue;
        ch.completedLoops = 0;
        ch.flags &= ~kComplete;
        if (ch.kind == Kind::Sequence) {
            RenderSequence(c, 0, false);
            SequenceRewind(c);
            cold(c).seqPos = -1;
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
            if (h.loopType != LoopType::Yoyo) SequenceRewind(i);
            cold(i).seqPos = -1;
            ResetFired(i);
        }
        if (pos < stepEnd + kEps && !(loops > 0 && h.completedLoops >= loops)) {
            // Exactly on the boundary: show the start of the next step.
            if (!nextBackward) {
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

// ---- queries and bulk operations ----

int TweenSystem::KillMatching(const void* key, bool complete, bool all) {
    Depth d(s_depth);
    int count = 0;
    const size_t n = s_roots.size();
    for (size_t r = 0; r < n && r < s_roots.size(); ++r) {
        uint32_t i = s_roots[r];
        Hot& h = hot(i);
        if ((h.flags & (kActive | kNested)) != kActive) continue;
        if (!all && cold(i).key != key) {
            if (h.kind == Kind::Sequence) count += KillNested(i, key, complete);
            continue;
        }
        ++count;
        if (complete) Complete(i);
        else Die(i, true);
    }
    --s_depth;
    FlushIfIdle();
    ++s_depth;
    return count;
}

int TweenSystem::KillNested(uint32_t seq, const void* key, bool complete) {
    int count = 0;
    const uint32_t gen = meta(seq).generation;
    for (size_t k = 0; k < cold(seq).items.size() && Same(seq, gen); ++k) {
        const SeqItem& item = cold(seq).items[k];
        uint32_t c = item.child;
        if (c == kNoChild || !(hot(c).flags & kActive)) continue;
        if (cold(c).key == key) {
            ++count;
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
    for (uint32_t i : s_roots) {
        Hot& h = hot(i);
        if ((h.flags & (kActive | kNested)) != kActive || cold(i).key != key) continue;
        h.flags = (h.flags | setFlags) & ~clearFlags;
        ++count;
    }
    return count;
}

bool TweenSystem::IsTweening(const void* key, bool alsoPaused) {
    for (uint32_t i : s_roots) {
        const Hot& h = hot(i);
        if ((h.flags & (kActive | kNested)) != kActive) continue;
        if (!alsoPaused && (h.flags & kPaused)) continue;
        if (cold(i).key != key) {
            if (h.kind == Kind::Sequence && HasNested(i, key)) return true;
            continue;
        }
        if ((h.flags & kHasTarget) && !ObjectRegistry::Resolve(meta(i).target)) continue;
        return true;
    }
    return false;
}

size_t TweenSystem::ActiveCount() {
    size_t n = 0;
    for (uint32_t i : s_roots)
        if ((hot(i).flags & (kActive | kNested)) == kActive) ++n;
    return n;
}

}  // namespace engine

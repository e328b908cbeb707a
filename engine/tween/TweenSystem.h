#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EngineContext.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

// Internals of the tween engine: pooled tween slots and the per-frame advance. Game code uses
// Tween, Sequence, Tweens and the helpers instead.
class TweenSystem {
public:
    enum class Kind : uint8_t { Value, Axis, Alpha, Punch, Shake, Jump, Path, Call, Sequence };
    enum class Type : uint8_t { None, Float, Vector2, Vector3, Color, Quaternion };

    enum Flag : uint32_t {
        kInUse = 1u << 0,
        kActive = 1u << 1,       // not completed or killed
        kPaused = 1u << 2,
        kStarted = 1u << 3,      // start values read, OnStart fired
        kDelayDone = 1u << 4,
        kRelative = 1u << 5,
        kFromApplied = 1u << 6,
        kUnscaled = 1u << 7,
        kNested = 1u << 8,       // belongs to a sequence
        kComplete = 1u << 9,
        kHasTarget = 1u << 10,   // `target` must stay alive
        kHasOnStart = 1u << 11,
        kHasOnUpdate = 1u << 12,
        kHasOnStep = 1u << 13,
        kHasOnComplete = 1u << 14,
        kHasOnKill = 1u << 15,
        kSetterSet = 1u << 16,   // the setter holds a callable (or `direct` is set)
    };

    struct Vec4 {
        float x = 0, y = 0, z = 0, w = 0;
    };

    using AnyGetter = std::variant<std::monostate, std::function<float()>, std::function<Vector2()>,
                                   std::function<Vector3()>, std::function<Color()>, std::function<Quaternion()>>;
    using AnySetter = std::variant<std::monostate, std::function<void(float)>, std::function<void(Vector2)>,
                                   std::function<void(Vector3)>, std::function<void(Color)>,
                                   std::function<void(Quaternion)>>;

    // Data read every frame, with the setter: one stream for the frame loop. Ordered and aligned
    // so that a float tween's frame (through `direct`) reads a single cache line: everything up
    // to start.x and change.x lies in the first 64 bytes.
    struct alignas(64) Hot {
        double elapsed = 0;       // playing time since start, loops included
        float* direct = nullptr;  // a float tween on a plain float: read and written here, no callables
        uint32_t flags = 0;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        Kind kind = Kind::Value;
        Type type = Type::None;
        float duration = 0;  // one step
        int loops = 1;       // -1: endless
        int completedLoops = 0;
        float easeA = kDefaultOvershoot, easeB = kDefaultElasticPeriod;
        Vec4 start, change;
        AnySetter setter;
    };

    // Identity and waiting: read by handles, at start and for targeted tweens.
    struct Meta {
        uint32_t generation = 1;
        uint32_t parent = 0;  // owning sequence + 1, 0 at the top level
        ObjectId target;
        float delay = 0;
        float delayElapsed = 0;
    };

    struct SeqItem {
        float at = 0;
        float span = 0;
        uint32_t child = 0;  // slot of a nested tween, or UINT32_MAX for a callback
        std::function<void()> fn;
        bool fired = false;  // callbacks: already called in the current step
    };

    // Data read at start, at callbacks and for the rarer kinds.
    struct Cold {
        AnyGetter getter;
        std::function<void()> onStart, onUpdate, onStep, onComplete, onKill;
        const void* key = nullptr;
        Vec4 end;             // as given (made absolute at start)
        Vector3 shape;        // punch vector, shake strength
        float param = 0;      // elasticity, randomness, jump power
        int count = 0;        // vibrato, number of jumps, axis
        uint32_t seed = 0;
        bool fadeOut = true;
        // Paths: the waypoints after the start, then (from the start on) every point with the
        // distance along the path to it. Kept between uses, so a reused slot allocates nothing.
        std::vector<Vector3> path;
        std::vector<Vector3> samples;
        std::vector<float> distances;
        bool curved = false;
        // Sequences.
        std::vector<SeqItem> items;
        float appendEnd = 0;   // where the next Append goes
        float lastStart = 0;   // where the next Join goes
        double seqPos = -1;    // last time-line position shown in the current step (-1: before it)
    };

    static constexpr uint32_t kChunkBits = 10;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    struct Chunk {
        Hot hot[kChunkSize];
        Meta meta[kChunkSize];
        Cold cold[kChunkSize];
    };

    // Creation: a slot set up for `kind` on the top level; returns a handle.
    static Tween Create(Kind kind, Type type, float duration);
    static Hot* Live(Tween t);  // null for dead handles
    // The pool of one engine run, in the engine context.
    struct State {
        State();
        std::vector<std::unique_ptr<Chunk>> chunks;
        std::vector<uint32_t> free;
        std::vector<uint32_t> roots;
        size_t deadRoots = 0;
        size_t nestedInRoots = 0;
        bool updating = false;
        int depth = 0;  // >0 while callbacks may run: slots are not reused then
        uint32_t firstGeneration = 1;  // differs per context, so a handle from an earlier run stays dead
    };
    static State& S() { return EngineContext::Current().Get<State>(); }
    static Hot& hot(uint32_t i) { return S().chunks[i >> kChunkBits]->hot[i & (kChunkSize - 1)]; }
    static Cold& cold(uint32_t i) { return S().chunks[i >> kChunkBits]->cold[i & (kChunkSize - 1)]; }
    static AnySetter& setter(uint32_t i) { return hot(i).setter; }
    static Meta& meta(uint32_t i) { return S().chunks[i >> kChunkBits]->meta[i & (kChunkSize - 1)]; }

    static void Update(float scaled, float unscaled);
    static void Kill(uint32_t i, bool complete);
    static void Complete(uint32_t i);
    static void ApplyFrom(uint32_t i);
    static bool AdoptIntoSequence(uint32_t seq, uint32_t child, float at);
    static float Span(uint32_t i);  // delay plus every step (one step when endless)
    static float DurationOf(uint32_t i);  // one step

    static int KillMatching(const void* key, bool complete, bool all);
    static int ForMatching(const void* key, uint32_t setFlags, uint32_t clearFlags);
    static int CompleteMatching(const void* key);
    static int KillNested(uint32_t seq, const void* key, bool complete);
    static bool HasNested(uint32_t seq, const void* key);
    static bool IsTweening(const void* key, bool alsoPaused);
    static size_t ActiveCount();
    static size_t PoolSize() { return S().chunks.size() * kChunkSize; }
    static void Reserve(size_t count);
    static void EnsureHooked();
    static void ResetAll();

private:
    static void Grow();
    static void Release(uint32_t i);
    static void Compact();
    static void FlushIfIdle();
    static void Advance(uint32_t i, float dt);
    [[gnu::always_inline]] static inline bool AdvanceFloat(Hot& h, float dt);
    static constexpr uint32_t kFastMask = kActive | kPaused | kNested | kStarted | kDelayDone | kHasTarget |
                                          kHasOnUpdate | kHasOnStep | kSetterSet;
    static constexpr uint32_t kFastFlags = kActive | kStarted | kDelayDone | kSetterSet;
    static void Startup(uint32_t i);
    static bool Render(uint32_t i, double pos, bool callbacks);
    static bool RenderSimple(uint32_t i, double pos, bool callbacks);
    static bool RenderSequence(uint32_t i, double pos, bool callbacks);
    static void SequenceForward(uint32_t i, double from, double to, bool callbacks);
    static void SequenceBackward(uint32_t i, double from, double to);
    static void SequenceRewind(uint32_t i);
    static void ChildGoTo(uint32_t child, double pos, bool callbacks);
    static void Apply(uint32_t i, float eased, float loopOffset, float linear);
    static void BuildPath(uint32_t i);
    static Vector3 PathPoint(uint32_t i, float fraction);
    static void Finish(uint32_t i);
    static void Die(uint32_t i, bool callbacks);
    static bool Same(uint32_t i, uint32_t gen) { return meta(i).generation == gen && (hot(i).flags & kActive); }

    static void ResetFired(uint32_t seq);
};

}  // namespace engine

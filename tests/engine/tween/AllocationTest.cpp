#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

// Counts every heap allocation of this test program. The address sanitizer owns the allocator,
// so under it the count is not taken.
namespace {
std::atomic<long> g_allocations{0};
}
#if defined(__SANITIZE_ADDRESS__)
#define TWEEN_COUNTS_ALLOCATIONS 0
#else
#define TWEEN_COUNTS_ALLOCATIONS 1
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

using namespace engine;

namespace {

TEST(TweenPool, StartingAndKillingTweensAfterWarmUpAllocatesNothing) {
    if (!TWEEN_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    engine::testing::Harness h;
    std::vector<float> values(2000);
    Transform* tr = GameObject::Create("box")->transform();
    auto round = [&] {
        for (size_t i = 0; i < values.size(); ++i) {
            float* v = &values[i];
            Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.5f)
                .SetEase(static_cast<Ease>(i % EaseCurve::kCount))
                .SetLoops(2, LoopType::Yoyo)
                .OnComplete([v] { *v = 0; });
        }
        TransformTweens::Scale(tr, 2.0f, 0.1f);
        TransformTweens::PunchScale(tr, {0.1f, 0.1f, 0}, 0.3f);
        h.Step(2);
        Tweens::KillAll();
        h.Step(1);
    };
    round();  // warm-up: the pool grows here
    long before = g_allocations.load();
    for (int k = 0; k < 5; ++k) round();
    EXPECT_EQ(g_allocations.load() - before, 0);
}

TEST(TweenPool, SlotsOfFinishedSequencesAreReusedOnce) {
    engine::testing::Harness h;
    // Parts made before and after their sequence, so their slots come on either side of it.
    std::vector<float> v(8);
    auto to = [&](int k) { return Tweens::To([&v, k] { return v[k]; }, [&v, k](float x) { v[k] = x; }, 1, 0.05f); };
    for (int round = 0; round < 3; ++round) {
        Tween early = to(0);
        Sequence s = Tweens::CreateSequence();
        s.Append(early).Append(to(1)).Join(to(2));
        if (round == 0) h.Step(10);  // finished by playing
        else Tweens::KillAll();      // killed before its first frame
        h.Step(1);
        EXPECT_FALSE(s.IsActive());
    }
    // Every slot handed out now is a different one.
    std::vector<Tween> live;
    for (int k = 0; k < 8; ++k) live.push_back(to(k).SetLoops(-1));
    for (size_t a = 0; a < live.size(); ++a)
        for (size_t b = a + 1; b < live.size(); ++b) EXPECT_NE(live[a].index(), live[b].index());
    h.Step(1);
    for (auto& t : live) EXPECT_TRUE(t.IsActive());
}

}  // namespace

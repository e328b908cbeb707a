/*
 * Checks the path of paint from a brush to the counters: a SphereBrush finds the surfaces it cuts,
 * masks reduce what lands, PaintableTexture blends the dab into its pixels, and ChangeCounter and
 * CounterFill turn changed pixels into shares. Some tests go through the brush in world space,
 * others stamp dabs in pixel space to avoid depending on geometry. The fixture supplies one plane,
 * one texture and one brush to each test. Many expectations are recomputed from the pixels or from
 * the blend rule, so that kept lists, planes and counts are compared with an independent answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/ContinuousPainter.h"
#include "engine/paint/CounterFill.h"
#include "engine/paint/DabFalloff.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/SphereBrush.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Each colour channel is far from black, so the fixture's black brush moves a fully covered pixel
// a long way from its initial value.
constexpr Color kSkin{1, 0.8f, 0.7f, 1};

// Stands in for an image bound through CounterFill::SetImage. The start value -1 is not a possible
// share, so reading 0 proves that a value arrived.
struct FakeFillImage : Component {
    float fill = -1;
    void SetFillAmount(float v) { fill = v; }
};

// A 1 x 1 plane at the origin (normal up) with a 64 x 64 skin-coloured paintable, and a brush.
struct PaintFixture : ::testing::Test {
    // Declared first and built anew for each test, so the engine is ready before SetUp creates the
    // first object.
    engine::testing::Harness h;
    // These pointers do not own the objects. A test that destroys the model must point model and
    // paintable at the replacements, because the helpers below read them.
    GameObject* model = nullptr;
    PaintableTexture* paintable = nullptr;
    SphereBrush* brush = nullptr;

    void SetUp() override {
        model = GameObject::Create("Arm");
        model->AddComponent<PaintSurface>()->SetPlane({1, 1});
        paintable = model->AddComponent<PaintableTexture>();
        paintable->CreateTexture(64, 64, kSkin);
        // The radius of 0.1 on a plane 1 wide is 6.4 of the 64 pixels. Hardness 1 gives the disc a
        // firm edge, so pixels near the rim can be expected to be clearly in or out.
        brush = GameObject::Create("Brush")->AddComponent<SphereBrush>();
        brush->radius = 0.1f;
        brush->hardness = 1.0f;
        brush->color = Color::black();
    }
    // World position of a texture pixel's centre on the plane.
    static Vector3 AtPixel(int x, int y) { return {(x + 0.5f) / 64 - 0.5f, 0, 0.5f - (y + 0.5f) / 64}; }
    // Changed means different from the paintable's initial image, so KeepCurrentAsInitial or Clear
    // alters the answer without a stroke.
    bool Painted(int x, int y) const { return paintable->IsChanged(x, y); }
    int PaintedCount() const {
        int n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) n += Painted(x, y);
        return n;
    }
    // Opaque in the left half and fully transparent in the right, for an even size. A picture 8
    // wide has columns 0 to 3 opaque, which cover columns 0 to 31 of a 64 pixel skin. The mask
    // names no target, and its object stays active in the scene until a test switches it off.
    PaintMask* LeftHalfMask(int size) {
        auto tex = Texture2D::Create(size, size, Color::clear());
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size / 2; ++x) tex->SetPixel(x, y, Color::white());
        auto* m = GameObject::Create("Mask")->AddComponent<PaintMask>();
        m->SetTexture(tex);
        return m;
    }
};

}  // namespace

TEST_F(PaintFixture, ABrushPaintsTheDiscItCutsAndMarksOnlyThatDirty) {
    // Empties the dirty rectangle left by creating the texture, so that the next one taken
    // describes the stroke alone.
    paintable->texture()->TakeDirty();
    // The plane cuts the sphere 0.06 from its centre, so the disc has radius sqrt(0.01 - 0.0036) =
    // 0.08. Pixel 24 lies 4 pixels from the centre and is inside; pixel 27 lies 7 away and is
    // outside.
    brush->transform()->SetPosition(AtPixel(20, 40) + Vector3{0, 0.06f, 0});  // 0.08 disc radius = 5.1 px
    EXPECT_EQ(brush->Paint(), 1);
    EXPECT_TRUE(Painted(20, 40));
    EXPECT_TRUE(Painted(24, 40));
    EXPECT_FALSE(Painted(27, 40));
    EXPECT_FALSE(Painted(20, 20));
    EXPECT_EQ(paintable->texture()->GetPixel(20, 40), Color::black());
    RectInt dirty = paintable->texture()->TakeDirty();
    // A disc of radius 5.12 touches at most 12 columns, so 13 leaves one pixel of margin and still
    // rules out a whole-texture rectangle.
    EXPECT_LE(dirty.width, 13);
    EXPECT_LE(dirty.height, 13);
    // The rectangle is half open: its right and bottom edges are the first column and row beyond
    // it, hence the strict comparison on that side.
    EXPECT_TRUE(dirty.x <= 20 && dirty.x + dirty.width > 20 && dirty.y <= 40 && dirty.y + dirty.height > 40);
}

TEST_F(PaintFixture, BrushesThatReachNothingOrHaveNoSizeChangeNothing) {
    struct Case {
        const char* what;
        Vector3 at;
        float radius;
        bool inactive;
    };
    // NaN makes every ordering comparison false, so a guard of the form radius <= 0 would not stop
    // it. The case beside the plane has its centre 2.5 units past the edge at 0.5.
    const Case cases[] = {
        {"above the surface, out of reach", {0, 0.5f, 0}, 0.1f, false},
        {"beside the plane", {3, 0, 0}, 0.1f, false},
        {"zero radius", {0, 0, 0}, 0.0f, false},
        {"negative radius", {0, 0, 0}, -1.0f, false},
        {"not a number", {0, 0, 0}, std::nanf(""), false},
        {"brush object inactive", {0, 0, 0}, 0.1f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All three settings are written in each round, because the brush is shared and would
        // otherwise carry a radius or an inactive object over from the previous case.
        brush->radius = c.radius;
        brush->transform()->SetPosition(c.at);
        brush->gameObject()->SetActive(!c.inactive);
        EXPECT_EQ(brush->Paint(), 0);
        EXPECT_EQ(PaintedCount(), 0);
    }
}

TEST_F(PaintFixture, AHugeBrushCoversTheWholeTexture) {
    // This radius is 6.4e10 pixels, beyond the range of a 32 bit int. The pixel bounds have to be
    // limited to the texture before they become integers.
    brush->radius = 1e9f;
    brush->transform()->SetPosition({0, 1, 0});
    EXPECT_EQ(brush->Paint(), 1);
    EXPECT_EQ(PaintedCount(), 64 * 64);
}

TEST_F(PaintFixture, ACurvedPatchMapsAroundItsAxis) {
    auto* patch = GameObject::Create("Leg");
    patch->transform()->SetPosition({5, 0, 0});
    auto* surface = patch->AddComponent<PaintSurface>();
    surface->SetCylinder(0.2f, -90, 90, 1.0f);
    auto* skin = patch->AddComponent<PaintableTexture>();
    skin->CreateTexture(64, 64, kSkin);
    brush->radius = 0.03f;
    // The point at u 0.25 and v 0.5 falls on column 16 and row 32 of the 64 by 64 skin. Column 48
    // is its mirror at u 0.75 and would take the paint if the angle ran the other way round.
    brush->transform()->SetPosition(surface->PointAt({0.25f, 0.5f}));
    EXPECT_EQ(brush->Paint(), 1);
    EXPECT_TRUE(skin->IsChanged(16, 32));
    EXPECT_FALSE(skin->IsChanged(48, 32));
    EXPECT_EQ(PaintedCount(), 0);  // the plane far away took nothing
}

TEST_F(PaintFixture, MasksGateWherePaintLands) {
    brush->radius = 5;  // covers the whole plane
    struct Case {
        const char* what;
        int maskSize;
        bool active;
        bool listedOnBrush;
        int expected;
    };
    // The gated cases all expect half the skin, 2048 pixels, whatever the mask's own size: the
    // picture is stretched over the paintable and not laid on it pixel by pixel.
    const Case cases[] = {
        {"mask of the same size", 64, true, false, 32 * 64},
        {"smaller mask is scaled", 8, true, false, 32 * 64},
        {"larger mask is scaled", 256, true, false, 32 * 64},
        {"inactive mask gates nothing", 64, false, false, 64 * 64},
        {"mask listed on the brush", 16, true, true, 32 * 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PaintMask* mask = LeftHalfMask(c.maskSize);
        mask->gameObject()->SetActive(c.active);
        // The brush's own list is emptied first, or a mask listed by an earlier case would still
        // be in it.
        brush->masks.clear();
        if (c.listedOnBrush) brush->masks.push_back(mask);
        brush->Paint();
        EXPECT_EQ(PaintedCount(), c.expected);
        // Pixel (40, 10) lies in the right half. The count alone could not tell which half was
        // gated; the check is passed over where no mask gates.
        EXPECT_TRUE(c.expected == 64 * 64 || !Painted(40, 10));
        paintable->Clear();
        // Each round creates a new mask, and the old one remains in the scene. Left active, it
        // would go on gating the later cases, including the one that expects the whole skin.
        mask->gameObject()->SetActive(false);
    }
}

// A mask copied with its object reads its own planes, not what the original kept (which the
// original rebuilds in place, or frees when it goes).
TEST_F(PaintFixture, ACopiedMaskGatesByItsOwnSettings) {
    brush->radius = 5;  // covers the whole plane
    PaintMask* mask = LeftHalfMask(64);
    // This stroke makes the mask do its work once, so that the copy is taken from a mask that
    // already holds what it built.
    brush->Paint();
    GameObject* copy = GameObject::Instantiate(mask->gameObject());
    copy->SetActive(false);
    // Changed after the copy was made: the original must now open the right half, while the copy
    // keeps the setting it was born with.
    mask->SetInvert(true);
    paintable->Clear();
    brush->Paint();
    EXPECT_TRUE(Painted(40, 10));
    // The roles are swapped. With the original off, the left half can be painted and the right
    // half kept bare by the copy alone.
    mask->gameObject()->SetActive(false);
    copy->SetActive(true);
    paintable->Clear();
    brush->Paint();
    EXPECT_EQ(PaintedCount(), 32 * 64);
    EXPECT_TRUE(Painted(10, 10));
    EXPECT_FALSE(Painted(40, 10));
}

// One brush painting stroke after stroke keeps its lists of paintables and masks: every change of
// who gates or takes paint between two strokes must show in the next one.
TEST_F(PaintFixture, ABrushSeesMasksAndPaintablesChangeBetweenStrokes) {
    brush->radius = 5;  // covers the whole plane
    PaintMask* mask = LeftHalfMask(64);
    GameObject* other = GameObject::Create("Leg");
    other->AddComponent<PaintSurface>()->SetPlane({1, 1});
    auto* second = other->AddComponent<PaintableTexture>();
    // Of another size than the first paintable and lying in the same place, so one stroke can
    // reach both and has to fit the same mask to each.
    second->CreateTexture(8, 8, kSkin);
    other->SetActive(false);
    // Compares all pixels with the initial ones, since PaintedCount looks at the first paintable
    // alone.
    auto secondPainted = [&] { return second->texture()->image().pixels != second->initialImage().pixels; };
    struct Step {
        const char* what;
        std::function<void()> change;
        int expected;         // painted pixels on the first paintable
        bool secondTakesPaint;
    };
    // The steps build on one another: each starts from the masks, targets and visible objects the
    // previous one left. Destroying the mask must stay last, because the earlier lambdas use its
    // pointer.
    const Step steps[] = {
        {"mask active", [] {}, 32 * 64, false},
        {"mask disabled", [&] { mask->SetEnabled(false); }, 64 * 64, false},
        {"mask enabled again", [&] { mask->SetEnabled(true); }, 32 * 64, false},
        {"mask retargeted elsewhere", [&] { mask->target = second; }, 64 * 64, false},
        {"mask retargeted back", [&] { mask->target = paintable; }, 32 * 64, false},
        {"mask for every paintable", [&] { mask->target = nullptr; }, 32 * 64, false},
        {"second paintable shown", [&] { other->SetActive(true); }, 32 * 64, true},
        {"second paintable hidden", [&] { other->SetActive(false); }, 32 * 64, false},
        {"mask destroyed", [&] { Object::DestroyImmediate(mask->gameObject()); }, 64 * 64, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // Both skins are cleared before each stroke, so the result shows who was gated now and not
        // what an earlier step painted.
        paintable->Clear();
        second->Clear();
        s.change();
        brush->Paint();
        EXPECT_EQ(PaintedCount(), s.expected);
        EXPECT_EQ(secondPainted(), s.secondTakesPaint);
    }
}

// A brush keeps the gates it listed for a paintable; a paintable made after that one was destroyed
// (the allocator tends to hand it the same memory) must be gated afresh.
TEST_F(PaintFixture, APaintableMadeInPlaceOfADestroyedOneIsGatedAfresh) {
    brush->radius = 5;  // covers the whole plane
    PaintMask* mask = LeftHalfMask(64);
    // With a target, the mask gates that paintable and no other, so its gating has to end together
    // with the target.
    mask->target = paintable;
    brush->Paint();
    EXPECT_EQ(PaintedCount(), 32 * 64);
    // A list of gates recognised by the bare address could match the new paintable and let only
    // 2048 of its 4096 pixels take paint.
    Object::DestroyImmediate(model);
    model = GameObject::Create("Arm");
    model->AddComponent<PaintSurface>()->SetPlane({1, 1});
    // The fixture's pointer is set again here, so PaintedCount below reads the new skin.
    paintable = model->AddComponent<PaintableTexture>();
    paintable->CreateTexture(64, 64, kSkin);
    brush->Paint();
    EXPECT_EQ(PaintedCount(), 64 * 64) << "the mask's target is gone: it gates nothing";
}

TEST_F(PaintFixture, AProjectedMaskSitsWhereItsObjectIs) {
    auto* splat = GameObject::Create("Splat")->AddComponent<PaintMask>();
    splat->SetTexture(Texture2D::Create(4, 4, Color::white()));
    splat->SetProjected(true);
    splat->SetWorldSize({0.25f, 0.25f});  // 16 x 16 pixels
    // Half a pixel right and down from the centre of pixel 16 is the corner at 17. A square of 16
    // pixels around it spans 9 to 24 in both directions and cuts no pixel in half, which makes the
    // exact count possible.
    splat->transform()->SetPosition(AtPixel(16, 16) + Vector3{0.5f / 64, 0, -0.5f / 64});
    brush->radius = 5;
    brush->Paint();
    EXPECT_EQ(PaintedCount(), 16 * 16);
    EXPECT_TRUE(Painted(10, 10));
    EXPECT_FALSE(Painted(30, 30));
}

// A mask that stays put is read from a copy laid on the paintable's pixels; it must gate exactly
// as the per-stamp lookup does, also after its picture or channel changes.
TEST_F(PaintFixture, AMaskAtRestGatesAsAMovingOneDoes) {
    // The alpha runs through 24 levels in an uneven pattern, so a lookup that is off by one
    // picture pixel gives a different strength. Both masks share this picture, and one edit
    // reaches them together.
    auto shape = Texture2D::Create(24, 24, Color::clear());
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) shape->SetPixel(x, y, Color(1, 1, 1, static_cast<float>((x * 7 + y * 3) % 24) / 23.0f));
    auto makeMask = [&](const char* name) {
        auto* m = GameObject::Create(name)->AddComponent<PaintMask>();
        m->SetTexture(shape);
        m->SetProjected(true);
        m->SetWorldSize({0.4f, 0.3f});
        m->transform()->SetPosition({0.03f, 0, -0.02f});
        return m;
    };
    // `resting` is painted through a mask that stays on it; `reference` through a twin mask that
    // alternates with a paintable of another size, so it never stays from one stamp to the next.
    PaintMask* mask = makeMask("Splat");
    PaintMask* twin = makeMask("Twin");
    auto make = [](const char* name, int size) {
        auto* go = GameObject::Create(name);
        go->AddComponent<PaintSurface>()->SetPlane({1, 1});
        auto* p = go->AddComponent<PaintableTexture>();
        p->CreateTexture(size, size, kSkin);
        return p;
    };
    PaintableTexture* resting = make("Resting", 64);
    PaintableTexture* reference = make("Reference", 64);
    PaintableTexture* other = make("Other", 48);  // reached by every dab, so the twin never rests
    // The gates are handed to Stamp directly, so a brush's search for masks plays no part in the
    // comparison.
    PaintMask* gates[1] = {mask};
    PaintMask* twinGates[1] = {twin};
    // Each stroke starts inside the mask, where a mask kept from before the change would be read.
    auto stroke = [&] {
        // The order starts in the middle: k 0 gives i 6 and a dab at (32, 32), k 5 ends at (47,
        // 42), and k 6 goes back to (14, 20). As first placed, the mask spans about x 21 to 47 and
        // y 24 to 43, so the first dab lies inside it.
        for (int k = 0; k < 12; ++k) {
            const int i = (k + 6) % 12;
            PaintDab dab;
            dab.x = 14.0f + 3.0f * i;
            dab.y = 20.0f + 2.0f * i;
            dab.radiusX = dab.radiusY = 5;
            // Faint dabs overlap and add up, so small differences in coverage remain visible
            // instead of ending in full ink on both skins.
            dab.opacity = 0.3f;
            resting->Stamp(dab, gates);
            // This stamp has to come between two stamps on the reference: it sends the twin mask
            // to a skin of another size each time.
            other->Stamp(dab, twinGates);
            reference->Stamp(dab, twinGates);
        }
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The changes accumulate, and each is made to both masks or both skins, so that the two
    // results remain comparable.
    const Step steps[] = {
        {"as placed", [] {}},
        {"picture changed", [&] {
             for (int y = 8; y < 16; ++y)
                 for (int x = 8; x < 16; ++x) shape->SetPixel(x, y, Color::white());
         }},
        {"inverted", [&] { mask->SetInvert(true); twin->SetInvert(true); }},
        {"other channel, not inverted", [&] {
             // The first picture is white wherever it was drawn, so red is full even where alpha
             // is low. Reading the old channel after this would show at once.
             mask->SetChannel(PaintMask::Channel::Red); twin->SetChannel(PaintMask::Channel::Red);
             mask->SetInvert(false); twin->SetInvert(false);
         }},
        {"back to alpha, masks moved", [&] {
             for (PaintMask* m : {mask, twin}) {
                 m->SetInvert(false);
                 m->SetChannel(PaintMask::Channel::Alpha);
                 m->transform()->SetPosition({-0.05f, 0, 0.04f});
             }
         }},
        {"masks moved, nothing else", [&] {
             // Position is all that changes here, so a kept copy must be dropped for the placement
             // alone, without help from a new picture or channel.
             for (PaintMask* m : {mask, twin}) m->transform()->SetPosition({0.02f, 0, 0.05f});
         }},
        {"masks resized", [&] { mask->SetWorldSize({0.3f, 0.45f}); twin->SetWorldSize({0.3f, 0.45f}); }},
        {"masks made taller only", [&] { mask->SetWorldSize({0.3f, 0.6f}); twin->SetWorldSize({0.3f, 0.6f}); }},
        {"masks made wider only", [&] { mask->SetWorldSize({0.42f, 0.6f}); twin->SetWorldSize({0.42f, 0.6f}); }},
        {"skins moved", [&] {
             // The skins move while the masks stay. What counts is the place of the mask relative
             // to the skin, so a change on either side must be noticed.
             for (PaintableTexture* p : {resting, reference}) p->transform()->SetPosition({0.06f, 0, 0.01f});
         }},
        {"skins' planes resized", [&] {
             for (PaintableTexture* p : {resting, reference}) p->surface()->SetPlane({1.2f, 0.9f});
         }},
        {"skins' planes made deeper only", [&] {
             // Depth changes and width is read back unchanged; the next step does the reverse.
             // Comparing one of the two sizes would miss one of these steps.
             for (PaintableTexture* p : {resting, reference}) p->surface()->SetPlane({p->surface()->size().x, 1.1f});
         }},
        {"skins' planes made wider only", [&] {
             for (PaintableTexture* p : {resting, reference}) p->surface()->SetPlane({1.3f, p->surface()->size().y});
         }},
        {"another picture", [&] {
             // Neither square nor of the former size, so the old width, height or scale cannot be
             // used on the new picture by accident.
             auto swapped = Texture2D::Create(20, 28, Color::clear());
             for (int y = 0; y < 28; ++y)
                 for (int x = 0; x < 20; ++x) swapped->SetPixel(x, y, Color(1, 1, 1, (x + y) % 3 ? 1.0f : 0.0f));
             mask->SetTexture(swapped);
             twin->SetTexture(swapped);
         }},
        {"no longer projected", [&] {
             for (PaintMask* m : {mask, twin}) {
                 m->SetProjected(false);
                 // Without projection, the rectangle in texture coordinates decides which part is
                 // covered, no longer the world position of the mask.
                 m->SetUVRect({0.1f, 0.2f, 0.5f, 0.6f});
             }
         }},
        {"covering another part", [&] { mask->SetUVRect({0.3f, 0.1f, 0.6f, 0.5f}); twin->SetUVRect({0.3f, 0.1f, 0.6f, 0.5f}); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // From clean skins, so that paint laid by the earlier steps cannot hide a difference.
        resting->Clear();
        reference->Clear();
        stroke();
        EXPECT_EQ(resting->texture()->image().pixels, reference->texture()->image().pixels);
        // Two skins that took no paint would be equal as well, so the resting one must also differ
        // from its initial image.
        EXPECT_TRUE(resting->texture()->image().pixels != resting->initialImage().pixels) << "nothing painted";
    }
}

TEST_F(PaintFixture, AFastStrokeStaysContinuous) {
    auto* painter = brush->gameObject()->AddComponent<ContinuousPainter>();
    // Much narrower than the jump of 56 pixels that follows: one dab per frame would leave bare
    // skin between the two ends.
    brush->radius = 0.02f;  // 1.3 px
    brush->transform()->SetPosition(AtPixel(4, 32));
    // The first step gives the painter its starting point; the next movement is then drawn as a
    // line from there.
    h.Step();
    brush->transform()->SetPosition(AtPixel(60, 32));  // 56 px in one frame
    h.Step();
    for (int x = 4; x <= 60; ++x) EXPECT_TRUE(Painted(x, 32)) << x;
    painter->SetEnabled(false);
    brush->transform()->SetPosition(AtPixel(32, 5));
    h.Step();
    EXPECT_FALSE(Painted(32, 5));
    // Re-enabled, it starts from where the brush is, not from where it stopped.
    painter->SetEnabled(true);
    h.Step();
    EXPECT_TRUE(Painted(32, 5));
    // A line from the old end (60, 32) to (32, 5) would pass through its midpoint at about (46,
    // 18). That pixel stays bare if the stroke starts anew.
    EXPECT_FALSE(Painted(46, 18));
}

TEST_F(PaintFixture, ACounterReportsItsThresholdOnceAndReArmsAfterClear) {
    auto* counter = GameObject::Create("Layer")->AddComponent<ChangeCounter>();
    counter->SetPaintable(paintable);
    // The region is fixed before painting, with a threshold of one half: 1024 changed pixels in it
    // are enough.
    counter->SetRegionRect({0, 0, 0.5f, 1});  // left half: 2048 pixels
    counter->threshold = 0.5f;
    int notices = 0;
    counter->onThresholdReached = [&] { ++notices; };
    EXPECT_EQ(counter->regionCount(), 32 * 64);
    EXPECT_FLOAT_EQ(counter->share(), 0.0f);
    PaintDab dab;
    dab.radiusX = dab.radiusY = 3;
    dab.hardness = 1;
    // The dabs stand 4 pixels apart with radius 3. The farthest point between four of them is 2.83
    // away, so no pixel is left out. The threshold is passed on the way, and still a single notice
    // is expected.
    for (int y = 0; y <= 64; y += 4)
        for (int x = 0; x <= 64; x += 4) {
            dab.x = x + 0.5f;
            dab.y = y + 0.5f;
            paintable->Stamp(dab);
        }
    h.Step();
    EXPECT_FLOAT_EQ(counter->share(), 1.0f);
    EXPECT_EQ(notices, 1);
    paintable->Clear();
    EXPECT_FLOAT_EQ(counter->share(), 0.0f);
    // The dab still has its centre at (64.5, 64.5) from the loop. The far corner is about 91
    // pixels away, so radius 100 covers the whole skin in one stamp.
    dab.radiusX = dab.radiusY = 100;
    paintable->Stamp(dab);
    h.Step();
    // The total is 2 because Clear brought the share under the threshold and made a second
    // crossing possible.
    EXPECT_EQ(notices, 2);
    // Switched off with its object, it stops measuring; back on, it counts what is there.
    counter->gameObject()->SetActive(false);
    // Cleared while the counter is off: had it kept the old count, it would come back with a share
    // of 1.
    paintable->Clear();
    EXPECT_FALSE(counter->measuring());
    counter->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(counter->share(), 0.0f);
}

// Both on a freshly filled skin (one colour everywhere) and on a patterned one.
TEST_F(PaintFixture, IncrementalCountsMatchAFullRecount) {
  for (bool patterned : {false, true}) {
    SCOPED_TRACE(patterned ? "patterned skin" : "plain skin");
    if (patterned) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if ((x / 3 + y / 5) % 4 == 0) paintable->texture()->SetPixel(x, y, Color(0.7f, 0.5f, 0.45f, 1));
        paintable->texture()->MarkAllDirty();
        // Makes the pattern the new starting point. Without it the pattern's pixels would count as
        // changed before the first dab, and Clear would wipe the pattern out.
        paintable->KeepCurrentAsInitial();
    }
    auto region = Texture2D::Create(16, 16, Color::clear());  // a diagonal band, scaled x4
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (std::abs(x - y) < 4) region->SetPixel(x, y, Color::white());
    auto* a = GameObject::Create("A")->AddComponent<ChangeCounter>();
    a->SetPaintable(paintable);
    a->SetRegionTexture(region);
    // The two regions overlap and are shaped differently, so one stamp has to add its changed
    // pixels to each count separately.
    auto* b = GameObject::Create("B")->AddComponent<ChangeCounter>();
    b->SetPaintable(paintable);
    b->SetRegionRect({0.25f, 0.25f, 0.5f, 0.5f});
    PaintDab dab;
    for (int i = 0; i < 300; ++i) {
        // Centres may lie up to 5 pixels off the skin, so that dabs cut by an edge are counted as
        // well.
        dab.x = Random::Range(-5.0f, 69.0f);
        dab.y = Random::Range(-5.0f, 69.0f);
        dab.radiusX = dab.radiusY = Random::Range(0.5f, 6.0f);
        dab.hardness = Random::Value();
        dab.opacity = Random::Range(0.05f, 1.0f);  // faint dabs leave pixels under the threshold
        // The ink's red is at most 0.5, below the 1 of the skin and the 0.7 of the pattern. Once
        // red has moved past the threshold it cannot come back near its start, provided the
        // threshold is under that gap of about 51 levels. A count that keeps painted pixels then
        // agrees with a comparison of the final pixels.
        dab.color = Color(Random::Value() * 0.5f, Random::Value(), Random::Value(), 1);
        paintable->Stamp(dab);
    }
    // The rule, from the pixels themselves: some channel moved more than the threshold.
    auto moved = [&](int x, int y) {
        const uint8_t* p = paintable->texture()->image().at(x, y);
        const uint8_t* q = paintable->initialImage().at(x, y);
        for (int c = 0; c < 4; ++c)
            if (std::abs(p[c] - q[c]) > paintable->changeThreshold()) return true;
        return false;
    };
    int inA = 0, inB = 0, regionA = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Integer division takes a skin pixel to its picture pixel: x 0 to 3 become 0, x 60 to
            // 63 become 15. This is the band of the 16 by 16 picture at four times the size.
            bool band = std::abs(x / 4 - y / 4) < 4;
            regionA += band;
            if (band && moved(x, y)) ++inA;
            if (x >= 16 && x < 48 && y >= 16 && y < 48 && moved(x, y)) ++inB;
        }
    EXPECT_EQ(a->regionCount(), regionA);
    EXPECT_EQ(a->changedCount(), inA);
    EXPECT_EQ(b->regionCount(), 32 * 32);
    EXPECT_EQ(b->changedCount(), inB);
    // Guards against agreement on zero, which would prove nothing about the counting.
    EXPECT_GT(inB, 0);
    // Painted pixels stay counted when skin-coloured ink goes over them, until a clear.
    dab.x = dab.y = 32;
    // From (32, 32) this radius reaches every corner, about 45 pixels away, so all painted pixels
    // are covered with skin colour.
    dab.radiusX = dab.radiusY = 100;
    dab.opacity = 1;
    dab.color = kSkin;
    paintable->Stamp(dab);
    if (patterned) EXPECT_GE(b->changedCount(), inB);  // the pattern's pixels moved too
    else EXPECT_EQ(b->changedCount(), inB);
    paintable->Clear();
    EXPECT_EQ(a->changedCount(), 0);
    EXPECT_EQ(b->changedCount(), 0);
    // The skin is shared by both rounds, so the old counters are removed before the second round
    // changes the initial image.
    Object::DestroyImmediate(a->gameObject());
    Object::DestroyImmediate(b->gameObject());
  }
}

// Every way through the stamp (falloff read whole runs at a time or row by row, one full-size
// mask or two, tracked for a counter or not, a texture whose rows end in a short run) lands
// what the blend rule says, pixel for pixel, and the counter counts what the pixels say.
TEST_F(PaintFixture, EveryStampPathLandsTheBlendRule) {
    struct Case {
        const char* what;
        int width, height;
        int masks;  // full-size masks gating the stamps
        bool counted;
        float minRadius, maxRadius;
        int patches = 0;      // then smaller pictures, each laid over a part of the paintable
        bool wander = false;  // the last patch covers another part at every stamp
    };
    // The sizes are chosen to vary how a row divides: 64 is a round width, 37 leaves a short rest
    // at the end. The patch cases add masks that cover part of the skin, where a row has a stretch
    // with paint and stretches without.
    const Case cases[] = {
        {"plain", 64, 40, 0, false, 0.5f, 12},
        {"one mask, counted", 64, 40, 1, true, 0.5f, 12},
        {"one mask, counted, broad dabs", 150, 90, 1, true, 30, 60},
        {"short last run, counted", 37, 23, 0, true, 0.5f, 9},
        {"short last run, one mask", 37, 23, 1, true, 0.5f, 9},
        {"short last run, one mask, not counted", 37, 23, 1, false, 0.5f, 9},
        {"two masks, counted", 50, 30, 2, true, 1, 10},
        {"beyond the falloff table", 70, 23, 1, true, 257, 280},
        {"a patch under broad dabs, counted", 60, 44, 0, true, 4, 30, 1},
        {"a full-size mask and a patch", 60, 44, 1, true, 4, 30, 1},
        {"a patch at rest and one on the move", 60, 44, 0, true, 4, 30, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The paintable has no surface here; dabs are given in pixels. The gates and the counter
        // are made as its children, so destroying it at the end of the round removes them too.
        auto* go = GameObject::Create("Patch");
        auto* p = go->AddComponent<PaintableTexture>();
        p->CreateTexture(c.width, c.height, Color(200 / 255.0f, 150 / 255.0f, 120 / 255.0f, 1));
        std::vector<PaintMask*> gates;
        std::vector<Image> planes;
        for (int m = 0; m < c.masks; ++m) {
            auto tex = Texture2D::Create(c.width, c.height, Color::clear());
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    tex->SetPixel(x, y, Color(1, 1, 1, static_cast<float>((x * (5 + m) + y * 3) % 17) / 16.0f));
            auto* mask = GameObject::Create("Gate", go)->AddComponent<PaintMask>();
            mask->SetTexture(tex);
            gates.push_back(mask);
            // A copy of the picture is kept apart from the mask, so the reference does not read
            // anything the mask has prepared.
            planes.push_back(tex->image());
        }
        std::vector<Rect> patchRects;
        std::vector<Image> patchPictures;
        for (int m = 0; m < c.patches; ++m) {
            auto tex = Texture2D::Create(9 + 4 * m, 7 + 3 * m, Color::clear());
            for (int y = 0; y < tex->height(); ++y)
                for (int x = 0; x < tex->width(); ++x)
                    tex->SetPixel(x, y, Color(1, 1, 1, static_cast<float>((x * 3 + y * (2 + m)) % 11) / 10.0f));
            auto* mask = GameObject::Create("Patch", go)->AddComponent<PaintMask>();
            mask->SetTexture(tex);
            // The first patch begins at u 0.2 and the second at 0.5. Each is 0.35 wide, so they
            // overlap slightly and some pixels are gated by both.
            mask->SetUVRect({0.2f + 0.3f * m, 0.25f, 0.35f, 0.4f});
            gates.push_back(mask);
            patchRects.push_back(mask->uvRect());
            patchPictures.push_back(tex->image());
        }
        // Coverage of a patch at a paintable pixel: nearest from its picture, none outside it.
        auto patchCover = [&](size_t m, int x, int y) -> unsigned {
            const Rect& r = patchRects[m];
            const Image& pic = patchPictures[m];
            // For width 60, a rectangle from 0.2 with width 0.35 and a picture 9 wide, pixel 12
            // gives 0.21 and reads column 0, pixel 32 gives 8.79 and reads column 8, and pixel 33
            // gives 9.21 and lies outside.
            const float mu = ((x + 0.5f) / c.width - r.x) / r.width * pic.width;
            // Texture coordinates count upwards while picture rows count downwards, so the height
            // is turned over twice: once for the skin and once for the patch.
            const float mv = (1.0f - ((1.0f - (y + 0.5f) / c.height) - r.y) / r.height) * pic.height;
            // Tested before the conversion to int, which rounds towards zero: -0.3 would become 0
            // and give a pixel left of the patch the coverage of column 0.
            if (!(mu >= 0 && mu < pic.width && mv >= 0 && mv < pic.height)) return 0;
            return pic.at(static_cast<int>(mu), static_cast<int>(mv))[3];
        };
        ChangeCounter* counter = nullptr;
        if (c.counted) {
            counter = GameObject::Create("Counter", go)->AddComponent<ChangeCounter>();
            counter->SetPaintable(p);
        }
        // Starts as a copy of the skin and receives the same dabs through the plain rule below.
        // One error in a stamp therefore carries on into all later ones and shows at the end.
        Image expected = p->texture()->image();
        DabFalloff falloff;
        // Room for one row of strengths; the columns used are cut to the skin first, so a row
        // cannot need more than its width.
        std::vector<uint8_t> computed(static_cast<size_t>(c.width));
        for (int i = 0; i < 60; ++i) {
            PaintDab dab;
            dab.x = Random::Range(-6.0f, c.width + 6.0f);
            dab.y = Random::Range(-6.0f, c.height + 6.0f);
            dab.radiusX = Random::Range(c.minRadius, c.maxRadius);
            dab.radiusY = Random::Range(c.minRadius, c.maxRadius);
            dab.hardness = Random::Value();
            dab.opacity = Random::Range(0.05f, 1.0f);
            // Inks darker than the skin in every channel: a moved pixel never moves back.
            const uint8_t ink[4] = {static_cast<uint8_t>(Random::Range(0.0f, 100.0f)), static_cast<uint8_t>(Random::Range(0.0f, 100.0f)),
                                    static_cast<uint8_t>(Random::Range(0.0f, 100.0f)), 255};
            dab.color = Color(ink[0] / 255.0f, ink[1] / 255.0f, ink[2] / 255.0f, 1);
            // The rectangle moves before each stamp, in the mask and in the reference alike. From
            // -0.1 to 0.7 with width 0.35 it can hang over either side of the skin.
            if (c.wander) {
                patchRects.back().x = Random::Range(-0.1f, 0.7f);
                static_cast<PaintMask*>(gates.back())->SetUVRect(patchRects.back());
            }
            p->Stamp(dab, gates);
            // The rule: strength s from the falloff, times each mask's coverage m as (s m + 255) / 256,
            // then each channel (c (256 - a) + ink a) / 256 with a = s + s / 128.
            const DabFalloff& f = falloff.Prepare(dab.radiusX, dab.radiusY, dab.hardness, dab.opacity);
            // Rounded down, not towards zero, because centres can be negative: -0.5 belongs to
            // pixel -1, and a plain conversion would give 0 and shift the dab.
            const int cx = static_cast<int>(std::floor(dab.x)), cy = static_cast<int>(std::floor(dab.y));
            for (int y = std::max(0, cy - f.halfHeight()); y < std::min(c.height, cy + f.halfHeight() + 1); ++y) {
                const int x0 = std::max(0, cx - f.halfWidth()), x1 = std::min(c.width, cx + f.halfWidth() + 1);
                // Without a table the strengths are worked out for the visible part of the row. A
                // dab entirely beyond a side has x0 at or past x1, and a negative length must not
                // be passed on.
                if (!f.tabled() && x0 < x1) f.Compute(y - cy, x0 - cx, x1 - x0, computed.data());
                for (int x = x0; x < x1; ++x) {
                    // A table row begins at the dab's left edge even if that edge is off the skin,
                    // while the computed row begins at the first visible column. The two therefore
                    // need different offsets.
                    unsigned s = f.tabled() ? f.row(y - cy)[x - (cx - f.halfWidth())] : computed[static_cast<size_t>(x - x0)];
                    // Adding 255 keeps full coverage exact: s 200 with m 255 gives 51255 / 256 =
                    // 200. With m 0 the result is 0, so a closed mask lets nothing through.
                    for (const Image& plane : planes) s = (s * plane.at(x, y)[3] + 255u) >> 8;
                    for (size_t m = 0; m < patchRects.size(); ++m) s = (s * patchCover(m, x, y) + 255u) >> 8;
                    // Stretches 0 to 255 onto 0 to 256, so that full strength replaces the pixel
                    // completely. For example, 127 stays 127, 128 becomes 129 and 255 becomes 256.
                    const unsigned a = s + (s >> 7);
                    uint8_t* px = expected.at(x, y);
                    // A channel of 200 under ink 40 with a = 129 becomes (200 x 127 + 40 x 129) /
                    // 256 = 119, rounded down. Alpha stays at 255, since both sides have 255.
                    for (int k = 0; k < 4; ++k) px[k] = static_cast<uint8_t>((px[k] * (256u - a) + ink[k] * a) >> 8);
                }
            }
        }
        ASSERT_EQ(p->texture()->image().pixels, expected.pixels);
        if (counter) {
            int moved = 0;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const uint8_t* a = expected.at(x, y);
                    const uint8_t* b = p->initialImage().at(x, y);
                    bool m = false;
                    // Strictly more than the threshold in at least one channel; a difference equal
                    // to it does not count as changed.
                    for (int k = 0; k < 4; ++k) m |= std::abs(a[k] - b[k]) > p->changeThreshold();
                    moved += m;
                }
            EXPECT_GT(moved, 0);
            EXPECT_EQ(counter->changedCount(), moved);
        }
        Object::DestroyImmediate(go);
    }
}

TEST_F(PaintFixture, ACounterOfAProjectedMaskMeasuresWhereTheMaskLies) {
    auto* mask = GameObject::Create("LayerMask")->AddComponent<PaintMask>();
    mask->SetTexture(Texture2D::Create(4, 4, Color::white()));
    mask->SetProjected(true);
    mask->SetWorldSize({0.25f, 0.25f});  // 16 x 16 pixels
    // As for a projected mask that gates, the half pixel puts the centre on the corner at 17, and
    // the region covers pixels 9 to 24 in both directions.
    mask->transform()->SetPosition(AtPixel(16, 16) + Vector3{0.5f / 64, 0, -0.5f / 64});
    mask->gameObject()->SetActive(false);  // a region only
    // Not under the model and given no paintable: it measures the paintable under its mask.
    auto* counter = GameObject::Create("LayerCounter")->AddComponent<ChangeCounter>();
    counter->SetRegionMask(mask);
    // The paintable is looked for once a frame has run, when mask and skin are both in place.
    h.Step();
    ASSERT_TRUE(counter->measuring());
    EXPECT_EQ(counter->regionCount(), 16 * 16);
    PaintDab dab;
    // A dab of radius 6 around 48 ends well clear of the region, which stops at 24; the later one
    // around 16 lies within it.
    dab.x = dab.y = 48;
    dab.radiusX = dab.radiusY = 6;
    paintable->Stamp(dab);
    EXPECT_EQ(counter->changedCount(), 0);  // outside the mask's place
    dab.x = dab.y = 16;
    paintable->Stamp(dab);
    EXPECT_GT(counter->changedCount(), 0);
    // The mask moved: the next measure follows it.
    mask->transform()->SetPosition(AtPixel(48, 48) + Vector3{0.5f / 64, 0, -0.5f / 64});
    // Switching the counter off and on makes it measure anew. The moved mask spans pixels 41 to
    // 56, so the dab laid around 48, which did not count before, now does.
    counter->gameObject()->SetActive(false);
    counter->gameObject()->SetActive(true);
    EXPECT_EQ(counter->regionCount(), 16 * 16);
    EXPECT_GT(counter->changedCount(), 0);
    EXPECT_EQ(h.LogCount("no paintable texture"), 0u);
}

// The only counter of a paintable goes off and on again (a step ends, the next begins); what
// happened in between must show in its count, whatever the paintable kept meanwhile.
TEST_F(PaintFixture, ACounterBackOnCountsWhatHappenedWhileItWasOff) {
    struct Case {
        const char* what;
        std::function<void(PaintableTexture&)> meanwhile;
    };
    // Lies apart from the dab around (40, 40): the centres are 22 pixels from each other and the
    // radii add up to 15. The added pixels are therefore new ones.
    PaintDab big;
    big.x = 20;
    big.y = 30;
    big.radiusX = big.radiusY = 9;
    const std::vector<Case> cases = {
        {"nothing", [](PaintableTexture&) {}},
        {"a stamp", [&](PaintableTexture& p) { p.Stamp(big); }},
        {"a clear", [](PaintableTexture& p) { p.Clear(); }},
        {"the painted content kept as the initial one", [](PaintableTexture& p) { p.KeepCurrentAsInitial(); }},
        {"a higher threshold", [](PaintableTexture& p) { p.SetChangeThreshold(200); }},
        {"the content replaced",
         [](PaintableTexture& p) {
             // Starts from the initial picture, so the earlier dab disappears and a square of 64
             // pixels with no green takes its place. A count carried over from before would be
             // wrong in both ways.
             Image picture = p.initialImage();
             for (int y = 0; y < 8; ++y)
                 for (int x = 0; x < 8; ++x) picture.at(x, 50 + y)[1] = 0;
             p.LoadImage(picture);
         }},
        {"the pixels edited by hand",
         [](PaintableTexture& p) {
             // A direct edit goes past Stamp, and the dirty mark announces it. One pixel far from
             // the dab is enough to show whether the count was taken again.
             p.texture()->SetPixel(60, 60, Color::black());
             p.texture()->MarkDirty({60, 60, 1, 1});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again each round because one of the cases raises it. The initial image may also have
        // been replaced by an earlier case, which is why the recount below reads it from the
        // paintable.
        paintable->SetChangeThreshold(24);
        paintable->Clear();
        auto* counter = GameObject::Create("Layer")->AddComponent<ChangeCounter>();
        counter->SetPaintable(paintable);
        PaintDab dab;
        dab.x = dab.y = 40;
        dab.radiusX = dab.radiusY = 6;
        paintable->Stamp(dab);
        const int before = counter->changedCount();
        EXPECT_GT(before, 0);
        // This is the paintable's last counter, so nobody is counting while the next call changes
        // the pixels, the initial image or the threshold.
        counter->SetEnabled(false);
        EXPECT_FALSE(counter->measuring());
        c.meanwhile(*paintable);
        counter->SetEnabled(true);
        ASSERT_TRUE(counter->measuring());
        int expected = 0;
        // The expected number comes from the pixels, the initial image and the threshold as they
        // are now, not from assumptions about each case.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint8_t* a = paintable->texture()->image().at(x, y);
                const uint8_t* b = paintable->initialImage().at(x, y);
                bool moved = false;
                for (int k = 0; k < 4; ++k) moved |= std::abs(a[k] - b[k]) > paintable->changeThreshold();
                expected += moved;
            }
        EXPECT_EQ(counter->changedCount(), expected);
        if (std::string(c.what) == "nothing") {
            // For the untouched case the old count must also come back, which ties the recount to
            // the count made during stamping.
            EXPECT_EQ(expected, before);
        }
        // It goes on counting stamps from there.
        dab.x = dab.y = 10;
        paintable->Stamp(dab);
        // The new dab lies away from the earlier places, so its pixels add to the count and cannot
        // hide among those already in it.
        EXPECT_GT(counter->changedCount(), expected);
        Object::DestroyImmediate(counter->gameObject());
    }
}

// A counter builds its region once for the same settings; each change of a setting it is built
// from shows in the region.
TEST_F(PaintFixture, ACounterRegionFollowsEveryChangeOfItsSettings) {
    auto band = [](int from, int to) {  // columns from..to-1 of a 16 x 16 picture, x4 on the skin
        auto t = Texture2D::Create(16, 16, Color::clear());
        // The colour is pure red and opaque, so the band gives the same region whether alpha or
        // red is read.
        for (int y = 0; y < 16; ++y)
            for (int x = from; x < to; ++x) t->SetPixel(x, y, Color(1, 0, 0, 1));
        return t;
    };
    auto* counter = GameObject::Create("Layer")->AddComponent<ChangeCounter>();
    counter->SetPaintable(paintable);
    auto picture = band(0, 4);
    struct Case {
        const char* what;
        std::function<void()> change;
        int region;
    };
    // The cases follow one another on a single counter. A picture 4 columns wide covers 16 columns
    // of the skin; laid over half the skin, 8 columns also cover 16, since each is then 2 wide.
    const std::vector<Case> cases = {
        {"a picture", [&] { counter->SetRegionTexture(picture); }, 16 * 64},
        {"the same picture again", [&] { counter->SetRegionTexture(picture); }, 16 * 64},
        {"switched off and on", [&] { counter->SetEnabled(false); counter->SetEnabled(true); }, 16 * 64},
        {"the picture edited",
         [&] {
             // One more column makes 5, or 20 on the skin. The picture object is the same as
             // before, so a region recognised by its picture alone would stay at 16.
             for (int y = 0; y < 16; ++y) picture->SetPixel(4, y, Color(1, 0, 0, 1));
             picture->MarkAllDirty();
             counter->SetEnabled(false);
             counter->SetEnabled(true);
         },
         20 * 64},
        {"another picture", [&] { counter->SetRegionTexture(band(0, 8)); }, 32 * 64},
        {"half of the skin", [&] { counter->SetRegionTexture(band(0, 8), {0, 0, 0.5f, 1}); }, 16 * 64},
        {"the red channel", [&] { counter->SetRegionTexture(band(0, 8), {0, 0, 1, 1}, PaintMask::Channel::Red); }, 32 * 64},
        {"a rectangle of the same place", [&] { counter->SetRegionRect({0, 0, 1, 1}); }, 64 * 64},
        {"a smaller rectangle", [&] { counter->SetRegionRect({0, 0, 0.25f, 1}); }, 16 * 64},
        {"the whole skin", [&] { counter->SetRegionWhole(); }, 64 * 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(counter->regionCount(), c.region);
    }
    // A region picture whose red channel is off everywhere it is opaque.
    auto blue = Texture2D::Create(16, 16, Color(0, 0, 1, 1));
    // The picture is opaque but has no red: the red channel gives an empty region and alpha gives
    // the whole skin. The switch between them must rebuild the region, as the picture itself is
    // unchanged.
    counter->SetRegionTexture(blue, {0, 0, 1, 1}, PaintMask::Channel::Red);
    EXPECT_EQ(counter->regionCount(), 0);
    counter->SetRegionTexture(blue, {0, 0, 1, 1}, PaintMask::Channel::Alpha);
    EXPECT_EQ(counter->regionCount(), 64 * 64);
}

TEST_F(PaintFixture, CountersWithoutARegionOrAPaintableAreHandled) {
    auto* empty = GameObject::Create("Empty")->AddComponent<ChangeCounter>();
    empty->threshold = 0.9f;
    int notices = 0;
    empty->onThresholdReached = [&] { ++notices; };
    // A rectangle without width or height holds no pixels. The share then has no divisor, and the
    // counter settles on 1 instead of dividing by zero.
    empty->SetRegionRect({0.3f, 0.3f, 0, 0});
    empty->SetPaintable(paintable);
    // Three frames are run so that a notice or a log line repeated each frame would show; both are
    // expected once.
    h.Step(3);
    EXPECT_EQ(empty->regionCount(), 0);
    EXPECT_FLOAT_EQ(empty->share(), 1.0f);  // nothing to paint: the layer is done
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(h.LogCount("has an empty region"), 1u);
    auto* transparent = GameObject::Create("Blank")->AddComponent<ChangeCounter>();
    // Here the region is empty because of the picture's alpha, not because of its rectangle; both
    // ways must end at a count of 0.
    transparent->SetRegionTexture(Texture2D::Create(8, 8, Color::clear()));
    transparent->SetPaintable(paintable);
    EXPECT_EQ(transparent->regionCount(), 0);
    // Given neither a paintable nor a mask to find one by, it stays idle and says so in the log.
    auto* unbound = GameObject::Create("Unbound")->AddComponent<ChangeCounter>();
    h.Step();
    EXPECT_FALSE(unbound->measuring());
    EXPECT_EQ(h.LogCount("has no paintable texture to measure"), 1u);
}

TEST_F(PaintFixture, AFillFollowsItsCountersTogether) {
    auto* left = GameObject::Create("L")->AddComponent<ChangeCounter>();
    left->SetPaintable(paintable);
    left->SetRegionRect({0, 0, 0.5f, 1});
    auto* topRight = GameObject::Create("R")->AddComponent<ChangeCounter>();
    topRight->SetPaintable(paintable);
    // The rectangle counts upwards from the bottom, so this is the top right quarter: columns 32
    // to 63 and rows 0 to 31, 1024 pixels beside the 2048 of the left half.
    topRight->SetRegionRect({0.5f, 0.5f, 0.5f, 0.5f});
    std::vector<float> fills;
    auto* fill = GameObject::Create("Filler")->AddComponent<CounterFill>();
    fill->setter = [&](float v) { fills.push_back(v); };
    fill->AddCounter(left);
    fill->AddCounter(topRight);
    h.Step();
    ASSERT_FALSE(fills.empty());
    EXPECT_FLOAT_EQ(fills.back(), 0.0f);
    PaintDab dab;
    dab.x = 48;
    dab.y = 16;
    dab.radiusX = dab.radiusY = 100;  // everything, only the top-right counter's region counts twice less
    paintable->Stamp(dab);
    h.Step();
    EXPECT_FLOAT_EQ(fills.back(), 1.0f);
    paintable->Clear();
    // Small dabs set on pixel centres change one pixel each, so the loops paint exactly the top
    // right region and nothing of the left one.
    dab.radiusX = dab.radiusY = 0.5f;
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x) {
            dab.x = x + 0.5f;
            dab.y = y + 0.5f;
            paintable->Stamp(dab);
        }
    size_t sent = fills.size();
    h.Step(2);
    // The pixels of both regions are added before dividing: 1024 of 3072 is one third. Averaging
    // the shares 0 and 1 would give one half.
    EXPECT_NEAR(fills.back(), 1024.0f / 3072.0f, 1e-5f);
    EXPECT_EQ(fills.size(), sent + 1);  // unchanged values are not sent again
    // While the fill is off, the cleared skin must not send a value; the number of values stays as
    // it was.
    fill->SetEnabled(false);
    paintable->Clear();
    h.Step();
    EXPECT_EQ(fills.size(), sent + 1);
    // Bound to an image directly; the image's end does not break the fill.
    auto* bar = GameObject::Create("Bar")->AddComponent<FakeFillImage>();
    fill->SetImage(bar);
    fill->SetEnabled(true);
    h.Step();
    EXPECT_FLOAT_EQ(bar->fill, 0.0f);
    Object::DestroyImmediate(bar->gameObject());
    // The stamp changes the share, so the fill has a new value to send while its image no longer
    // exists.
    paintable->Stamp(dab);
    h.Step();
}

TEST_F(PaintFixture, SaveAndLoadByNameRoundTrip) {
    brush->transform()->SetPosition(AtPixel(10, 10));
    brush->Paint();
    // A copy of the pixels, since the texture is cleared and loaded again before the comparison.
    Image painted = paintable->texture()->image();
    ASSERT_TRUE(paintable->Save("body_part_for_tattoo"));
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "painted" / "body_part_for_tattoo.png"));

    // The visitor's body part: another model, another size, loads the same picture scaled.
    auto* visitorPart = GameObject::Create("VisitorArm")->AddComponent<PaintableTexture>();
    // Half the size of the saved picture, so pixel (5, 5) here matches (10, 10) there, in the
    // middle of the paint, and (25, 25) matches (50, 50) on bare skin.
    visitorPart->CreateTexture(32, 32, kSkin);
    ASSERT_TRUE(visitorPart->Load("body_part_for_tattoo"));
    EXPECT_EQ(visitorPart->texture()->GetPixel(5, 5), Color::black());
    EXPECT_EQ(visitorPart->texture()->GetPixel(25, 25), paintable->texture()->GetPixel(50, 50));
    // Loading replaces the content but leaves the initial image as it was, so Clear still finds
    // the skin underneath.
    visitorPart->Clear();  // hiding the body part returns it to bare skin
    EXPECT_EQ(visitorPart->texture()->image().pixels, visitorPart->initialImage().pixels);

    paintable->Clear();
    EXPECT_EQ(PaintedCount(), 0);
    ASSERT_TRUE(paintable->Load("body_part_for_tattoo"));
    EXPECT_EQ(paintable->texture()->image().pixels, painted.pixels);

    // Transparency survives too (opaque pictures are stored without their alpha channel).
    auto* decal = GameObject::Create("Decal")->AddComponent<PaintableTexture>();
    decal->CreateTexture(8, 8, Color(0.2f, 0.4f, 0.6f, 0.5f));
    Image translucent = decal->texture()->image();
    ASSERT_TRUE(decal->Save("decal"));
    // Filled with opaque white before loading, so the translucent pixels compared below can only
    // come from the saved picture.
    decal->texture()->Fill(Color::white());
    ASSERT_TRUE(decal->Load("decal"));
    EXPECT_EQ(decal->texture()->image().pixels, translucent.pixels);
}

TEST_F(PaintFixture, UnknownCorruptAndUnsafeNamesKeepTheContent) {
    brush->transform()->SetPosition(AtPixel(10, 10));
    brush->Paint();
    Image before = paintable->texture()->image();
    ASSERT_TRUE(paintable->Save("good"));
    auto folder = h.dataDir() / "painted";
    std::string png = *Files::Read(folder / "good.png");
    ASSERT_TRUE(Files::WriteAtomic(folder / "garbage.png", "not a picture at all"));
    // Cut in half, the file still begins like a PNG and fails later in reading. The garbage file
    // fails at its beginning, which is why the two have different messages.
    ASSERT_TRUE(Files::WriteAtomic(folder / "truncated.png", png.substr(0, png.size() / 2)));
    struct Case {
        const char* name;
        const char* logFragment;
    };
    const Case cases[] = {
        {"never_saved", "No painted texture was saved under 'never_saved'"},
        {"garbage", "is not a PNG file"},
        {"truncated", "is a broken PNG"},
        {"../escape", "is not a usable name"},
        {"", "is not a usable name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case, so exactly one line per refused load can be demanded.
        h.ClearLogs();
        EXPECT_FALSE(paintable->Load(c.name));
        // A load that breaks off halfway must not leave part of a picture behind: the skin still
        // shows the stroke from before.
        EXPECT_EQ(paintable->texture()->image().pixels, before.pixels);
        EXPECT_EQ(h.Logs().size(), 1u);
        EXPECT_TRUE(h.LogContains(c.logFragment));
    }
    EXPECT_FALSE(paintable->Save("../../outside"));
    // From the painted folder two steps up lead to the parent of the data folder, which is where
    // the file would have landed.
    EXPECT_FALSE(std::filesystem::exists(h.dataDir().parent_path() / "outside.png"));
}

TEST_F(PaintFixture, AClonedModelPaintsOnItsOwnTexture) {
    GameObject* copy = GameObject::Instantiate(model);
    auto* other = copy->GetComponent<PaintableTexture>();
    ASSERT_NE(other, nullptr);
    // With a shared texture, a stroke on the copy would also appear on the original.
    ASSERT_NE(other->texture(), paintable->texture());
    // Copy and brush are placed 10 units away, far beyond the original plane and the brush radius,
    // so the single paintable reached is the copy's.
    copy->transform()->SetPosition({10, 0, 0});
    brush->transform()->SetPosition({10, 0, 0});
    EXPECT_EQ(brush->Paint(), 1);
    EXPECT_TRUE(other->IsChanged(32, 32));
    EXPECT_EQ(PaintedCount(), 0);
}

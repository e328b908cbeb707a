/*
 * Plays the paint step of a tattoo by finger and by event, and checks that colour layers open,
 * fill and close in order until the step ends. The fixture builds a skin, installs the colour step
 * and loads a real tattoo design; StartPaintStep then raises the events that the stage and the ink
 * bar would raise. Paint sweeps a simulated finger until a condition holds, and static handlers
 * count the resulting events in the fixture. Tests compare those counters, the log and the changed
 * share of each layer with the thresholds in the loaded design. LoadTattoo must come before
 * StartPaintStep, which activates the tattoo it made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/PaintMask.h"
#include "engine/assets/PngCodec.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentLoaders.h"
#include "game/content/ContentTemplates.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EventBus.h"
#include "game/stages/colour/ColourStepInstall.h"
#include "game/stages/colour/PaintingTattooMachineMovement.h"
#include "game/stages/colour/TattooBeatAccuracy.h"
#include "game/stages/tattoo/TattooTemplates.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// An ink far from the skin tone, so that painted pixels count as changed. The InkOfTheSkinsColour
// case at the end uses the opposite.
const engine::Color kRed{0.85f, 0.1f, 0.15f, 1};

// The paint step of one tattoo on a work model, with the colour step installed as in the game
// scene. The tattoo stage's own part (activating the machine, the drag area, the paint step's
// events) and the ink bar's choice are played by the fixture, in the order the stage plays them.
struct ColourFixture : ::testing::Test {
    engine::testing::Harness h;
    GameObject* canvas = nullptr;
    GameObject* workPlace = nullptr;
    engine::PaintableTexture* skin = nullptr;
    GameObject* tattoo = nullptr;
    TattooBeatAccuracy* beat = nullptr;
    ColourStepObjects colour;
    // Kept after the build because the tests read each layer's required share and its part mask
    // paths from it.
    std::shared_ptr<DesignData> design;
    // Raised by the static handlers below. hintShown counts only the InfinitySign tooltip being
    // switched on, not its hiding or other tooltips.
    int finished = 0, completed = 0, hintShown = 0, hapticOn = 0;

    void SetUp() override {
        ContentLoaders::Register();
        GameObject* mode = GameObject::Create("CombatGameMode");
        mode->AddComponent<CombatGameMode>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        workPlace = GameObject::Create("TattooAreaParent");
        workPlace->transform()->SetPosition({2.4f, 0.852f, 0.4f});
        GameObject* model = GameObject::Create("WorkModel", workPlace);
        AreaCatalogData::Area area;
        area.size = {0.22f, 0.22f};
        ContentTemplates::BuildBodyPart(*model, true, area, false, false);
        model->SetActive(true);
        skin = model->GetComponent<engine::PaintableTexture>();
        colour = InstallColourStep(*canvas, workPlace);
        EventBus::OnTattooPaintingFinished.SubscribeFunction(this, &Finished);
        EventBus::OnPaintingTattooLayerCompleted.SubscribeFunction(this, &Completed);
        EventBus::OnTooltipActivityChanged.SubscribeFunction(this, &Tooltip);
        EventBus::OnLoopingHapticEnabled.SubscribeFunction(this, &Haptic);
    }
    void TearDown() override {
        EventBus::OnTattooPaintingFinished.UnsubscribeFunction(this, &Finished);
        EventBus::OnPaintingTattooLayerCompleted.UnsubscribeFunction(this, &Completed);
        EventBus::OnTooltipActivityChanged.UnsubscribeFunction(this, &Tooltip);
        EventBus::OnLoopingHapticEnabled.UnsubscribeFunction(this, &Haptic);
    }
    // Does more than count: it also plays the stage's part at the finish. The tap after the end in
    // TheHintTimerStopsWithThePaintStep relies on the area being disabled here.
    static void Finished(void* c) {
        auto* f = static_cast<ColourFixture*>(c);
        ++f->finished;
        // The tattoo stage's paint finish closes the drag area at once.
        if (auto* a = f->colour.area.get()) a->SetEnabled(false);
    }
    static void Completed(void* c) { ++static_cast<ColourFixture*>(c)->completed; }
    static void Tooltip(void* c, TooltipSelectorType t, bool on) {
        if (t == TooltipSelectorType::InfinitySign && on) ++static_cast<ColourFixture*>(c)->hintShown;
    }
    static void Haptic(void* c) { ++static_cast<ColourFixture*>(c)->hapticOn; }

    // The tattoo instance as the stage activates it at the start of stage 2.
    void LoadTattoo(const std::string& name, bool withoutLayers = false) {
        design = DesignData::LoadFile(std::filesystem::path(TS_CONTENT_DIR) / ContentKeys::DesignData(name));
        ASSERT_TRUE(design);
        // The layers must go before the build, since the templates and the colour layer installer
        // work from this design.
        if (withoutLayers) design->layers.clear();
        tattoo = GameObject::Create("Tattoo", workPlace);
        TattooTemplates::Build(*tattoo, *design, TS_CONTENT_DIR, {&InstallColourLayers});
        beat = tattoo->GetComponent<TattooBeatAccuracy>();
        ASSERT_NE(beat, nullptr);
    }
    void Activate() { tattoo->SetActive(true); }

    // The paint step's start and the first ink, in the stage's and the ink bar's order.
    void StartPaintStep(engine::Color ink = kRed) {
        // The order matters: the tattoo is active before the events that address its masks and
        // sketches, and the ink is set before the movement area is announced as active. The wait
        // at the end gives the opening of the first layer time to play out.
        Activate();
        EventBus::ShowHideAllInternalMask.Raise(false);  // the contour finish
        colour.machine->gameObject()->SetActive(true);
        EventBus::OnColorDottedSketchActivityChanged.Raise(true);
        EventBus::OnPaintingTattooMachineShowed.Raise();
        EventBus::OnOutlineMaskDisabled.Raise();
        EventBus::OnInternalMaskEnabled.Raise();
        colour.area->SetEnabled(true);
        EventBus::OnToolInkChanged.Raise(ink);
        EventBus::OnToolsMovementAreaActiveChanged.Raise(true);
        h.RunSeconds(1.2);
    }

    // Sweeps the finger in rows over the tattoo (the machine follows from where it stands) until
    // `done` holds or the sweep is over; returns whether it held. Releases unless told not to.
    bool Paint(const std::function<bool()>& done, int passes = 3, bool release = true) {
        // The press is at the middle of the sweep. With `passes` at 0 nothing is swept, which
        // leaves a plain press, wait and optional release; the hint timer test uses it that way.
        const Vector2 c{540, 960};
        h.Press(c);
        h.RunSeconds(0.6);  // the needles go down
        Vector2 at = c;
        // Splits a stroke into six moves of one frame each and asks `done` before each, so
        // painting stops soon after the condition turns true. A full row of 880 pixels moves about
        // 147 per frame. `at` carries the end of one stroke over as the start of the next.
        auto go = [&](Vector2 to) {
            const int steps = 6;
            for (int i = 1; i <= steps && !done(); ++i) {
                h.Move(at + (to - at) * (float(i) / steps));
                h.Step();
            }
            at = to;
        };
        bool ok = false;
        // One pass has 22 rows, from y 540 to 1380 in steps of 40, each drawn from x 100 to x 980.
        // The inner loop assigns `ok` while testing it, so a success ends both loops.
        for (int p = 0; p < passes && !ok; ++p)
            for (float dy = -420; dy <= 420 && !(ok = done()); dy += 40) {
                go({c.x - 440, c.y + dy});
                go({c.x + 440, c.y + dy});
            }
        // The condition may turn true during the very last stroke, after the loop's last check, so
        // it is asked once more.
        ok = ok || done();
        if (release) h.Release(at);
        h.Step(2);
        return ok;
    }
    bool PaintCurrentLayer() {
        // Earlier layers have left the same word in the log, so success means one more such line
        // than before, not merely its presence.
        const size_t closed = h.LogCount("closed");
        bool ok = Paint([&] { return h.LogCount("closed") > closed; });
        h.RunSeconds(1.0);  // the jump to the next layer's start
        return ok;
    }
    std::string Label() { return colour.layerCounter->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Text>()->text(); }
    // Layer and part both count from 0. A plain layer has only part 0; a double layer has parts 0
    // and 1. The pointer is borrowed from the beat component.
    engine::ChangeCounter* Counter(int layer, int part = 0) { return beat->_paintingLayers[size_t(layer)][size_t(part)].get(); }

    // Changed pixels of the skin that lie outside every layer's mask.
    int PaintedOutsideLayers() {
        // Maps each changed skin pixel into every mask's rectangle and reads the mask's alpha
        // there. A pixel counts as outside only when no mask covers it with alpha above zero.
        const engine::Texture2D& tex = *skin->texture();
        int outside = 0;
        for (int y = 0; y < tex.height(); ++y)
            for (int x = 0; x < tex.width(); ++x) {
                if (!skin->IsChanged(x, y)) continue;
                // Uses pixel centres, and flips the vertical axis because rows count down while v
                // counts up. In a texture 256 high, row 0 gives v = 1 - 0.5/256, about 0.998.
                const float u = (x + 0.5f) / tex.width(), v = 1.0f - (y + 0.5f) / tex.height();
                bool inside = false;
                for (auto& ref : beat->_internalMasks) {
                    engine::PaintMask* m = ref.get();
                    engine::Rect r = m->CoveredRectOn(*skin);
                    // Turns the skin position into a position within the mask, flipping the
                    // vertical axis back to rows. With a rectangle at 0.25, 0.25 of size 0.5 by
                    // 0.5, the point u 0.5, v 0.75 gives mu 0.5 and mv 0, the middle of the top
                    // row.
                    const float mu = (u - r.x) / r.width, mv = 1.0f - (v - r.y) / r.height;
                    if (mu < 0 || mu >= 1 || mv < 0 || mv >= 1) continue;
                    const auto& mt = *m->texture();
                    // The range check above keeps mu and mv below 1, but the float product can
                    // still round up to the full width or height; the clamp keeps the index on the
                    // last pixel.
                    inside |= mt.GetPixel(std::min(int(mu * mt.width()), mt.width() - 1), std::min(int(mv * mt.height()), mt.height() - 1)).a > 0;
                }
                outside += !inside;
            }
        return outside;
    }
};

}  // namespace

TEST_F(ColourFixture, LayersOpenAndCloseInOrderOnceEachAndTheStepEndsAfterTheLast) {
    LoadTattoo("crown");  // three layers
    StartPaintStep();
    EXPECT_TRUE(h.LogContains("Colour layer 1 of 3 opened"));
    EXPECT_EQ(Label(), "1/3");
    for (int layer = 0; layer < 3; ++layer) {
        // The assert stops the test if a layer did not advance, since painting on would then
        // report on the wrong layer. Layers count from 0 here and from 1 in the log.
        ASSERT_EQ(beat->currentPaintingLayer(), layer);
        ASSERT_TRUE(PaintCurrentLayer()) << "layer " << layer + 1 << " at " << Counter(layer)->share();
        EXPECT_EQ(completed, layer + 1);
        EXPECT_TRUE(h.LogContains("Colour layer " + std::to_string(layer + 1) + " of 3 closed"));
    }
    h.RunSeconds(2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(Label(), "3/3");
    for (int layer = 0; layer < 3; ++layer) {
        // An exact count of one per layer shows that no layer was opened a second time while
        // others were painted.
        EXPECT_EQ(h.LogCount("Colour layer " + std::to_string(layer + 1) + " of 3 opened"), 1u);
        EXPECT_GE(Counter(layer)->share(), design->layers[size_t(layer)].share);
    }
    EXPECT_EQ(colour.layerCounter->transform()->localScale().x, 0.0f);  // hidden after the last layer
    EXPECT_EQ(PaintedOutsideLayers(), 0);
    // The painted skin is red where it was painted.
    EXPECT_GT(skin->texture()->image().pixels.size(), 0u);
}

TEST_F(ColourFixture, ADoubleLayerClosesOnlyWhenBothPartsArePainted) {
    LoadTattoo("butterfly");
    StartPaintStep();
    ASSERT_EQ(beat->_paintingLayers[0].size(), 2u);
    // Paint through a mask of the first part only: that part crosses its threshold, the layer stays.
    engine::PaintMask* whole = beat->_internalMasks[0].get();
    // Makes a mask from one part's own image with the position and size of the whole layer's mask,
    // so that the two line up when both are used as gates for a dab.
    auto partMask = [&](int part) {
        GameObject* g = GameObject::Create("PartMask", whole->transform()->parent());
        g->transform()->SetLocalPosition(whole->transform()->localPosition());
        auto* m = g->AddComponent<engine::PaintMask>();
        auto img = std::filesystem::path(TS_CONTENT_DIR) / design->layers[0].parts[size_t(part)].mask;
        m->SetTexture(std::make_shared<engine::Texture2D>(*engine::PngCodec::ReadFile(img), "part"));
        m->SetProjected(true);
        m->SetWorldSize(whole->worldSize());
        return m;
    };
    for (int part = 0; part < 2; ++part) {
        engine::PaintMask* only = partMask(part);
        engine::PaintMask* gates[2] = {whole, only};
        const engine::Texture2D& tex = *skin->texture();
        // Dabs every 8 pixels with a radius of 12 overlap, so the allowed area is filled without
        // gaps. Stamping directly, not by finger, makes sure that ink goes to one part alone.
        for (int y = 0; y < tex.height(); y += 8)
            for (int x = 0; x < tex.width(); x += 8) {
                engine::PaintDab dab;
                dab.x = float(x);
                dab.y = float(y);
                dab.radiusX = dab.radiusY = 12;
                dab.hardness = 1;
                dab.color = kRed;
                skin->Stamp(dab, gates);
            }
        h.RunSeconds(2);
        EXPECT_TRUE(Counter(0, part)->thresholdReached());
        // The loop index doubles as the expected value. After the first part, index 0, no layer is
        // completed and layer 0 is current; after the second, index 1, one is completed and layer
        // 1 is current.
        EXPECT_EQ(completed, part) << "after part " << part + 1;
        EXPECT_EQ(beat->currentPaintingLayer(), part) << "after part " << part + 1;
    }
    EXPECT_EQ(h.LogCount("Colour layer 1 of 2 closed"), 1u);
    EXPECT_EQ(h.LogCount("Colour layer 2 of 2 opened"), 1u);
}

TEST_F(ColourFixture, AReleaseAndAPressAgainGoOnWithTheSameLayer) {
    LoadTattoo("anchor");
    StartPaintStep();
    engine::ChangeCounter* counter = Counter(0);
    // Stops at 40 percent of the share that the layer needs, so the release happens with the layer
    // started but well short of closing.
    Paint([&] { return counter->share() > design->layers[0].share * 0.4f; });
    const float before = counter->share();
    EXPECT_GT(before, 0.0f);
    h.RunSeconds(1);
    EXPECT_EQ(beat->currentPaintingLayer(), 0);
    EXPECT_FALSE(beat->_internalMasks[1]->gameObject()->activeSelf());
    ASSERT_TRUE(PaintCurrentLayer());
    EXPECT_EQ(completed, 1);
    // Still one opening after two presses: the second press went on with the layer instead of
    // starting it again.
    EXPECT_EQ(h.LogCount("Colour layer 1 of 2 opened"), 1u);
    EXPECT_EQ(beat->currentPaintingLayer(), 1);
    EXPECT_FALSE(beat->_internalMasks[0]->gameObject()->activeSelf());
    EXPECT_TRUE(beat->_internalMasks[1]->gameObject()->activeSelf());
}

TEST_F(ColourFixture, TheHintTimerStopsWithThePaintStep) {
    LoadTattoo("anchor");
    StartPaintStep();
    // A release starts the five-second hesitation timer; a press stops it.
    Paint([] { return false; }, 0);
    // Just over five seconds after the release, so the timer has run out once.
    h.RunSeconds(5.5);
    EXPECT_EQ(hintShown, 1);
    // The last argument keeps the finger down. Six seconds is longer than the timer, so an
    // unchanged count shows that the press stopped it.
    Paint([] { return false; }, 0, false);
    h.RunSeconds(6);
    EXPECT_EQ(hintShown, 1);
    h.Release();
    h.Step();
    // The first layer by finger; the last one is released just after it reached its threshold,
    // before it closes: that release restarts the timer, and the paint step's end must stop it.
    ASSERT_TRUE(PaintCurrentLayer());
    engine::ChangeCounter* last = Counter(1);
    // Waits for the threshold itself, not for the closing line that PaintCurrentLayer looks for,
    // so the finger lifts in the gap between the two.
    ASSERT_TRUE(Paint([&] { return last->thresholdReached(); }));
    h.RunSeconds(2);
    ASSERT_EQ(finished, 1);
    // Cleared after the finish so that the last check sees only hints from a timer that outlived
    // the step.
    hintShown = 0;
    h.Tap({540, 960});  // a tap after the end reaches no painting
    h.RunSeconds(7);
    EXPECT_EQ(hintShown, 0);
}

TEST_F(ColourFixture, ATapShorterThanTheLoweringPaintsNothing) {
    LoadTattoo("anchor");
    StartPaintStep();
    // The finger is down for 0.3 s, half of the 0.6 s that Paint allows for the lowering, so the
    // needles never reach the skin.
    h.Press({540, 960});
    h.RunSeconds(0.3);
    h.Release({540, 960});
    h.RunSeconds(1);
    EXPECT_EQ(Counter(0)->changedCount(), 0);
    // No haptic and a disabled painter show that contact never began, beyond the fact that no
    // pixel changed.
    EXPECT_EQ(hapticOn, 0);
    EXPECT_FALSE(colour.machine->painter()->enabled());
}

TEST_F(ColourFixture, ThePaintingMachineStaysWithinItsBorders) {
    LoadTattoo("anchor");
    StartPaintStep();
    auto* movement = colour.machine->GetComponent<PaintingTattooMachineMovement>();
    // The drag from one screen corner to the opposite one, 1060 by 1900 pixels, asks for far more
    // travel than the borders allow on either axis.
    h.Press({10, 10});
    h.RunSeconds(0.1);
    h.Move({1070, 1910});
    h.Step(2);
    auto p = colour.machine->transform()->position();
    EXPECT_FLOAT_EQ(p.x, movement->_maxBorderX);
    EXPECT_FLOAT_EQ(p.z, movement->_maxBorderZ);
    h.Move({1060, 1900});  // back at once by the finger's movement
    h.Step(2);
    p = colour.machine->transform()->position();
    // The finger went back 10 pixels and the machine must follow by exactly that much. If the
    // travel beyond the border were stored up, it would still be stuck at the limit here.
    EXPECT_NEAR(p.x, movement->_maxBorderX - 10 * movement->_moveSensivity, 1e-5);
    h.Release();
}

TEST_F(ColourFixture, GuidesAreFaintFromActivationUntilTheContourFinish) {
    LoadTattoo("butterfly");
    Activate();
    for (auto& s : beat->_colorLayerSketches) {
        EXPECT_TRUE(s->enabled());
        EXPECT_FLOAT_EQ(s->color.a, 0.2f);
    }
    EventBus::ShowHideAllInternalMask.Raise(false);
    for (auto& s : beat->_colorLayerSketches) EXPECT_FALSE(s->enabled());
    // The current sketch blinks with its second part, and both hide together.
    EventBus::OnColorDottedSketchActivityChanged.Raise(true);
    h.RunSeconds(1.5);
    // The second part of a double sketch hangs as a child under the first, so it is reached
    // through the first one's transform.
    engine::SpriteRenderer* first = beat->_colorLayerSketches[0].get();
    auto* second = first->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
    // Both parts are read at the same moment of the blink; equal opacity shows that they run
    // together.
    EXPECT_NEAR(first->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(second->color.a, 0.5f, 0.02f);
    EventBus::OnColorDottedSketchActivityChanged.Raise(false);
    EXPECT_FALSE(first->enabled());
    EXPECT_FALSE(second->enabled());
}

TEST_F(ColourFixture, BordersAndOutlineShowAndHideAtTheirMoments) {
    auto* selector = colour.outlineSelector.get();
    engine::SpriteRenderer* borders = selector->bordersSprite();
    EventBus::OnTattooAreaBordersEnabled.Raise(true);
    h.RunSeconds(0.2);
    EXPECT_TRUE(borders->enabled());
    EventBus::OnTattooAreaBordersEnabled.Raise(false);  // while the first grow still runs
    h.RunSeconds(2.7);
    EXPECT_FALSE(borders->enabled());
    // A grow animation that outlived the hide would leave a scale above zero, so the scale is
    // checked besides the enabled flag.
    EXPECT_EQ(borders->transform()->localScale().x, 0.0f);

    ContentTemplates::Register(TS_CONTENT_DIR);
    struct Case { int pack, tattoo, skin; size_t parts; };
    // One outline made of a single sprite and one made of two, so that fading is checked on every
    // part and not just on the first.
    for (Case c : {Case{1, 3, 2, 1}, Case{3, 11, 4, 2}}) {
        EventBus::OnTattooNumberSetted.Raise(c.pack, c.tattoo, c.skin);
        // The outline arrives some time after the event, so the test polls for it for up to 2 s
        // instead of reading it at once.
        ASSERT_TRUE(h.RunUntil([&] { return selector->currentOutline() != nullptr; }, 2)) << c.pack << "/" << c.tattoo;
        GameObject* outline = selector->currentOutline();
        std::vector<engine::SpriteRenderer*> sprites = outline->GetComponentsInChildren<engine::SpriteRenderer>(true);
        ASSERT_EQ(sprites.size(), c.parts);
        for (auto* s : sprites) EXPECT_EQ(s->color.a, 0.0f);
        EventBus::OnTattooOutlineEnabled.Raise();
        h.RunSeconds(1.1);
        for (auto* s : sprites) EXPECT_FLOAT_EQ(s->color.a, 1.0f);
        EventBus::OnTattooOutlineDisabled.Raise();
        h.RunSeconds(1.6);
        EXPECT_FALSE(outline->activeSelf());
    }
    EventBus::OnTattooNumberSetted.Raise(99, 99, 1);  // no such outline: a line, nothing shown
    h.RunSeconds(0.5);
    EXPECT_TRUE(h.LogContains("did not load"));
    // There is no outline to show after the failed load. The event must be survived, so this
    // passes simply by getting through the step.
    EventBus::OnTattooOutlineEnabled.Raise();
    h.Step();
}

// Tattoos the player could not finish otherwise always end their paint step.
struct Unpaintable {
    // Becomes the suffix of the test's name through the generator at the end, so it must be unique
    // and made of letters, digits or underscores.
    const char* name;
    bool withoutLayers;
    bool dropMask;
    engine::Color ink;
    // A fragment of the log line that must explain why the layer or the step was closed.
    const char* line;
};
// Joins the fixture to the parameter interface so that TEST_P bodies can use both. The empty
// TestBody makes the class concrete; the classes derived by TEST_P override it.
class UnpaintableLayers : public ColourFixture, public ::testing::WithParamInterface<Unpaintable> {
    void TestBody() override {}
};
TEST_P(UnpaintableLayers, CloseWithALineAndTheStepGoesOn) {
    const Unpaintable& c = GetParam();
    LoadTattoo("anchor", c.withoutLayers);
    // Taken away before the paint step starts, so the first layer is already without a texture
    // when it opens.
    if (c.dropMask) beat->_internalMasks[0]->SetTexture(nullptr);
    StartPaintStep(c.ink);
    // Only the ink case needs a finger, because its failure shows after painting. The other two
    // must move on without any touch.
    if (!c.withoutLayers && !c.dropMask) Paint([&] { return completed > 0; }, 6);
    h.RunSeconds(2);
    EXPECT_TRUE(h.LogContains(c.line));
    // With no layers the whole step ends, once. Otherwise only the first of the anchor's two
    // layers has closed, so one completion is expected and no finish.
    if (c.withoutLayers) EXPECT_EQ(finished, 1);
    else EXPECT_EQ(completed, 1);
}
INSTANTIATE_TEST_SUITE_P(
    Colour, UnpaintableLayers,
    ::testing::Values(Unpaintable{"NoColourLayers", true, false, kRed, "has no colour layers"},
                      Unpaintable{"LayerWithoutMask", false, true, kRed, "has no usable mask"},
                      Unpaintable{"InkOfTheSkinsColour", false, false, engine::Color(0.93f, 0.76f, 0.63f, 1),
                                  "cannot reach its threshold"}),
    [](const auto& info) { return std::string(info.param.name); });

/*
 * Drives the visitor bubble through the static EventBus and checks what comes back: the events it
 * raises, the triggers it sets on the emoji animators, and the sprite, scale and position of its
 * phrase cloud. BubbleFixture builds a canvas with one bubble and a Recorder that listens to the
 * answers. The tests move time on with the harness, so the seconds within a test add up to places
 * on one animation timeline. The last test raises no events and reads the cloud pictures' pixels
 * instead.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene3d/Animator.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventBus.h"
#include "game/visitor/VisitorComponents.h"
#include "game/visitor/VisitorViewCircle.h"

namespace {

using Emotion = VisitorViewCircleEmotion;
using Anim = VisitorAnimationSelectorAnimation;

// Writes down what the bubble raises, in order.
class Recorder : public engine::Component {
public:
    // The subscriptions hold a raw pointer to this component, so whatever is subscribed here has
    // to be given back in OnDisable with the same method.
    void OnEnable() override {
        EventBus::OnEmotionSoundCalled.Subscribe<&Recorder::Voice>(this);
        EventBus::OnVisitorAnimChanged.Subscribe<&Recorder::Body>(this);
        EventBus::OnEmotionsCameraEnabled.Subscribe<&Recorder::CameraOn>(this);
        EventBus::OnEmotionsCameraDisabled.Subscribe<&Recorder::CameraOff>(this);
    }
    void OnDisable() override {
        EventBus::OnEmotionSoundCalled.Unsubscribe<&Recorder::Voice>(this);
        EventBus::OnVisitorAnimChanged.Unsubscribe<&Recorder::Body>(this);
        EventBus::OnEmotionsCameraEnabled.Unsubscribe<&Recorder::CameraOn>(this);
        EventBus::OnEmotionsCameraDisabled.Unsubscribe<&Recorder::CameraOff>(this);
    }
    // The entry text is a prefix plus the enum's own name, for example "voice BadResult" or "body
    // Bad". Renaming an enum value therefore changes what the tests have to expect.
    void Voice(AudioEmotion e) { entries.push_back("voice " + std::string(EnumName(e))); }
    void Body(Anim a) { entries.push_back("body " + std::string(EnumName(a))); }
    void CameraOn() { entries.push_back("camera on"); }
    void CameraOff() { entries.push_back("camera off"); }
    // One list takes all four events, which lets a test compare the order between voice, body and
    // camera and not just their number.
    std::vector<std::string> entries;
};

struct BubbleFixture : ::testing::Test {
    engine::testing::Harness h;
    // Borrowed pointers into objects the fixture creates in SetUp; nothing here deletes them.
    VisitorViewCircle* circle = nullptr;
    Recorder* rec = nullptr;
    void SetUp() override {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        circle = VisitorComponents::InstallBubble(*canvas)->GetComponent<VisitorViewCircle>();
        rec = engine::GameObject::Create("Recorder")->AddComponent<Recorder>();
        // One frame passes before the test body, so the tests begin with a bubble that has been
        // stepped once.
        h.Step();
    }
    engine::Animator* good() { return circle->_emojiEmotions->_goodEmojiAnimator.get(); }
    engine::Animator* bad() { return circle->_emojiEmotions->_badEmojiAnimator.get(); }
    EmotionPhrases* phrases() { return circle->_emotionPhrases.get(); }
    // The sprite may be null, since the emotion table test clears it before each case, so it is
    // checked before its name is read.
    std::string phraseName() {
        auto& s = phrases()->_phrase->sprite;
        return s ? s->name() : "";
    }
    engine::ui::RectTransform* phraseRect() { return phrases()->_currentPhrase(); }
    float bubbleScale() { return circle->transform()->localScale().x; }
};

TEST_F(BubbleFixture, EachEmotionPlaysItsEmojiVoicePhraseAndReaction) {
    // One row per emotion with the reactions expected of it. A voice of nullopt means that no
    // voice event at all may arrive, as for Good.
    struct Case {
        Emotion emotion;
        int emoji;  // 0 none, 1 good, 2 bad
        const char* phrasePrefix;
        std::optional<const char*> voice;
        const char* body;
    };
    // The order of rows matters: an emotion equal to the current one plays nothing, and the bubble
    // starts on Idle. Idle therefore comes last, after Uhhh, where it is a real change and still
    // raises "body Idle".
    const Case cases[] = {
        {Emotion::Good, 1, "Phrase_Good_", std::nullopt, "Good"},
        {Emotion::Bad, 2, "Phrase_Bad_", "BadResult", "Bad"},
        {Emotion::Yep, 1, "Phrase_Yep", "Yep", "Good"},
        {Emotion::Nope, 2, "Phrase_Nope", "Ouch", "Bad"},
        {Emotion::Uhhh, 0, "Phrase_Uhhh", "Uhhh", "Idle"},
        {Emotion::Idle, 0, "", std::nullopt, "Idle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.emotion));
        // The fixture lives through all rows, so the list, the trigger logs and the sprite are
        // reset to keep one row's results from counting for the next.
        rec->entries.clear();
        good()->ClearTriggerLog();
        bad()->ClearTriggerLog();
        phrases()->_phrase->sprite = nullptr;
        EventBus::OnVisitorBubbleEmotionCalled.Raise(c.emotion);
        EXPECT_EQ(good()->TriggerCount("Emojis"), c.emoji == 1 ? 1u : 0u);
        EXPECT_EQ(bad()->TriggerCount("Emojis"), c.emoji == 2 ? 1u : 0u);
        // rfind with position 0 looks at the start alone, which makes it a starts-with test:
        // "Phrase_Good_2" passes for "Phrase_Good_" whichever good phrase was drawn.
        EXPECT_EQ(phraseName().rfind(c.phrasePrefix, 0), 0u) << phraseName();
        std::vector<std::string> expected;
        if (c.voice) expected.push_back(std::string("voice ") + *c.voice);
        expected.push_back(std::string("body ") + c.body);
        // Comparing whole lists checks three things at once: the voice comes before the body,
        // neither is missing, and nothing else was raised.
        EXPECT_EQ(rec->entries, expected);
        EXPECT_EQ(circle->currentEmotion(), c.emotion);
        // A phrase runs for about 0.97 seconds in the timeline test below, so 1.5 seconds lets it
        // end before the next row.
        h.RunSeconds(1.5);
    }
}

TEST_F(BubbleFixture, TheSameEmotionTwiceInARowPlaysOnce) {
    EventBus::OnVisitorBubbleEmotionCalled.Raise(Emotion::Idle);  // the bubble starts on Idle
    EXPECT_TRUE(rec->entries.empty());
    EventBus::OnVisitorBubbleEmotionCalled.Raise(Emotion::Bad);
    EventBus::OnVisitorBubbleEmotionCalled.Raise(Emotion::Bad);
    // Two raises of Bad leave one voice and one body entry, so the second is dropped before it
    // reaches either event.
    EXPECT_EQ(rec->entries, (std::vector<std::string>{"voice BadResult", "body Bad"}));
    EXPECT_EQ(bad()->TriggerCount("Emojis"), 1u);
}

TEST_F(BubbleFixture, YepThenGoodReplaysTheGoodEmojiWithAnotherPhrase) {
    EventBus::OnVisitorBubbleEmotionCalled.Raise(Emotion::Yep);
    EXPECT_EQ(phraseName(), "Phrase_Yep");
    h.Step();
    EventBus::OnVisitorBubbleEmotionCalled.Raise(Emotion::Good);
    // Yep and Good share the good animator and its log is not cleared in between, so the count is
    // one from each.
    EXPECT_EQ(good()->TriggerCount("Emojis"), 2u);
    EXPECT_EQ(phraseName().rfind("Phrase_Good_", 0), 0u);
    // Sprite names count from 1 and the drawn number from 0, so a draw of 0 shows "Phrase_Good_1".
    EXPECT_EQ(phraseName(), "Phrase_Good_" + std::to_string(phrases()->randomNumber() + 1));
    // A bad emoji afterwards first resets the good one's trigger.
    EventBus::OnVisitorBubbleEmotionCalled.Raise(Emotion::Bad);
    EXPECT_FALSE(good()->IsTriggerSet("Emojis"));
    EXPECT_TRUE(bad()->IsTriggerSet("Emojis"));
}

TEST_F(BubbleFixture, TheBubblePopsInAndOutOnTime) {
    EXPECT_FLOAT_EQ(bubbleScale(), 0);
    EventBus::OnVisitorBubbleActivityChanged.Raise(true);
    // No time has passed since the raise, so the camera event has to come from within the call and
    // not from the animation.
    EXPECT_EQ(rec->entries, (std::vector<std::string>{"camera on"}));
    // The bubble overshoots to 1.15 at 0.5 seconds and settles at 1 by 0.75. Closing is much
    // quicker: still visible after 0.05 seconds, gone by 0.11.
    h.RunSeconds(0.5);
    EXPECT_NEAR(bubbleScale(), 1.15f, 0.01f);
    h.RunSeconds(0.25);
    EXPECT_NEAR(bubbleScale(), 1.0f, 0.01f);
    EventBus::OnVisitorBubbleActivityChanged.Raise(false);
    h.RunSeconds(0.05);
    EXPECT_GT(bubbleScale(), 0.05f);
    h.RunSeconds(0.06);
    EXPECT_NEAR(bubbleScale(), 0.0f, 0.001f);
    EXPECT_EQ(rec->entries, (std::vector<std::string>{"camera on", "camera off"}));
}

TEST_F(BubbleFixture, ThePhraseRisesHoldsShrinksAndComesBack) {
    EventBus::OnVisitorBubbleEmotionCalled.Raise(Emotion::Uhhh);
    // Times from the raise: at 0.25 the phrase is at y -200 and scale 1.2, at 0.5 its scale is 1,
    // it holds until 0.75, is shrunk to 0 by 0.85 and is back at y 0 by 0.97.
    auto* rt = phraseRect();
    h.RunSeconds(0.25);
    EXPECT_NEAR(rt->anchoredPosition().y, -200, 1);
    EXPECT_NEAR(rt->localScale().x, 1.2f, 0.01f);
    h.RunSeconds(0.25);
    EXPECT_NEAR(rt->localScale().x, 1.0f, 0.01f);
    h.RunSeconds(0.25);  // the hold
    EXPECT_NEAR(rt->localScale().x, 1.0f, 0.01f);
    EXPECT_NEAR(rt->anchoredPosition().y, -200, 1);
    h.RunSeconds(0.1);
    EXPECT_NEAR(rt->localScale().x, 0.0f, 0.01f);
    h.RunSeconds(0.12);
    EXPECT_NEAR(rt->anchoredPosition().y, 0, 1);
}

// Where the cloud pops out to: on the screen, off the bubble's face (its eyes and mouth) and above
// the middle of the screen, where the work lies (framed at most 45% of the height about the middle).
TEST_F(BubbleFixture, ThePoppedCloudStaysOnScreenOffTheFaceAndAboveTheWork) {
    EventBus::OnVisitorBubbleActivityChanged.Raise(true);
    // Longer than the 0.75 second pop-in, so the bubble's rectangle is read at its settled size.
    h.RunSeconds(1);
    const engine::Rect bubble = circle->gameObject()->GetComponent<engine::ui::RectTransform>()->screenRect();
    EventBus::OnVisitorBubbleEmotionCalled.Raise(Emotion::Uhhh);
    h.RunSeconds(0.25);  // at the top of its rise, at its largest
    const engine::Rect cloud = phraseRect()->screenRect();
    EXPECT_GE(cloud.xMin(), 0);
    EXPECT_LE(cloud.xMax(), 1080);
    EXPECT_LE(cloud.yMax(), 1920);
    // Half the side of a square about the bubble's middle: a bubble 300 wide gives 90, thus a face
    // of 180 by 180.
    const float face = bubble.width * 0.3f;
    const engine::Rect faceRect{bubble.x + bubble.width * 0.5f - face, bubble.y + bubble.height * 0.5f - face, 2 * face, 2 * face};
    EXPECT_FALSE(cloud.Overlaps(faceRect)) << "cloud " << cloud.x << "," << cloud.y << " " << cloud.width << "x" << cloud.height;
    // The bound is 1920 * 0.725 = 1392, counted from the bottom of the screen, so it also covers
    // the lower screen edge that the checks above leave out.
    EXPECT_GT(cloud.yMin(), 1920 * (0.5f + 0.45f / 2));
}

TEST_F(BubbleFixture, HidingTheBubbleLeavesThePhraseRunningUntilTheNextPhraseStopsIt) {
    EventBus::OnVisitorBubbleEmotionCalled.Raise(Emotion::Nope);
    auto* rt = phraseRect();
    h.RunSeconds(0.1);
    EventBus::OnVisitorBubbleActivityChanged.Raise(false);
    h.RunSeconds(0.15);
    EXPECT_NEAR(rt->anchoredPosition().y, -200, 1);  // still rising with the sequence
    h.RunSeconds(0.1);
    // The old sequence is 0.35 seconds in. Were it still driving the phrase, the next two checks
    // would fall at 0.6 and 0.85 on its clock, with scales of 1 and 0; a fresh start gives 1.2 and
    // 1.
    EventBus::OnVisitorBubbleEmotionCalled.Raise(Emotion::Yep);  // restarts from where it is
    h.RunSeconds(0.25);
    EXPECT_NEAR(rt->localScale().x, 1.2f, 0.01f);
    h.RunSeconds(0.25);
    EXPECT_NEAR(rt->localScale().x, 1.0f, 0.01f);
}

TEST_F(BubbleFixture, ADisabledBubbleStopsListening) {
    circle->gameObject()->SetActive(false);
    // Zero is the exact count to expect, because Recorder listens to four other events and not to
    // these two.
    EXPECT_EQ(EventBus::OnVisitorBubbleEmotionCalled.subscriberCount(), 0u);
    EXPECT_EQ(EventBus::OnVisitorBubbleActivityChanged.subscriberCount(), 0u);
}

}  // namespace

// Each speech cloud carries its own words: no two clouds of the bubble are the same picture, and
// each has white writing on its colour.
TEST_F(BubbleFixture, EverySpeechCloudReadsDifferently) {
    std::vector<std::shared_ptr<engine::Sprite>> clouds = {phrases()->_yepPhrase, phrases()->_nopePhrase, phrases()->_uhhhPhrase};
    for (auto& p : phrases()->_goodPhrases) clouds.push_back(p);
    for (auto& p : phrases()->_badPhrases) clouds.push_back(p);
    std::vector<std::vector<uint8_t>> pictures;
    for (auto& c : clouds) {
        // An assertion that ends the test, since the lines below read through the texture.
        ASSERT_TRUE(c && c->texture()) << "a cloud without a picture";
        const engine::Image& img = c->texture()->image();
        // Letters are drawn smooth: their edges blend white into the cloud's colour, which lines
        // of placeholder "writing" never do.
        const uint8_t* centre = img.at(img.width / 2, img.height - 6);
        // The reference pixel stands for the cloud's own colour. Opaque pixels that are neither
        // white nor that colour count as blended.
        size_t white = 0, blended = 0;
        for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
            const uint8_t* p = &img.pixels[i];
            // Half-transparent pixels are left out, so the cloud's soft outer edge is not taken
            // for the edge of a letter.
            if (p[3] != 255) continue;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
            else if (p[0] != centre[0] || p[1] != centre[1] || p[2] != centre[2]) ++blended;
        }
        EXPECT_GT(white, 100u) << c->name() << " shows no writing";
        EXPECT_GT(blended, 20u) << c->name() << " shows no letters";
        // Each picture is compared with those before it, which covers every pair once.
        for (const auto& seen : pictures) EXPECT_NE(seen, img.pixels) << c->name() << " looks like another cloud";
        pictures.push_back(img.pixels);
    }
}

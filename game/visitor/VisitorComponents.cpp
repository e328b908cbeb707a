#include "game/visitor/VisitorComponents.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene3d/AnimationClip.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/AnimatorController.h"
#include "engine/render/FontAtlas.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/VisitorFigure.h"
#include "game/core/LevelLoader.h"
#include "game/visitor/EmojiEmotions.h"
#include "game/visitor/EmotionPhrases.h"
#include "game/visitor/VisitorAnimationSelector.h"
#include "game/visitor/VisitorSkinSelector.h"
#include "game/visitor/VisitorViewCircle.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

void VisitorComponents::Attach(GameObject& root) {
    auto* skin = root.AddComponent<VisitorSkinSelector>();
    if (const VisitorFigure* f = root.GetComponent<VisitorFigure>()) {
        skin->_skinMaterial = f->_skinMaterial;
        skin->_hairMaterial = f->_hairMaterial;
        skin->_eyesMaterial = f->_eyesMaterial;
        skin->_teethMaterial = f->_teethMaterial;
        skin->_torsoMaterial = f->_torsoMaterial;
        skin->_legsMaterial = f->_legsMaterial;
        skin->_feetMaterial = f->_feetMaterial;
        skin->_feet = f->_feet;
        skin->_torsoType = f->_torsoType;
        skin->_legsType = f->_legsType;
        skin->_hairType = f->_hairType;
        skin->_glassesMaterial = f->_glassesMaterial;
        skin->_glassesType = f->_glassesType;
        skin->_glassesColor = f->_glassesColor;
        skin->_earringsMaterial = f->_earringsMaterial;
        skin->_piercingMaterial = f->_piercingMaterial;
        skin->_earringsType = f->_earringsType;
        skin->_piercingType = f->_piercingType;
        skin->_accessoryColor = f->_accessoryColor;
    } else {
        engine::Log::Warning("Visitor template '{}' has no figure; it is dressed with nothing", root.name());
    }
    root.AddComponent<VisitorAnimationSelector>();
}

void VisitorComponents::RegisterTemplates(std::function<void(GameObject&)> more) {
    for (bool girl : {true, false}) {
        const std::string key = std::string(LevelLoader::VISITOR_PREFAB_PATH) +
                                (girl ? LevelLoader::FIRST_VISITOR_NAME : LevelLoader::SECOND_VISITOR_NAME);
        engine::Assets::RegisterTemplate(key, [girl, more](GameObject& root) {
            VisitorFigure::Build(root, girl);
            Attach(root);
            if (more) more(root);
        });
    }
}

namespace {

// A disc of `size` pixels with a darker rim, plus what `face` draws on it (x, y in -1..1). Each
// pixel is sampled 4 x 4 times, so the rim and the features stay smooth when the disc is scaled up.
template <class Face>
std::shared_ptr<engine::Sprite> Disc(const std::string& name, int size, Color fill, Face face) {
    auto tex = engine::Texture2D::Create(size, size, Color(0, 0, 0, 0), name);
    const Color rim(fill.r * 0.6f, fill.g * 0.6f, fill.b * 0.6f, 1), ink(0.15f, 0.1f, 0.1f, 1);
    constexpr int kSamples = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float u = (x + (sx + 0.5f) / kSamples) / size * 2 - 1;
                    const float v = 1 - (y + (sy + 0.5f) / kSamples) / size * 2;
                    const float d = std::sqrt(u * u + v * v);
                    if (d > 0.98f) continue;
                    const Color c = face(u, v) ? ink : d > 0.9f ? rim : fill;
                    r += c.r, g += c.g, b += c.b, a += 1;
                }
            if (a == 0) continue;
            // Colour kept unpremultiplied: the edge fades by its coverage only.
            tex->SetPixel(x, y, Color(r / a, g / a, b / a, a / (kSamples * kSamples)));
        }
    return engine::Sprite::Create(tex, name);
}

bool Eyes(float u, float v) { return std::hypot(std::abs(u) - 0.33f, (v - 0.25f) * 0.8f) < 0.13f; }
bool Arc(float u, float v, float centreY, float radius) {
    const float d = std::hypot(u, v - centreY);
    return std::abs(d - radius) < 0.075f && std::abs(u) < 0.52f;
}

// A speech cloud: a rounded box in its own colour with the visitor's words in white (lines of
// "writing" when no font can be opened, so the cloud still reads as speech).
std::shared_ptr<engine::Sprite> Phrase(const std::string& name, Color fill, engine::Image text, int bars) {
    const int w = 192, h = 96;
    auto tex = engine::Texture2D::Create(w, h, Color(0, 0, 0, 0), name);
    if (text.width > w - 24 || text.height > h) text = engine::Image{};  // never a clipped word
    const bool written = !text.empty();
    const int tx = (w - text.width) / 2, ty = (h - text.height) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = std::max(0.0f, std::abs(x + 0.5f - w / 2.0f) - (w / 2.0f - 24));
            const float dy = std::max(0.0f, std::abs(y + 0.5f - h / 2.0f) - (h / 2.0f - 24));
            if (dx * dx + dy * dy > 24 * 24) continue;
            if (!written) {
                const int line = (y - 24) / 18;
                const bool writing = y >= 24 && line < bars && (y - 24) % 18 < 8 && x > 30 && x < w - 30 - line * 25;
                tex->SetPixel(x, y, writing ? Color(1, 1, 1, 1) : fill);
                continue;
            }
            float cover = 0;
            if (x >= tx && y >= ty && x < tx + text.width && y < ty + text.height)
                cover = text.at(x - tx, y - ty)[3] / 255.0f;
            tex->SetPixel(x, y, Color::Lerp(fill, Color(1, 1, 1, 1), cover));
        }
    return engine::Sprite::Create(tex, name);
}

GameObject* UiChild(const std::string& name, GameObject* parent, Vector2 anchored, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<engine::ui::RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchored);
    return g;
}

// Hidden until "Emojis" is set: then pops up, holds and shrinks away.
std::shared_ptr<engine::AnimatorController> EmojiController() {
    static std::shared_ptr<engine::AnimatorController> shared;
    if (shared) return shared;
    auto hidden = std::make_shared<engine::AnimationClip>("EmojiHidden", 1, true);
    hidden->AddScaleKey("", 0, Vector3{0, 0, 0});
    auto show = std::make_shared<engine::AnimationClip>("EmojiShow", 1.2f, false);
    show->AddScaleKey("", 0, Vector3{0, 0, 0})
        .AddScaleKey("", 0.2f, Vector3{1.2f, 1.2f, 1})
        .AddScaleKey("", 0.35f, Vector3{1, 1, 1})
        .AddScaleKey("", 1.0f, Vector3{1, 1, 1})
        .AddScaleKey("", 1.2f, Vector3{0, 0, 0});
    auto c = std::make_shared<engine::AnimatorController>("Emoji");
    c->AddState("Hidden", hidden);
    c->AddState("Show", show);
    c->defaultState = "Hidden";
    c->AddTrigger("Emojis");
    c->AddAnyStateTransition("Show", 0).If("Emojis").canTransitionToSelf = true;
    c->AddTransition("Show", "Hidden", 0).ExitTime(1);
    shared = c;
    return shared;
}

// The bubble's pictures: its resting face, the two emojis and the nine speech clouds. They never
// change, so a run draws them once and every level's bubble takes them.
struct BubbleArt {
    std::shared_ptr<engine::Sprite> face, good, bad;
    std::vector<std::shared_ptr<engine::Sprite>> clouds;  // good 1-3, bad 1-3, yep, nope, uhhh
};

BubbleArt DrawBubbleArt() {
    BubbleArt art;
    // At rest the bubble shows a calm face with a small smile; the emojis pop up over all of it.
    art.face = Disc("Bubble", 256, Color(1, 0.9f, 0.72f, 1), [](float u, float v) {
        return Eyes(u, v) || (v < -0.2f && Arc(u * 1.6f, v, 0.35f, 0.7f));
    });
    art.good = Disc("Emoji_Good", 192, Color(1, 0.82f, 0.2f, 1), [](float u, float v) {
        return Eyes(u, v) || (v < -0.05f && Arc(u, v, 0.05f, 0.52f));
    });
    art.bad = Disc("Emoji_Bad", 192, Color(0.95f, 0.35f, 0.3f, 1), [](float u, float v) {
        return Eyes(u, v) || (v > -0.75f && v < -0.25f && Arc(u, v, -0.8f, 0.5f));
    });
    // Each cloud: its name, its colour and the words on it, all written with one opening of the font.
    struct Cloud {
        std::string name;
        Color fill;
        std::string words;
    };
    const Color good(0.3f, 0.7f, 0.35f, 1), bad(0.8f, 0.3f, 0.3f, 1);
    const std::vector<Cloud> clouds = {
        {"Phrase_Good_1", good, "Wow!"},   {"Phrase_Good_2", good, "Love it!"}, {"Phrase_Good_3", good, "So cool!"},
        {"Phrase_Bad_1", bad, "Ouch!"},    {"Phrase_Bad_2", bad, "Hey!"},       {"Phrase_Bad_3", bad, "Careful!"},
        {"Phrase_Yep", Color(0.25f, 0.55f, 0.85f, 1), "Yep!"},
        {"Phrase_Nope", Color(0.6f, 0.3f, 0.7f, 1), "Nope"},
        {"Phrase_Uhhh", Color(0.85f, 0.6f, 0.2f, 1), "Uhhh..."},
    };
    std::vector<std::string> lines;
    for (const Cloud& c : clouds) lines.push_back(c.words);
    std::vector<engine::Image> written = engine::FontAtlas::RenderLines(lines, 38);
    for (size_t i = 0; i < clouds.size(); ++i)
        art.clouds.push_back(Phrase(clouds[i].name, clouds[i].fill, std::move(written[i]),
                                    1 + static_cast<int>(clouds[i].words.size() / 6)));
    return art;
}

BubbleArt TheBubbleArt() {
    engine::EngineContext* context = engine::EngineContext::IfExists();
    if (!context) return DrawBubbleArt();
    BubbleArt& kept = context->Get<BubbleArt>();
    if (!kept.face) kept = DrawBubbleArt();
    return kept;
}

}  // namespace

GameObject* VisitorComponents::InstallBubble(GameObject& canvas) {
    const BubbleArt art = TheBubbleArt();
    // Upper right of the portrait screen, under the stage bar and clear of the work area below.
    GameObject* bubble = UiChild("VisitorViewCircle", &canvas, {300, 600}, {260, 260});
    bubble->transform()->SetLocalScale({0, 0, 0});
    bubble->AddComponent<engine::ui::Image>()->sprite = art.face;

    auto* emoji = bubble->AddComponent<EmojiEmotions>();
    auto emojiObject = [&](const std::string& name, std::shared_ptr<engine::Sprite> sprite) {
        GameObject* g = UiChild(name, bubble, {0, 0}, {236, 236});
        g->AddComponent<engine::ui::Image>()->sprite = std::move(sprite);
        g->transform()->SetLocalScale({0, 0, 0});
        return g->AddComponent<engine::Animator>(EmojiController());
    };
    emoji->_goodEmojiAnimator = emojiObject("GoodEmoji", art.good);
    emoji->_badEmojiAnimator = emojiObject("BadEmoji", art.bad);

    auto* phrases = bubble->AddComponent<EmotionPhrases>();
    // The cloud hangs from the bubble's top edge and pops out to its lower left (its rise to -200
    // ends beside the face, above the work area and under the stage bar).
    GameObject* phrase = UiChild("Phrase", bubble, {-265, 0}, {300, 150});
    if (auto* rt = phrase->GetComponent<engine::ui::RectTransform>()) rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    phrase->transform()->SetLocalScale({0, 0, 0});
    phrases->_phrase = phrase->AddComponent<engine::ui::Image>();
    const auto& sprites = art.clouds;
    phrases->_goodPhrases = {sprites[0], sprites[1], sprites[2]};
    phrases->_badPhrases = {sprites[3], sprites[4], sprites[5]};
    phrases->_yepPhrase = sprites[6];
    phrases->_nopePhrase = sprites[7];
    phrases->_uhhhPhrase = sprites[8];

    auto* circle = bubble->AddComponent<VisitorViewCircle>();
    circle->_emojiEmotions = emoji;
    circle->_emotionPhrases = phrases;
    return bubble;
}

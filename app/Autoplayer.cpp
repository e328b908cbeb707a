#include "app/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/assets/ImageCache.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/catalog/TattooPack.h"
#include "game/catalog/TattooPackItem.h"
#include "game/catalog/Wallet.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EventBus.h"
#include "game/core/EventSlot.h"
#include "game/core/LevelPrefs.h"

namespace {

using engine::Vector2;

// A person's pace: how long they look before acting, and how fast their finger moves.
constexpr double kReactTap = 0.9;       // from a screen appearing to tapping on it
constexpr double kReactSwipe = 0.45;    // from a swipe hint appearing to swiping
constexpr double kSwipeSeconds = 0.18;  // one swipe
constexpr float kSwipeLength = 420;     // pixels on the 1080 x 1920 reference screen
constexpr double kTapRetry = 0.5;       // a widget still moving in is tried again this often
constexpr double kTapGiveUp = 12;       // and given up on after this long

Vector2 Centre() { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f}; }

// Whether a tap at the widget's centre would reach it (nothing else lies on top there).
bool Reachable(engine::ui::RectTransform* rt) {
    engine::GameObject* hit = engine::ui::EventSystem::RaycastTop(engine::ui::EventSystem::ScreenPoint(rt));
    for (engine::GameObject* g = hit; g; g = g->parent())
        if (g == rt->gameObject()) return true;
    return false;
}

// A widget by object name or path, if it is in the scene and active.
engine::ui::RectTransform* Widget(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go || !go->activeInHierarchy()) return nullptr;
    return go->GetComponent<engine::ui::RectTransform>();
}

}  // namespace

struct Autoplayer::State {
    AutoplayOptions o;
    std::vector<AutoplayLevel> done;
    AutoplayLevel current;
    bool inLevel = false;
    bool finished = false;
    std::string failure;
    int hook = 0;
    int logListener = 0;

    // The finger's plan: steps at game times, run in order.
    struct Step {
        double at = 0;
        std::function<bool()> run;  // false: try again a little later
        double giveUpAt = 0;
    };
    std::deque<Step> plan;
    double planEnd = 0;  // when the last planned step runs

    // The level as the game tells it.
    int windowIndex = 0;  // swipe windows of this level so far
    std::set<int> missSet;
    int stageNumber = 0;
    std::string stageName = "start";
    double stageSince = 0;
    double levelStart = 0;
    int moneyBefore = 0;
    bool painting = false;
    int paintLayer = 0;
    int levelsStarted = 0;

    double now() const { return engine::Time::timeAsDouble(); }

    // Appends a step `delay` seconds after the plan's end (or now, when the plan is empty).
    void Then(double delay, std::function<bool()> run, double patience = kTapGiveUp) {
        const double base = std::max(now(), planEnd);
        Step s{base + delay, std::move(run), base + delay + patience};
        planEnd = s.at;
        plan.push_back(std::move(s));
    }

    void TapWidget(const std::string& name, double delay = kReactTap) {
        Then(delay, [name, this] {
            auto* rt = Widget(name);
            if (!rt || !Reachable(rt)) return false;
            if (!engine::ui::EventSystem::Tap(rt)) return false;
            engine::Log::Info("Autoplay: tapped {}", name);
            return true;
        });
    }

    void Swipe(Vector2 from, Vector2 delta, double delay) {
        Then(delay, [from] {
            engine::Input::QueuePress(from);
            return true;
        });
        const int moves = 8;
        for (int i = 1; i <= moves; ++i) {
            const float f = static_cast<float>(i) / moves;
            Vector2 p{from.x + delta.x * f, from.y + delta.y * f};
            Then(kSwipeSeconds / moves, [p] {
                engine::Input::QueueMove(p);
                return true;
            });
        }
        Vector2 end{from.x + delta.x, from.y + delta.y};
        Then(0, [end] {
            engine::Input::QueueRelease(end);
            return true;
        });
    }

    // Paints the open layer: the machine follows the finger's movement from where it stands (the
    // layer's start), so the finger presses on the drag area and scrubs an outward square spiral
    // until the layer closes.
    void Paint() {
        const Vector2 start{Centre().x, Centre().y + 250};
        const int layer = paintLayer;
        Then(0.5, [start] {
            engine::Input::QueuePress(start);
            return true;
        });
        const float step = 26;  // pixels between the spiral's turns, under the brush's width
        const double speed = 1400;  // pixels a second: brisk scrubbing
        // Square spirals out from the layer's start and back in along the same turns, each wider
        // than the last: the brush is still growing to its working size on the first way out, so
        // the way back covers the middle, and a small layer (a highlight) is done in the first.
        std::vector<Vector2> route{start};
        const Vector2 dirs[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (int legs : {12, 24, 44}) {
            const size_t from = route.size() - 1;
            Vector2 p = start;
            int dir = 0;
            for (int leg = 1; leg <= legs; ++leg) {
                const float length = step * static_cast<float>((leg + 1) / 2);
                const int pieces = std::max(1, static_cast<int>(length / 18));
                for (int k = 1; k <= pieces; ++k)
                    route.push_back({p.x + dirs[dir].x * length * k / pieces, p.y + dirs[dir].y * length * k / pieces});
                p = {p.x + dirs[dir].x * length, p.y + dirs[dir].y * length};
                dir = (dir + 1) % 4;
            }
            for (size_t i = route.size() - 1; i-- > from;) route.push_back(route[i]);
        }
        for (size_t i = 1; i < route.size(); ++i) {
            const Vector2 q = route[i];
            const float dx = q.x - route[i - 1].x, dy = q.y - route[i - 1].y;
            Then(std::sqrt(dx * dx + dy * dy) / speed, [q, layer, this] {
                if (paintLayer == layer && painting) engine::Input::QueueMove(q);
                return true;
            });
        }
        Then(0.05, [] {
            if (engine::Input::GetMouseButton(0)) engine::Input::QueueRelease(engine::Input::mousePosition());
            return true;
        });
    }

    void Fail(const std::string& why) {
        if (finished) return;
        failure = why;
        finished = true;
        engine::Log::Error("Autoplay: {}", why);
        engine::Application::Quit();
    }

    void Tick() {
        if (finished) return;
        const double t = now();
        while (!plan.empty() && plan.front().at <= t + 1e-9) {
            // Taken off the plan before it runs: the step may clear or extend the plan itself.
            Step s = std::move(plan.front());
            plan.pop_front();
            if (!s.run()) {
                if (t > s.giveUpAt) {
                    engine::Log::Warning("Autoplay: a planned step could not be taken; going on");
                } else {
                    s.at = t + kTapRetry;  // a widget still moving in, or covered for a moment
                    plan.push_front(std::move(s));
                    break;
                }
            }
        }
        if (plan.empty()) planEnd = 0;
        if (inLevel && t - stageSince > o.stageTimeout)
            Fail("stage " + std::to_string(stageNumber) + " (" + stageName + ") did not end within " +
                 std::to_string(static_cast<int>(o.stageTimeout)) + " s of game time");
    }

    void OnLog(std::string_view msg) {
        // "Stage N (Name) started" and "Stage 0 started" tell where the level is.
        if (msg.rfind("Stage ", 0) != 0 || msg.find(" started") == std::string_view::npos) return;
        stageSince = now();
        int n = 0;
        for (size_t i = 6; i < msg.size() && std::isdigit(static_cast<unsigned char>(msg[i])); ++i) n = n * 10 + (msg[i] - '0');
        stageNumber = n;
        auto open = msg.find('('), close = msg.find(')');
        stageName = open != std::string_view::npos && close > open ? std::string(msg.substr(open + 1, close - open - 1))
                                                                    : std::string("TattooAreaSelectionStage");
    }

    // --- the game's moments -------------------------------------------------------------------
    void StartScreen() {
        if (finished) return;
        inLevel = true;
        stageNumber = 0;
        stageName = "StartCanvas";
        stageSince = now();
        levelStart = now();
        windowIndex = 0;
        paintLayer = 0;
        inkBarShows = 0;
        current = AutoplayLevel{};
        current.level = engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_NUMBER_KEY, LevelPrefs::DEFAULT_LEVEL_NUMBER);
        moneyBefore = engine::PlayerPrefs::GetInt("amount_money", 0);
        ++levelsStarted;
        engine::Log::Info("Autoplay: level {} ({} of {})", current.level, levelsStarted, o.levels);
        // What a long run watches for growth: the bus's handlers, the images kept.
        size_t handlers = 0;
        for (const EventSlot* slot : EventSlot::All()) handlers += slot->subscriberCount();
        engine::Log::Debug("Autoplay: {} bus handler(s), {} KiB of pictures kept", handlers, engine::ImageCache::bytes() / 1024);
        // The start button grows in over 1.5 s.
        TapWidget("StartButton", 1.8);
    }

    void AreaSelection() {
        // Browse to the chosen area (areas are numbered from 1 in the counter), then confirm.
        int target = o.area.value_or(((levelsStarted - 1) % 14) + 1);
        for (int i = 1; i < target; ++i) TapWidget("NextAreaButton", i == 1 ? 1.6 : 0.8);
        TapWidget("LetsTattooButton", 1.2);
    }

    void ToolTip(TooltipSelectorType type, bool shown) {
        if (!shown) return;
        Vector2 c = Centre();
        if (type == TooltipSelectorType::SketchTopSwipe || type == TooltipSelectorType::DirtDownSwipe) {
            plan.clear();
            planEnd = 0;
            engine::Log::Info("Autoplay: swiping for {}", static_cast<int>(type));
        }
        switch (type) {
            case TooltipSelectorType::SketchTopSwipe: Swipe({c.x, c.y - 300}, {0, kSwipeLength + 200}, kReactSwipe + 0.5); break;
            case TooltipSelectorType::DirtDownSwipe: Swipe({c.x, c.y + 300}, {0, -(kSwipeLength + 200)}, kReactSwipe + 0.5); break;
            case TooltipSelectorType::MachineLeftSwipe:
            case TooltipSelectorType::MachineRightSwipe:
            case TooltipSelectorType::MachineTopSwipe: {
                ++windowIndex;
                if (missSet.count(windowIndex)) {
                    engine::Log::Info("Autoplay: letting swipe window {} expire", windowIndex);
                    break;
                }
                Vector2 d = type == TooltipSelectorType::MachineLeftSwipe    ? Vector2{-kSwipeLength, 0}
                            : type == TooltipSelectorType::MachineRightSwipe ? Vector2{kSwipeLength, 0}
                                                                             : Vector2{0, kSwipeLength};
                Vector2 from{c.x - d.x * 0.5f, c.y - 200 - d.y * 0.5f};
                // A swipe window is short: the finger goes at once, ahead of anything else planned.
                plan.clear();
                planEnd = 0;
                Swipe(from, d, kReactSwipe);
                break;
            }
            case TooltipSelectorType::InfinitySign:
                // The painting hint again after a release: the layer is not done, scrub on.
                if (painting && plan.empty() && inkLayer == paintLayer) Paint();
                break;
            default: break;
        }
    }

    // The pack bar: buy the next locked pack when asked and affordable, open a pack that has a
    // tattoo for this area, tap the tattoo and confirm it. The choice reads what the screen shows.
    int packTry = 0;

    std::vector<TattooPack*> Packs() const {
        engine::GameObject* bar = engine::GameObject::Find("TattooPacksBar");
        return bar ? bar->GetComponentsInChildren<TattooPack>(true) : std::vector<TattooPack*>{};
    }

    // Taps a widget that may sit on another page of the pack bar: turns pages until it is on top.
    void TapPackWidget(const std::string& name) {
        Then(kReactTap, [this, name, pagesTurned = 0, nextTurn = 0.0]() mutable {
            auto* rt = Widget(name);
            if (!rt) return false;
            if (!Reachable(rt)) {
                auto* next = Widget("NextPacksPageButton");
                if (next && pagesTurned < 8 && now() >= nextTurn) {
                    ++pagesTurned;
                    nextTurn = now() + 0.8;  // look again once the page has turned
                    engine::ui::EventSystem::Tap(next);
                }
                return false;
            }
            engine::ui::EventSystem::Tap(rt);
            engine::Log::Info("Autoplay: tapped {}", name);
            return true;
        });
    }

    void PackBar() {
        packTry = 0;
        if (o.buy) {
            for (TattooPack* p : Packs())
                if (p->locked()) {
                    if (p->_price <= Wallet::Money()) TapPackWidget(p->gameObject()->name() + "_BuyButton");
                    break;
                }
        }
        Then(0.6, [this] {
            ChoosePack();
            return true;
        });
    }

    void ChoosePack() {
        const auto packs = Packs();
        int wanted = 0;  // index into packs
        if (o.pickPack) {
            wanted = *o.pickPack - 1;
        } else {
            int seen = 0;
            wanted = -1;
            for (size_t i = 0; i < packs.size(); ++i)
                if (!packs[i]->locked() && seen++ == packTry) {
                    wanted = static_cast<int>(i);
                    break;
                }
        }
        if (wanted < 0 || wanted >= static_cast<int>(packs.size())) {
            Fail("no pack left to choose a tattoo from (tried " + std::to_string(packTry) + ")");
            return;
        }
        TattooPack* pack = packs[static_cast<size_t>(wanted)];
        if (pack->locked()) {
            if (pack->_price <= Wallet::Money()) TapPackWidget(pack->gameObject()->name() + "_BuyButton");
            else engine::Log::Warning("Autoplay: pack {} is locked and costs more than the balance", wanted + 1);
        }
        TapPackWidget(pack->gameObject()->name());
        const int packNumber = wanted + 1;
        Then(1.4, [this, packNumber] {
            ChooseTattoo(packNumber);
            return true;
        });
    }

    void ChooseTattoo(int packNumber) {
        engine::GameObject* panel = engine::GameObject::Find("OpenedPack_" + std::to_string(packNumber));
        std::vector<TattooPackItem*> open;
        if (panel)
            for (TattooPackItem* item : panel->GetComponentsInChildren<TattooPackItem>(true))
                if (!item->locked()) open.push_back(item);
        TattooPackItem* chosen = nullptr;
        if (o.pickTattoo) {
            for (TattooPackItem* item : open)
                if (item->_tattooNumber == *o.pickTattoo) chosen = item;
            if (!chosen) engine::Log::Warning("Autoplay: tattoo {}/{} does not fit here", packNumber, *o.pickTattoo);
        } else if (!open.empty()) {
            chosen = open.front();
        }
        if (!chosen && o.pickTattoo) {
            Fail("tattoo " + std::to_string(packNumber) + "/" + std::to_string(*o.pickTattoo) +
                 " does not fit this body area and visitor");
            return;
        }
        if (!chosen) {
            if (o.pickPack) {
                Fail("pack " + std::to_string(packNumber) + " has no tattoo for this area");
                return;
            }
            // Another pack, as a player would after seeing every tattoo here locked.
            ++packTry;
            TapWidget("ReturnToPacksButton", 0.8);
            Then(1.0, [this] {
                ChoosePack();
                return true;
            });
            return;
        }
        TapWidget(chosen->gameObject()->name(), 0.9);
        TapWidget("TattooSelectionButton", 1.0);
    }

    // The ink bar: the bottles in the order the bar shows them. A bottle scrolled out of sight is
    // brought in with the right arrow, as a player would.
    int inkBarShows = 0;
    int inkLayer = -1;  // the colour layer whose ink was last chosen

    void TapInk(int index, double delay) {
        Then(delay, [this, index, nextScroll = 0.0]() mutable {
            engine::GameObject* content = engine::GameObject::Find("InkBarContent");
            if (!content || content->childCount() == 0) return false;
            engine::GameObject* bottle = content->child(static_cast<size_t>(index) % content->childCount());
            auto* rt = bottle ? bottle->GetComponent<engine::ui::RectTransform>() : nullptr;
            if (!rt || !bottle->activeInHierarchy()) return false;
            if (!Reachable(rt)) {
                if (auto* arrow = Widget("InkBarRightArrow"); arrow && now() >= nextScroll) {
                    nextScroll = now() + 1.2;  // one page a second
                    engine::ui::EventSystem::Tap(arrow);
                }
                return false;
            }
            engine::ui::EventSystem::Tap(rt);
            engine::Log::Info("Autoplay: tapped ink {} ({})", index + 1, bottle->name());
            return true;
        });
    }

    void InkBar() {
        ++inkBarShows;
        if (inkBarShows == 1) {
            // The contour: the first ink the bar offers, then apply.
            TapInk(0, 1.2);
            TapWidget("ApplyContourColorButton", 0.9);
        }
    }

    void PhotoPanel() {
        TapWidget("PhotoCreationButton", 1.0);
        TapWidget(o.moneyX3 ? "GetX3Button" : "GetMoneyButton", 2.0);
    }

    void LevelFinished(bool passed) {
        if (!inLevel) return;
        inLevel = false;
        if (CombatGameMode::Exist()) current.mistakes = CombatGameMode::I()->mistakeCount();
        current.gameTime = now() - levelStart;
        if (auto area = EventBus::OnTattooAreaNumberGetted.TryAsk()) current.area = *area;
        current.likes = engine::PlayerPrefs::GetInt("Amount_Likes_" + std::to_string(current.level), 0);
        current.money = engine::PlayerPrefs::GetInt("amount_money", 0) - moneyBefore;
        // The photo's stars are what the level stored; the grade is three less them.
        current.stars = engine::PlayerPrefs::GetInt("amount_stars_for_tattoo_" + std::to_string(current.level), 0);
        if (current.grade < 0 && current.stars > 0) current.grade = 3 - current.stars;
        done.push_back(current);
        // The headless sound recorder writes down every sound event; a long batch keeps none of
        // the levels behind it (nothing reads them), so its memory stays flat.
        if (auto* recorder = engine::AudioOutput::recorder()) recorder->Clear();
        engine::Log::Info("Autoplay: level {} finished{} - {} mistake(s), {} star(s), {} like(s), {} money, {:.1f} s",
                          current.level, passed ? "" : " (not passed)", current.mistakes, current.stars, current.likes,
                          current.money, current.gameTime);
        if (static_cast<int>(done.size()) >= o.levels) {
            // Let the level's save and the scene switch settle before stopping.
            Then(1.5, [this] {
                finished = true;
                engine::Application::Quit();
                return true;
            });
        }
    }

    // --- bus thunks ---------------------------------------------------------------------------
    static State* S(void* p) { return static_cast<State*>(p); }
    static void OnStartCanvas(void* p) { S(p)->StartScreen(); }
    static void OnSelecting(void* p) { S(p)->AreaSelection(); }
    static void OnArea(void* p, int area) { S(p)->current.area = area; }
    static void OnTattoo(void* p, int pack, int tattoo, int) {
        S(p)->current.pack = pack;
        S(p)->current.tattoo = tattoo;
    }
    static void OnTooltip(void* p, TooltipSelectorType t, bool shown) { S(p)->ToolTip(t, shown); }
    static void OnAccuracy(void* p, TattooBeatAccuracyAccuracy a) { S(p)->current.grade = static_cast<int>(a); }
    static void OnPaintShown(void* p) { S(p)->painting = true; }
    static void OnPaintHidden(void* p) { S(p)->painting = false; }
    static void OnLayerDone(void* p) {
        State* s = S(p);
        ++s->paintLayer;
        // The finger lifts once the layer is done; the rest of its scrubbing is dropped.
        s->plan.clear();
        s->planEnd = 0;
        s->Then(0, [] {
            if (engine::Input::GetMouseButton(0)) engine::Input::QueueRelease(engine::Input::mousePosition());
            return true;
        });
    }
    static void OnDragArea(void* p, bool on) {
        State* s = S(p);
        if (!on || !s->painting) return;
        // Each layer in the ink the bar puts first for it, then the scrubbing. The painting hint
        // shows just before the drag area opens; a scrub it queued would run in the wrong ink.
        s->plan.clear();
        s->planEnd = 0;
        s->inkLayer = s->paintLayer;
        s->TapInk(s->paintLayer, 0.6);
        s->Paint();
    }
    static void OnPhoto(void* p) { S(p)->PhotoPanel(); }
    static void OnPackBar(void* p) { S(p)->PackBar(); }
    static void OnInkBar(void* p) { S(p)->InkBar(); }
    static void OnFinish(void* p, bool passed) { S(p)->LevelFinished(passed); }

    void Subscribe(bool on) {
        auto pair = [&](auto& slot, auto fn) {
            if (on) slot.SubscribeFunction(this, fn);
            else slot.UnsubscribeFunction(this, fn);
        };
        pair(EventBus::OnStartCanvasShowed, &OnStartCanvas);
        pair(EventBus::OnSelectingTattooAreaStarted, &OnSelecting);
        pair(EventBus::OnBodyAreaSetted, &OnArea);
        pair(EventBus::OnTattooNumberSetted, &OnTattoo);
        pair(EventBus::OnTooltipActivityChanged, &OnTooltip);
        pair(EventBus::OnTattooAccuracySetted, &OnAccuracy);
        pair(EventBus::OnPaintingTattooMachineShowed, &OnPaintShown);
        pair(EventBus::OnPaintingTattooMachineHided, &OnPaintHidden);
        pair(EventBus::OnPaintingTattooLayerCompleted, &OnLayerDone);
        pair(EventBus::OnToolsMovementAreaActiveChanged, &OnDragArea);
        pair(EventBus::OnPhotoCreationPanelShowed, &OnPhoto);
        pair(EventBus::OnTattooPacksBarShowed, &OnPackBar);
        pair(EventBus::OnInkBarShowed, &OnInkBar);
        pair(EventBus::OnFinishLevelDataSended, &OnFinish);
    }
};

Autoplayer::Autoplayer(AutoplayOptions options) : _s(std::make_unique<State>()) {
    _s->o = std::move(options);
    if (!_s->o.missWindows.empty()) _s->missSet.insert(_s->o.missWindows.begin(), _s->o.missWindows.end());
    else
        for (int i = 1; i <= _s->o.miss; ++i) _s->missSet.insert(i);
}

Autoplayer::~Autoplayer() {
    _s->Subscribe(false);
    if (_s->logListener) engine::Log::RemoveListener(_s->logListener);
    if (_s->hook && engine::Engine::IsInitialized()) engine::Engine::RemoveHook(_s->hook);
}

void Autoplayer::Start() {
    State* s = _s.get();
    s->Subscribe(true);
    s->logListener = engine::Log::AddListener([s](engine::LogLevel, std::string_view msg) { s->OnLog(msg); });
    s->hook = engine::Engine::AddHook(engine::FramePhase::PostFrame, [s] { s->Tick(); });
}

bool Autoplayer::done() const { return _s->finished; }
bool Autoplayer::failed() const { return !_s->failure.empty(); }
const std::string& Autoplayer::failure() const { return _s->failure; }
const std::vector<AutoplayLevel>& Autoplayer::levels() const { return _s->done; }

void Autoplayer::WriteSummary(std::FILE* out) const {
    std::fprintf(out, "%5s %4s %11s %8s %5s %5s %5s %6s %9s\n", "level", "area", "pack/tattoo", "mistakes", "grade",
                 "stars", "likes", "money", "game time");
    static const char* grades[] = {"Good", "Medium", "Bad", "Awful"};
    for (const auto& l : _s->done) {
        char pick[32];
        std::snprintf(pick, sizeof pick, "%d/%d", l.pack, l.tattoo);
        std::fprintf(out, "%5d %4d %11s %8d %5s %5d %5d %6d %8.1fs\n", l.level, l.area, pick, l.mistakes,
                     l.grade >= 0 && l.grade < 4 ? grades[l.grade] : "-", l.stars, l.likes, l.money, l.gameTime);
    }
}

bool Autoplayer::WriteJsonLines(const std::filesystem::path& jsonl) const {
    std::ofstream out(jsonl, std::ios::app);
    if (!out) {
        engine::Log::Error("Autoplay: cannot write {}", jsonl.string());
        return false;
    }
    static const char* grades[] = {"Good", "Medium", "Bad", "Awful"};
    for (const auto& l : _s->done) {
        nlohmann::ordered_json j;
        j["level"] = l.level;
        j["area"] = l.area;
        j["pack"] = l.pack;
        j["tattoo"] = l.tattoo;
        j["mistakes"] = l.mistakes;
        j["grade"] = l.grade >= 0 && l.grade < 4 ? grades[l.grade] : "";
        j["stars"] = l.stars;
        j["likes"] = l.likes;
        j["money"] = l.money;
        j["game_time"] = std::round(l.gameTime * 100) / 100;
        out << j.dump() << '\n';
    }
    return static_cast<bool>(out);
}

std::string Autoplayer::Validate(const AutoplayOptions& o) {
    if (o.levels < 1) return "--levels must be 1 or more";
    if (o.miss < 0) return "--miss must be 0 or more";
    for (int w : o.missWindows)
        if (w < 1) return "--miss-windows takes window numbers from 1";
    if (o.area && *o.area < 1) return "--area takes an area number from 1";
    if ((o.pickPack && *o.pickPack < 1) || (o.pickTattoo && *o.pickTattoo < 1)) return "--pick takes PACK/NUMBER from 1";
    return {};
}

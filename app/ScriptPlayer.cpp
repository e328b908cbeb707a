/*
 * Turns script text into Line records and plays them strictly in file order, one waiting line at a
 * time. Parse judges each line alone, so a bad one is dropped and the rest still play.
 * State::Tick, called after each frame or through TickWhilePaused, moves a running swipe on, arms
 * the anchor of the waiting line, works out when it is due and runs it. An anchor is watched only
 * while its line is waiting, so an event or log line that comes earlier does not count.
 */
#include "app/ScriptPlayer.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventSlot.h"

namespace {

// Splits a line into words; a double-quoted text is one word.
std::vector<std::string> Words(const std::string& line) {
    // A quote opens a text only at the start of a word, and the quotes themselves are dropped: `on
    // log "a b" +1` gives on, log, a b and +1.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            // A text with no closing quote runs to the end of the line; `i` then lands past the
            // end and stops the loop.
            if (end == std::string::npos) end = line.size();
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

// std::stod throws on text that is no number or is out of range, and that becomes false. `out` may
// be changed even when the answer is false: "5s" stores 5 but uses one character of two.
bool Number(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // Plain decimal numbers a float can hold: no "inf", "nan" or hexadecimal forms.
        return used == s.size() && std::isfinite(out) && std::fabs(out) <= 3.4e38 && s.find_first_of("xX") == std::string::npos;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::vector<ScriptPlayer::Line> ScriptPlayer::Parse(const std::string& text, std::vector<std::string>* errors) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (errors) errors->push_back("line " + std::to_string(number) + ": " + why);
    };
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the number in a message matches the file.
        ++number;
        // A '#' starts a comment only when no quote stands before it, so `on log "a#b"` keeps its
        // text. With no quote in the line, find gives npos, which is greater than any position.
        if (auto hash = raw.find('#'); hash != std::string::npos && raw.find('"') > hash) raw.resize(hash);
        auto w = Words(raw);
        if (w.empty()) continue;
        Line l;
        l.number = number;
        size_t i = 0;
        double v = 0;
        if (w[i] == "at" || w[i] == "after") {
            l.anchor = w[i] == "at" ? AnchorKind::At : AnchorKind::After;
            // The word count is tested first because the next two tests read w[i + 1].
            if (w.size() < 3 || !Number(w[i + 1], v) || v < 0) {
                fail("'" + w[i] + "' needs a time in seconds (0 or more) and an action");
                continue;
            }
            l.time = v;
            i += 2;
        } else if (w[i] == "on" && w.size() >= 4 && (w[1] == "event" || w[1] == "log")) {
            l.anchor = w[1] == "event" ? AnchorKind::Event : AnchorKind::Log;
            l.anchorName = w[2];
            i = 3;
            // The offset may be left out, and `time` then stays 0. In `on event NAME +1.5 pause`
            // it becomes 1.5 and `i` moves on to the action.
            if (!w[i].empty() && w[i][0] == '+') {
                if (!Number(w[i].substr(1), v) || v < 0) {
                    fail("bad offset '" + w[i] + "' (use +SECONDS)");
                    continue;
                }
                l.time = v;
                ++i;
            }
            // A name that does not exist could never fire and would hold back every line after it,
            // so it is refused here. A log text cannot be checked in advance.
            if (l.anchor == AnchorKind::Event && !EventSlot::Find(l.anchorName)) {
                fail("no event-bus event named '" + l.anchorName + "'");
                continue;
            }
        } else {
            fail("a line starts with 'at SECONDS', 'after SECONDS', 'on event NAME' or 'on log \"TEXT\"'");
            continue;
        }
        if (i >= w.size()) {
            fail("no action");
            continue;
        }
        const std::string& a = w[i++];
        // `i` already stands past the action word, so this counts its arguments only.
        const size_t rest = w.size() - i;
        // Reads two words without a bounds check, so callers must test `rest` first. The line's
        // point is set only when both numbers are good.
        auto point = [&](size_t at) {
            double x = 0, y = 0;
            if (!Number(w[at], x) || !Number(w[at + 1], y)) return false;
            l.point = {static_cast<float>(x), static_cast<float>(y)};
            l.hasPoint = true;
            return true;
        };
        if (a == "press" || a == "move") {
            l.action = a == "press" ? ActionKind::Press : ActionKind::Move;
            if (rest != 2 || !point(i)) {
                fail(a + " needs X Y in screen pixels");
                continue;
            }
        } else if (a == "release") {
            l.action = ActionKind::Release;
            if (rest == 2) {
                if (!point(i)) {
                    fail("release takes nothing or X Y");
                    continue;
                }
            } else if (rest != 0) {
                fail("release takes nothing or X Y");
                continue;
            }
        } else if (a == "swipe") {
            l.action = ActionKind::Swipe;
            double len = 0, dur = 0;
            const bool dirOk = rest >= 3 && (w[i] == "up" || w[i] == "down" || w[i] == "left" || w[i] == "right");
            // The order of these tests guards the indexing: dirOk proves three words are there,
            // and rest == 6 proves the `from X Y` part is. `swipe up 300 0.2 from 100 200` has
            // six.
            if (!dirOk || !Number(w[i + 1], len) || len <= 0 || !Number(w[i + 2], dur) || dur < 0 ||
                !(rest == 3 || (rest == 6 && w[i + 3] == "from" && point(i + 4)))) {
                fail("swipe needs up|down|left|right LENGTH SECONDS [from X Y]");
                continue;
            }
            l.direction = w[i];
            l.length = static_cast<float>(len);
            l.duration = dur;
        } else if (a == "tap") {
            l.action = ActionKind::Tap;
            if (rest != 1) {
                fail("tap needs the widget's name");
                continue;
            }
            l.widget = w[i];
        } else if (a == "advance-clock") {
            l.action = ActionKind::AdvanceClock;
            double secs = 0;
            if (rest != 1 || !Number(w[i], secs) || secs < 0) {
                fail("advance-clock needs SECONDS (0 or more)");
                continue;
            }
            l.seconds = secs;
        } else if (a == "pause" || a == "resume" || a == "quit") {
            l.action = a == "pause" ? ActionKind::Pause : a == "resume" ? ActionKind::Resume : ActionKind::Quit;
            if (rest != 0) {
                fail(a + " takes nothing");
                continue;
            }
        } else {
            fail("unknown action '" + a + "'");
            continue;
        }
        lines.push_back(l);
    }
    return lines;
}

// Gives nullopt only when the file cannot be read. Bad lines are logged and left out, so the list
// may be shorter than the file, or empty.
std::optional<std::vector<ScriptPlayer::Line>> ScriptPlayer::LoadFile(const std::filesystem::path& file) {
    // A regular file within the script size limit (a FIFO, a device or a folder is refused).
    auto text = engine::Files::Read(file, engine::FileKind::Script);
    if (!text) {
        engine::Log::Error("Script '{}' cannot be read", file.string());
        return std::nullopt;
    }
    std::vector<std::string> errors;
    auto lines = Parse(*text, &errors);
    for (const auto& e : errors) engine::Log::Error("Script '{}' {}; the line is skipped", file.string(), e);
    return lines;
}

// Lives behind a unique_ptr so that its address stays put: the event watcher, the log listener and
// the frame hook all keep a pointer to it.
struct ScriptPlayer::State {
    std::vector<Line> lines;
    size_t next = 0;           // the line waiting for its anchor
    std::optional<double> due;  // game time at which line `next` runs, once its anchor was seen
    double lastRun = 0;        // game time the previous line ran
    bool armed = false;        // the anchor watch of line `next` is installed
    EventWatcher watcher;
    EventSlot* watchedSlot = nullptr;
    int logListener = 0;
    int hook = 0;
    // Set inside event and log callbacks and read by Tick, so an action never runs in the middle
    // of someone else's callback.
    bool anchorSeen = false;
    // Swipe in progress: moves queued frame by frame.
    struct Swipe {
        engine::Vector2 from, to;
        double start = 0, duration = 0;
        bool active = false;
    } swipe;

    // May be called at any time, even with nothing armed, because each handle is cleared once it
    // is given back.
    void Disarm() {
        if (watchedSlot) watchedSlot->RemoveWatcher(&watcher);
        watchedSlot = nullptr;
        if (logListener) engine::Log::RemoveListener(logListener);
        logListener = 0;
        armed = false;
    }

    // Needs next < lines.size(). At and After know their due time at once; Event and Log leave
    // `due` empty until their callback has set anchorSeen.
    void Arm() {
        const Line& l = lines[next];
        anchorSeen = false;
        armed = true;
        switch (l.anchor) {
            case AnchorKind::At: due = l.time; break;
            // With the previous line run at 2.5 and an offset of 1, this line is due at 3.5. For
            // the first line lastRun is 0, so the offset counts from time zero.
            case AnchorKind::After: due = lastRun + l.time; break;
            case AnchorKind::Event:
                watchedSlot = EventSlot::Find(l.anchorName);
                watcher = {[](void* self) { static_cast<State*>(self)->anchorSeen = true; }, this};
                if (watchedSlot) watchedSlot->AddWatcher(&watcher);
                break;
            case AnchorKind::Log: {
                std::string text = l.anchorName;
                // The listener keeps its own copy of the text and accepts it anywhere within a
                // message.
                logListener = engine::Log::AddListener([this, text](engine::LogLevel, std::string_view msg) {
                    if (msg.find(text) != std::string_view::npos) anchorSeen = true;
                });
                break;
            }
        }
    }

    double pausedTotal = 0;  // script time that passed while the app was paused

    // Script time: game time, plus the time spent paused (when game time stands still).
    double Now() const { return engine::Time::timeAsDouble() + pausedTotal; }

    void Run(const Line& l) {
        const double now = Now();
        // The time the line really ran, not the time it was due, so a late frame also shifts an
        // `after` line that follows.
        lastRun = now;
        switch (l.action) {
            case ActionKind::Press: engine::Input::QueuePress(l.point); break;
            case ActionKind::Move: engine::Input::QueueMove(l.point); break;
            case ActionKind::Release:
                engine::Input::QueueRelease(l.hasPoint ? l.point : engine::Input::mousePosition());
                break;
            case ActionKind::Swipe: {
                engine::Vector2 from = l.hasPoint ? l.point : engine::Vector2{540, 960};
                engine::Vector2 d{0, 0};
                // Y grows upwards here: `up` with length 300 from (540, 960) ends at (540, 1260).
                if (l.direction == "up") d = {0, l.length};
                else if (l.direction == "down") d = {0, -l.length};
                else if (l.direction == "left") d = {-l.length, 0};
                else d = {l.length, 0};
                swipe = {from, {from.x + d.x, from.y + d.y}, now, l.duration, true};
                // Only the press is queued now; the moves and the release come from later calls of
                // Tick.
                engine::Input::QueuePress(from);
                break;
            }
            case ActionKind::Tap: {
                engine::GameObject* go = engine::GameObject::Find(l.widget);
                auto* rt = go ? go->GetComponent<engine::ui::RectTransform>() : nullptr;
                // A missing widget gives only a warning: the line counts as done and the script
                // goes on.
                if (!rt || !engine::ui::EventSystem::Tap(rt))
                    engine::Log::Warning("Script line {}: nothing to tap at '{}'", l.number, l.widget);
                break;
            }
            case ActionKind::Pause: engine::Application::SetPaused(true); break;
            case ActionKind::Resume: engine::Application::SetPaused(false); break;
            case ActionKind::Quit: engine::Application::Quit(); break;
            case ActionKind::AdvanceClock: {
                // Hours or days pass on the wall and UTC clocks without a frame being run.
                const auto by = std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(
                    std::chrono::duration<double>(l.seconds));
                engine::WallClock::Set(engine::WallClock::UtcNow() + by);
                break;
            }
        }
        engine::Log::Info("Script line {} done", l.number);
    }

    void Tick() {
        const double now = Now();
        if (swipe.active) {
            // A start of 2.0, a duration of 0.5 and a time of 2.2 give 0.4, so the pointer is 40%
            // of the way. A duration of 0 goes straight to the end without a division by zero.
            const double t = swipe.duration > 0 ? (now - swipe.start) / swipe.duration : 1.0;
            if (t >= 1.0) {
                // The last step uses the exact end point, because frame times rarely hit t = 1 and
                // the pointer would otherwise stop short.
                engine::Input::QueueMove(swipe.to);
                engine::Input::QueueRelease(swipe.to);
                swipe.active = false;
            } else {
                const float f = static_cast<float>(t);
                engine::Input::QueueMove({swipe.from.x + (swipe.to.x - swipe.from.x) * f,
                                          swipe.from.y + (swipe.to.y - swipe.from.y) * f});
            }
        }
        // A loop, so that several lines due at the same time run within one frame.
        while (next < lines.size()) {
            if (!armed) Arm();
            // The offset counts from the tick that notices the anchor: seen at 4.0 with +0.5, the
            // line is due at 4.5.
            if (!due && anchorSeen) due = now + lines[next].time;
            // The small margin keeps rounding in summed frame times from delaying a line by a
            // frame. The line stays armed for the next tick.
            if (!due || now + 1e-9 < *due) return;
            if (swipe.active) return;  // a swipe finishes before the next action starts
            // Disarming comes before Run because Run writes to the log and may fire events, which
            // must not reach the watch of a line already being played. `next` moves on only
            // afterwards, since Run still uses that line.
            Disarm();
            due.reset();
            Run(lines[next]);
            ++next;
        }
    }
};

ScriptPlayer::ScriptPlayer(std::vector<Line> lines) : _s(std::make_unique<State>()) { _s->lines = std::move(lines); }

ScriptPlayer::~ScriptPlayer() {
    // The callbacks point into State, so they have to go before it is destroyed.
    _s->Disarm();
    if (_s->hook && engine::Engine::IsInitialized()) engine::Engine::RemoveHook(_s->hook);
}

void ScriptPlayer::Start() {
    State* s = _s.get();
    s->hook = engine::Engine::AddHook(engine::FramePhase::PostFrame, [s] { s->Tick(); });
    // Runs lines due at time 0 at once and arms the first anchor, so that it can catch what
    // happens during the coming frame.
    s->Tick();
}

void ScriptPlayer::TickWhilePaused(double seconds) {
    // Added before the tick so that Now() moves on. The sum is kept after a resume: at game time
    // 10 with 3 seconds paused, script time is 13.
    _s->pausedTotal += seconds;
    _s->Tick();
}

size_t ScriptPlayer::total() const { return _s->lines.size(); }

bool ScriptPlayer::ReportUnrun() const {
    if (finished()) return true;
    const size_t left = _s->lines.size() - _s->next;
    engine::Log::Warning("Script: {} of {} line(s) not run when the run ended (waiting at line {})", left,
                         _s->lines.size(), _s->lines[_s->next].number);
    return false;
}

// A swipe on the last line keeps the script unfinished until its release is queued.
bool ScriptPlayer::finished() const { return _s->next >= _s->lines.size() && !_s->swipe.active; }
size_t ScriptPlayer::executed() const { return _s->next; }

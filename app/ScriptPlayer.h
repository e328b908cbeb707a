#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

// Plays a scripted-input file: one action a line, each at a game time or anchored on an event-bus
// event or a log line plus an offset. The format is described in README.md ("Scripted input").
class ScriptPlayer {
public:
    enum class AnchorKind { At, After, Event, Log };
    enum class ActionKind { Press, Move, Release, Swipe, Tap, Pause, Resume, Quit, AdvanceClock };

    struct Line {
        int number = 0;  // in the file, for messages
        AnchorKind anchor = AnchorKind::At;
        double time = 0;       // At: game time; otherwise the offset after the anchor
        std::string anchorName;  // event name or log text
        ActionKind action = ActionKind::Tap;
        engine::Vector2 point;   // press, move, release; swipe start
        bool hasPoint = false;
        std::string direction;   // swipe: up, down, left, right
        float length = 0;        // swipe, pixels
        double duration = 0;     // swipe, seconds
        std::string widget;      // tap
        double seconds = 0;      // advance-clock
    };

    // Parses the text; every bad line is described in `errors` (and left out).
    static std::vector<Line> Parse(const std::string& text, std::vector<std::string>* errors);
    static std::optional<std::vector<Line>> LoadFile(const std::filesystem::path& file);

    explicit ScriptPlayer(std::vector<Line> lines);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Hooks into the frame loop of the running engine.
    void Start();
    bool finished() const;
    size_t executed() const;
    size_t total() const;

    // While the app is paused no frames run; the run's loop calls this instead, so that the lines
    // after a `pause` (a `resume`, say) still come due. `seconds` of script time pass.
    void TickWhilePaused(double seconds);

    // One log line when lines were left unrun at the end of the run; true when all ran.
    bool ReportUnrun() const;

private:
    struct State;
    std::unique_ptr<State> _s;
};

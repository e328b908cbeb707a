#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How the automatic player plays: which windows it lets expire, which area and tattoo it picks,
// how it takes the money, whether it buys packs.
struct AutoplayOptions {
    int levels = 1;
    int miss = 0;                       // swipe windows of each level left to expire
    std::vector<int> missWindows;       // 1-based windows to miss (default: the first `miss`)
    std::optional<int> area;            // 1-based body area; default: a different one each level
    std::optional<int> pickPack;        // 1-based pack and tattoo; default: the first that fits
    std::optional<int> pickTattoo;
    bool moneyX3 = false;               // take the money through the rewarded ad
    bool buy = false;                   // spend money on the next locked pack when it can
    double stageTimeout = 240;          // game seconds a stage may take before the run fails
};

// One finished level as the summary table shows it.
struct AutoplayLevel {
    int level = 0;
    int area = 0;
    int pack = 0, tattoo = 0;
    int mistakes = 0;
    int grade = -1;
    int stars = 0;
    int likes = 0;
    int money = 0;
    double gameTime = 0;
};

// Plays levels through the real input path: finger presses, moves, swipes and taps on the real
// widgets, at a person's pace, reacting to what the game shows (its bus events and widgets).
class Autoplayer {
public:
    explicit Autoplayer(AutoplayOptions options);
    ~Autoplayer();
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    // Hooks into the running engine's frame loop and the bus.
    void Start();

    bool done() const;
    bool failed() const;
    const std::string& failure() const;
    const std::vector<AutoplayLevel>& levels() const;

    // The summary table, and the same as JSON lines appended to `jsonl`.
    void WriteSummary(std::FILE* out) const;
    bool WriteJsonLines(const std::filesystem::path& jsonl) const;

    // Checks option values; an empty answer means they are usable.
    static std::string Validate(const AutoplayOptions& o);

private:
    struct State;
    std::unique_ptr<State> _s;
};

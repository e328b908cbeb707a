#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/WallClock.h"

namespace engine {

// The outbox of one analytics service: every report becomes one JSON line appended to
// "<data>/analytics/<service>.jsonl" (or another folder of the data folder: the platform services'
// call logs go to "<data>/platform/") and flushed at once, keys in the order they were given. The
// file reopens when the engine restarts (the data folder may differ). A write failure logs one
// line per service and run and never stops the game; later reports keep trying.
class AnalyticsJournal {
public:
    explicit AnalyticsJournal(std::string service, std::string folder = "analytics");
    ~AnalyticsJournal();
    AnalyticsJournal(const AnalyticsJournal&) = delete;
    AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

    // Writes {"ts": <UTC now>, "type": type, ...fields}. False when the line could not be written.
    bool Append(const std::string& type, const nlohmann::ordered_json& fields);
    std::filesystem::path path() const;
    const std::string& service() const { return _service; }
    uint64_t linesWritten() const;  // since the engine started

    // "YYYY-MM-DDTHH:MM:SS[.mmm]Z".
    static std::string FormatUtc(WallClock::TimePoint t, bool millis = true);
    // Closes the file (it reopens at the next report).
    void Close();

private:
    bool Open();
    std::string _service;
    std::string _folder;
    std::FILE* _file = nullptr;
    uint64_t _generation = 0;
    bool _reported = false;
    uint64_t _lines = 0;
};

}  // namespace engine

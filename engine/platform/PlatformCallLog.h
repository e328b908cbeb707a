#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// What the game asked of each platform service — ads, share, gallery, browser, store review,
// haptics, local notifications, screen capture — one JSON line per call in
// "<data>/platform/<service>.jsonl", flushed line by line, so a test or a tester can read what a
// device would have been asked to do.
class PlatformCallLog {
public:
    // Appends {"ts": <UTC now>, "type": "call", "call": call, ...fields}.
    static void Record(const std::string& service, const std::string& call, const nlohmann::ordered_json& fields = {});
};

}  // namespace engine

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::Log;
using engine::LogLevel;

// Listeners change the list while a line is being handed out: removal of itself and of a later
// one, an addition, and a line logged from inside a listener (no deadlock, no lost line).
TEST(LogListeners, ChangesDuringALineAreSafeAndTakeEffectInOrder) {
    Log::SetStderr(false);
    std::vector<std::string> seen;
    int first = 0, second = 0, added = 0;
    first = Log::AddListener([&](LogLevel, std::string_view m) {
        seen.push_back("first:" + std::string(m));
        if (m == "one") {
            Log::RemoveListener(first);
            Log::RemoveListener(second);  // has not run yet for this line: skipped
            added = Log::AddListener([&](LogLevel, std::string_view m2) { seen.push_back("added:" + std::string(m2)); });
            Log::Info("nested");
        }
    });
    second = Log::AddListener([&](LogLevel, std::string_view m) { seen.push_back("second:" + std::string(m)); });

    Log::Info("one");
    Log::Info("two");
    Log::RemoveListener(added);
    Log::Info("three");

    // "nested" is written while "one" is handed out: the first listener is already gone then,
    // the added one hears it.
    EXPECT_EQ(seen, (std::vector<std::string>{"first:one", "added:nested", "added:two"}));
    Log::SetStderr(true);
}

}  // namespace

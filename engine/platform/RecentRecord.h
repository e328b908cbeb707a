#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// What a stand-in service did (pulses played, processes launched, pages opened), kept for tests
// and tools: only the most recent entries, so a long game's memory stays flat.
inline constexpr std::size_t kRecentRecordLimit = 256;

template <class T, class U>
void KeepRecent(std::vector<T>& list, U&& entry) {
    if (list.size() >= kRecentRecordLimit) list.erase(list.begin());
    list.push_back(std::forward<U>(entry));
}

}  // namespace engine

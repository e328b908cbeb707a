/*
 * Vets a web address and passes it to xdg-open. OpenURL asks IsAllowed first; a refusal is logged
 * and recorded with a masked copy, while an accepted address enters the history and the call log
 * before the opener is launched. The history is one service state shared by OpenURL, Opened and
 * ClearHistory.
 */
#include "engine/platform/PlatformCallLog.h"
#include "engine/platform/Browser.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/ProcessLauncher.h"
#include "engine/platform/RecentRecord.h"

namespace engine {

namespace {

struct BrowserState {
    std::vector<std::string> list;
};

std::vector<std::string>& OpenedList() { return PlatformLoop::ServiceState<BrowserState>().list; }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Characters of RFC 3986 (unreserved, reserved and the percent sign).
bool AddressChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
    return allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool Browser::IsAllowed(std::string_view url) {
    size_t rest;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (url.size() > 8192) return false;
    for (unsigned char c : url)
        if (!AddressChar(c)) return false;
    // A host must follow the scheme.
    std::string_view host = url.substr(rest);
    size_t end = host.find_first_of("/?#");
    host = host.substr(0, end);
    if (auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    return !host.empty() && host[0] != ':';
}

bool Browser::OpenURL(std::string_view url) {
    if (!IsAllowed(url)) {
        std::string shown;
        // Capped at 200 bytes with unprintable ones as '?', so a refused address cannot split or
        // flood the log line.
        for (unsigned char c : url.substr(0, 200)) shown += std::isprint(c) ? static_cast<char>(c) : '?';
        Log::Warning("Refused to open \"{}\": only plain http and https addresses are opened", shown);
        PlatformCallLog::Record("browser", "open", {{"url", shown}, {"result", "refused"}});
        return false;
    }
    KeepRecent(OpenedList(), std::string(url));
    PlatformCallLog::Record("browser", "open", {{"url", std::string(url)}, {"result", "opened"}});
    ProcessLauncher::Start({"xdg-open", std::string(url)});
    return true;
}

const std::vector<std::string>& Browser::Opened() { return OpenedList(); }
void Browser::ClearHistory() { OpenedList().clear(); }

}  // namespace engine

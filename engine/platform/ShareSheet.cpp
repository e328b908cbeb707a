/*
 * Checks a request built up by chained setters, records it, and hands its first file to the
 * desktop's opener. A refused request leaves a warning but no entry in the history or the call
 * log. Accepted ones are kept in service state held by PlatformLoop, so the static history methods
 * see the shares of every sheet, not just one.
 */
#include "engine/platform/PlatformCallLog.h"
#include "engine/platform/ShareSheet.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/ProcessLauncher.h"
#include "engine/platform/RecentRecord.h"

namespace engine {

namespace {

struct ShareState {
    std::vector<ShareSheet::Request> list;
};

std::vector<ShareSheet::Request>& HistoryList() { return PlatformLoop::ServiceState<ShareState>().list; }

}  // namespace

ShareSheet& ShareSheet::AddFile(std::filesystem::path path) {
    _request.files.push_back(std::move(path));
    return *this;
}
ShareSheet& ShareSheet::SetSubject(std::string subject) {
    _request.subject = std::move(subject);
    return *this;
}
ShareSheet& ShareSheet::SetText(std::string text) {
    _request.text = std::move(text);
    return *this;
}

bool ShareSheet::Share() {
    std::error_code ec;
    for (const auto& f : _request.files) {
        // The error-code overload answers false instead of throwing when a path cannot be queried;
        // a directory fails here too. One bad file refuses the whole request.
        if (!std::filesystem::is_regular_file(f, ec)) {
            Log::Warning("Share: nothing shared, {} does not exist", f.string());
            return false;
        }
    }
    if (_request.files.empty() && _request.text.empty()) {
        Log::Warning("Share: nothing shared, no file and no text");
        return false;
    }
    // Passed as an lvalue, so the history gets a copy and the sheet keeps its request.
    KeepRecent(HistoryList(), _request);
    {
        nlohmann::ordered_json files = nlohmann::ordered_json::array();
        for (const auto& f : _request.files) files.push_back(f.filename().string());
        PlatformCallLog::Record("share", "share", {{"files", files}, {"subject", _request.subject}, {"text", _request.text}});
    }
    // The desktop has no share sheet: the opener shows the file, where the user can pass it on.
    if (!_request.files.empty())
        ProcessLauncher::Start({"xdg-open", std::filesystem::absolute(_request.files.front(), ec).string()});
    // The opener's result is ignored: true means the request was accepted, even if no program
    // started.
    return true;
}

const std::vector<ShareSheet::Request>& ShareSheet::History() { return HistoryList(); }
void ShareSheet::ClearHistory() { HistoryList().clear(); }

}  // namespace engine

#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The system share sheet. Build a request (files, subject, text) and Share() it: on the
// desktop the first file is handed to the desktop's opener (`xdg-open`, argument vector only);
// headless runs record it. Every accepted share is recorded for tests.
class ShareSheet {
public:
    struct Request {
        std::vector<std::filesystem::path> files;
        std::string subject;
        std::string text;
    };

    ShareSheet& AddFile(std::filesystem::path path);
    ShareSheet& SetSubject(std::string subject);
    ShareSheet& SetText(std::string text);
    // False (with one log line) when an attached file does not exist or nothing is attached and
    // there is no text; nothing is shared then.
    bool Share();
    const Request& request() const { return _request; }

    static const std::vector<Request>& History();
    static void ClearHistory();

private:
    Request _request;
};

}  // namespace engine

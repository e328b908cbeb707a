#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens web addresses in the system's browser. Only http and https addresses with a host are
// opened, and only when every character is one an address may carry (no blanks, quotes,
// backslashes, angle brackets, braces, pipes, carets, back-quotes or control characters); the
// address goes to the opener as one argument, never through a shell. Anything else is refused
// with one log line.
class Browser {
public:
    // True when the address was accepted (opened, or recorded in headless runs).
    static bool OpenURL(std::string_view url);
    static bool IsAllowed(std::string_view url);
    // Accepted addresses, in order.
    static const std::vector<std::string>& Opened();
    static void ClearHistory();
};

}  // namespace engine

#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/OwnedCallback.h"

namespace engine {

// How the connectivity check answers.
enum class ConnectivityMode {
    Auto,     // headless: Online without touching the network; desktop: Real
    Real,     // a TCP connection to the address's host and port, within the timeout
    Online,   // always true
    Offline,  // always false
};

// "Is there a network?" A check opens a TCP connection to the host of an http or https address
// (a setting) on a worker thread and answers on the main thread, from the frame hook: true when
// the connection was made within the timeout. With no network interface up the answer is false
// at once. Forced modes answer on the next frame without any traffic.
class Connectivity {
public:
    static void Check(OwnedCallback<bool> answer);

    static void SetAddress(std::string address);  // default "http://example.com/"
    static const std::string& address();
    static void SetTimeout(double seconds);  // default 3
    static double timeout();
    static void SetMode(ConnectivityMode mode);  // default Auto
    static ConnectivityMode mode();
    static void Force(bool online) { SetMode(online ? ConnectivityMode::Online : ConnectivityMode::Offline); }

    // Tests: a stand-in for the connection attempt, given the host, the port and the timeout in
    // milliseconds; its answer arrives on the next frame. Empty restores the network.
    using Connector = std::function<bool(const std::string& host, const std::string& port, int timeoutMs)>;
    static void SetConnector(Connector connector);

    // The answer of the last finished check.
    static std::optional<bool> lastResult();
    static int pendingChecks();
};

}  // namespace engine

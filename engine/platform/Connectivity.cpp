/*
 * Answers whether a host can be reached, without blocking the main thread on the real network.
 * Check either posts a ready answer or starts a detached Probe and queues a Pending entry; Tick,
 * registered as a ticker, later polls the entry's Job and answers. Both routes end in Finish,
 * which stores the last result. The atomic in Job is all that worker and main thread share, so the
 * rest of the state needs no lock.
 */
#include "engine/platform/Connectivity.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PlatformLoop.h"

namespace engine {

namespace {

// Owned jointly by the worker and the pending entry, so a worker that outlives its deadline still
// has a valid place to write.
struct Job {
    std::atomic<int> result{-1};  // -1 running, 0 failed, 1 connected
};

struct Pending {
    std::shared_ptr<Job> job;
    std::chrono::steady_clock::time_point deadline;
    OwnedCallback<bool> answer;
};

struct ConnectivityState {
    std::string address = "http://example.com/";
    double timeout = 3.0;
    ConnectivityMode mode = ConnectivityMode::Auto;
    std::optional<bool> last;
    std::vector<Pending> pending;
    // Counts posted answers that have not run yet: forced modes, but also a bad address, a
    // connector's answer, no network, or a thread that would not start.
    int forcedPending = 0;
    Connectivity::Connector connector;  // tests: stands in for the network
};

void Tick();

ConnectivityState& S() { return PlatformLoop::ServiceState<ConnectivityState>([] { PlatformLoop::AddTicker(Tick); }); }

// The result is stored before the callback runs, so a callback that reads lastResult() sees its
// own answer.
void Finish(const OwnedCallback<bool>& answer, bool online) {
    S().last = online;
    answer(online);
}

void Tick() {
    auto& s = S();
    if (s.pending.empty()) return;
    auto now = std::chrono::steady_clock::now();
    // The queue is moved out first because an answer may call Check, which appends to s.pending
    // and would invalidate a loop running over it.
    auto list = std::move(s.pending);
    s.pending.clear();
    std::vector<Pending> keep;
    for (auto& p : list) {
        // The result is looked at before the deadline, so a probe that finished late but before
        // this tick still counts.
        int r = p.job->result.load();
        if (r >= 0) Finish(p.answer, r == 1);
        else if (now >= p.deadline) Finish(p.answer, false);  // the worker's late answer is ignored
        else keep.push_back(std::move(p));
    }
    for (auto& p : s.pending) keep.push_back(std::move(p));  // checks started by an answer
    s.pending = std::move(keep);
}

struct HostPort {
    std::string host;
    std::string port;
};

std::optional<HostPort> Parse(const std::string& url) {
    if (!Browser::IsAllowed(url)) return std::nullopt;
    // IsAllowed has already matched the scheme, so the fifth character alone tells https from
    // http.
    bool https = url.size() > 5 && (url[4] == 's' || url[4] == 'S');
    std::string rest = url.substr(https ? 8 : 7);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    HostPort hp{rest, https ? "443" : "80"};
    // Handled before the plain colon search, since an IPv6 address contains colons itself:
    // "[::1]:81" gives "::1" and "81", while "[::1]" keeps the default port.
    if (!rest.empty() && rest[0] == '[') {  // [v6]:port
        auto close = rest.find(']');
        if (close == std::string::npos) return std::nullopt;
        hp.host = rest.substr(1, close - 1);
        if (close + 1 < rest.size() && rest[close + 1] == ':') hp.port = rest.substr(close + 2);
    } else if (auto colon = rest.rfind(':'); colon != std::string::npos) {
        hp.host = rest.substr(0, colon);
        hp.port = rest.substr(colon + 1);
    }
    if (hp.host.empty() || hp.port.empty()) return std::nullopt;
    return hp;
}

bool IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// Any interface up and running besides loopback.
bool NetworkUp() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return true;  // cannot tell: let the connection decide
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
        // An interface must be both enabled and running, and must carry an IPv4 or IPv6 address,
        // to count; the loop stops at the first that does.
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
        int fam = i->ifa_addr->sa_family;
        up = fam == AF_INET || fam == AF_INET6;
    }
    ::freeifaddrs(list);
    return up;
}

bool ConnectOnce(const addrinfo* ai, int timeoutMs) {
    // Non-blocking, so that connect returns at once and the poll below can bound the wait.
    int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) return false;
    bool ok = false;
    int rc = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
    if (rc == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, timeoutMs) == 1) {
            // A socket also becomes ready when the connection fails, so SO_ERROR decides: 0 means
            // connected.
            int err = 0;
            socklen_t len = sizeof err;
            ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
    }
    ::close(fd);
    return ok;
}

// Runs on the worker thread and touches only its own arguments. Addresses are tried in turn, each
// with the full timeout, so three silent ones at 3000 ms take about 9 seconds; the deadline in
// Tick answers long before that.
void Probe(std::shared_ptr<Job> job, HostPort hp, int timeoutMs) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    bool ok = false;
    if (::getaddrinfo(hp.host.c_str(), hp.port.c_str(), &hints, &res) == 0) {
        for (addrinfo* ai = res; ai && !ok; ai = ai->ai_next) ok = ConnectOnce(ai, timeoutMs);
        ::freeaddrinfo(res);
    }
    job->result.store(ok ? 1 : 0);
}

}  // namespace

void Connectivity::Check(OwnedCallback<bool> answer) {
    auto& s = S();
    ConnectivityMode mode = s.mode;
    if (mode == ConnectivityMode::Auto) mode = Application::isHeadless() ? ConnectivityMode::Online : ConnectivityMode::Real;
    // Delivers through the loop even when the result is known, so the callback never runs inside
    // Check. The posted lambda holds a copy of answer and fetches the state anew.
    auto answerLater = [&](bool online) {
        ++s.forcedPending;
        PlatformLoop::Post(0, [answer, online] {
            --S().forcedPending;
            Finish(answer, online);
        });
    };
    if (mode != ConnectivityMode::Real) {
        answerLater(mode == ConnectivityMode::Online);
        return;
    }
    auto hp = Parse(s.address);
    if (!hp) {
        Log::Warning("Connectivity: \"{}\" is not an http or https address; the check fails", s.address.substr(0, 200));
        answerLater(false);
        return;
    }
    if (s.connector) {
        // Called right here on the caller's thread; only its answer is deferred.
        const bool online = s.connector(hp->host, hp->port, static_cast<int>(std::clamp(s.timeout, 0.05, 60.0) * 1000));
        answerLater(online);
        return;
    }
    // Loopback hosts skip the interface test because they are reachable with no network up.
    if (!IsLoopbackHost(hp->host) && !NetworkUp()) {
        answerLater(false);
        return;
    }
    PlatformLoop::Ensure();
    auto job = std::make_shared<Job>();
    // Limits the wait to 50 ms at least and 60 seconds at most. The default of 3.0 gives 3000 ms,
    // and with the slack below a deadline of 3250 ms.
    int ms = static_cast<int>(std::clamp(s.timeout, 0.05, 60.0) * 1000);
    try {
        std::thread(Probe, job, *hp, ms).detach();
    } catch (const std::exception& e) {
        // Without a thread nothing would ever fill the job, so the failure is answered directly
        // and no entry is queued.
        Log::Warning("Connectivity: cannot start the check ({})", e.what());
        answerLater(false);
        return;
    }
    // A slow name lookup cannot hold the answer past the timeout (plus a little slack).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms + 250);
    s.pending.push_back({job, deadline, answer});
}

void Connectivity::SetConnector(Connector connector) { S().connector = std::move(connector); }

void Connectivity::SetAddress(std::string address) { S().address = std::move(address); }
const std::string& Connectivity::address() { return S().address; }
// Zero, negative and NaN values restore the default; the range limit is applied in Check, so
// timeout() can return a larger figure than the one used.
void Connectivity::SetTimeout(double seconds) { S().timeout = seconds > 0 ? seconds : 3.0; }
double Connectivity::timeout() { return S().timeout; }
void Connectivity::SetMode(ConnectivityMode mode) { S().mode = mode; }
ConnectivityMode Connectivity::mode() { return S().mode; }
std::optional<bool> Connectivity::lastResult() { return S().last; }
int Connectivity::pendingChecks() { return static_cast<int>(S().pending.size()) + S().forcedPending; }

}  // namespace engine

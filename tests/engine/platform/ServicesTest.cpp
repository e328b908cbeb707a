/*
 * Checks the small platform services: signals, the browser, gallery, share sheet, haptics, store
 * review, connectivity and the process launcher beneath several of them. Under the headless
 * harness a service records what it would have done, and the tests read those histories instead of
 * watching real programs or devices. Requests that take a callback answer on a later frame, so a
 * test asks, checks that nothing has come yet, steps and checks again. One launcher test starts
 * the engine itself in desktop mode, and the last test checks that the histories stay bounded.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Connectivity.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/ProcessLauncher.h"
#include "engine/platform/RecentRecord.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/Signal.h"
#include "engine/platform/StoreReview.h"
#include "engine/testing/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(Signal, OwnersThatDiedAndDroppedTokensAreNotCalled) {
    engine::testing::Harness h;
    Signal<int> signal;
    std::vector<std::string> calls;
    auto* owner = GameObject::Create("owner");
    // Two ways to bound a connection: this one ends with its owner object, and the next two end
    // when their token is reset.
    signal.Connect(owner, [&](int v) { calls.push_back("owner " + std::to_string(v)); });
    Subscription token = signal.Connect([&](int v) { calls.push_back("token " + std::to_string(v)); });
    Subscription dropped = signal.Connect([&](int) { calls.push_back("dropped"); });
    dropped.reset();
    // A listener that disconnects another during the emit: the other still runs this time.
    Subscription self;
    self = signal.Connect([&](int) { token.reset(); });
    signal.Emit(1);
    Object::DestroyImmediate(owner);
    // By now the owner is destroyed and token was reset during the first emit, so only the last
    // listener runs. It adds nothing to calls and resets an already empty token, which does no
    // harm.
    signal.Emit(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"owner 1", "token 1"}));
    // Only self remains: dead owners and dropped tokens are removed from the count, not just
    // skipped.
    EXPECT_EQ(signal.size(), 1u);
}

TEST(Browser, OnlyPlainHttpAndHttpsAddressesOpen) {
    engine::testing::Harness h;
    struct Case {
        const char* url;
        bool opens;
    };
    // The accepted addresses show that the scheme may be in capitals and that a port, user part,
    // query and fragment are fine, as are & ; and parentheses. The refused ones have another
    // scheme, no scheme, no host, or a space, line break, quote, backquote or pipe in them.
    const Case cases[] = {
        {"https://example.com/terms", true},
        {"HTTP://EXAMPLE.COM", true},
        {"https://example.com/page?a=1&b=2;c=(3)", true},
        {"http://user@example.com:8080/x#top", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.com", false},
        {"https://", false},
        {"https://exa mple.com", false},
        {"https://example.com/`id`", false},
        {"https://example.com/\"$(reboot)\"", false},
        {"https://example.com/a|b", false},
        {"https://example.com/\nsecond line", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        h.ClearLogs();
        // Both the logs and the launch history are emptied for each address, so the counts below
        // belong to this address alone.
        ProcessLauncher::ClearHistory();
        EXPECT_EQ(Browser::OpenURL(c.url), c.opens);
        if (c.opens) {
            ASSERT_EQ(ProcessLauncher::History().size(), 1u);
            // The address travels as a single argument to xdg-open, exactly as it was given and
            // with its capitals kept.
            EXPECT_EQ(ProcessLauncher::History()[0].argv, (std::vector<std::string>{"xdg-open", c.url}));
            // OpenURL answers true although no program was started, so its result means the
            // address was accepted, not that a browser is showing it.
            EXPECT_FALSE(ProcessLauncher::History()[0].started) << "headless runs only record";
        } else {
            EXPECT_TRUE(ProcessLauncher::History().empty());
            EXPECT_EQ(h.LogCount("Refused to open"), 1u);
        }
    }
    // The four accepted addresses. Clearing the launcher's history in the loop does not touch the
    // browser's own record.
    EXPECT_EQ(Browser::Opened().size(), 4u);
}

TEST(Gallery, CopiesIntoTheAlbumOnlyWithPermissionAndPlainNames) {
    engine::testing::Harness h;
    fs::path photo = h.dataDir() / "Tattoo_12.png";
    Files::WriteAtomic(photo, "png bytes");
    EXPECT_EQ(Gallery::PicturesFolder(), h.dataDir() / "Pictures") << "headless runs keep out of the user's folders";

    // Saving without permission reports the current permission back and does not ask for it.
    // ShouldAsk is treated here just like Denied.
    for (auto p : {GalleryPermission::Denied, GalleryPermission::ShouldAsk}) {
        Gallery::SetPermission(p);
        auto r = Gallery::SaveImageToGallery(photo, "MyAppName", "My_12Tattoo.png");
        EXPECT_EQ(r.permission, p);
        EXPECT_FALSE(r.saved);
    }
    // The permission check comes before any folder is made, so a refused save leaves no trace on
    // disk.
    EXPECT_FALSE(fs::exists(Gallery::PicturesFolder()));

    Gallery::SetPermission(GalleryPermission::Granted);
    auto r = Gallery::SaveImageToGallery(photo, "MyAppName", "My_12Tattoo.png");
    EXPECT_EQ(r.permission, GalleryPermission::Granted);
    ASSERT_TRUE(r.saved);
    // The album becomes a folder under the pictures folder, and the given name replaces that of
    // the source file.
    EXPECT_EQ(r.destination, Gallery::PicturesFolder() / "MyAppName" / "My_12Tattoo.png");
    EXPECT_EQ(Files::Read(r.destination), "png bytes");

    // Pairs of album and file name. Each part must be one plain path component: separators of
    // either kind, "..", an absolute path and an empty name are refused, since joining them could
    // lead outside the album.
    const std::pair<const char*, const char*> bad[] = {
        {"MyAppName", "../escape.png"}, {"MyAppName", "sub/dir.png"}, {"MyAppName", ".."}, {"MyAppName", ""},
        {"../outside", "x.png"},        {"/abs", "x.png"},             {"MyAppName", "a\\b.png"},
    };
    for (auto [album, name] : bad) {
        SCOPED_TRACE(std::string(album) + " / " + name);
        h.ClearLogs();
        EXPECT_FALSE(Gallery::SaveImageToGallery(photo, album, name).saved);
        EXPECT_EQ(h.LogCount("refused to save"), 1u);
    }
    h.ClearLogs();
    // Permission and names are fine here, so only the missing source file can make this fail.
    EXPECT_FALSE(Gallery::SaveImageToGallery(h.dataDir() / "Tattoo_99.png", "MyAppName", "My_99Tattoo.png").saved);
    EXPECT_EQ(h.LogCount("does not exist"), 1u);
    // Of all the attempts above only the granted one is recorded. Failures never enter the list.
    EXPECT_EQ(Gallery::Saved().size(), 1u);
}

TEST(Gallery, APermissionRequestIsAnsweredOnALaterFrame) {
    engine::testing::Harness h;
    Gallery::SetPermission(GalleryPermission::ShouldAsk);
    // Sets what the simulated user will answer, separately from the current permission, which
    // stays ShouldAsk until the request is answered.
    Gallery::SetPermissionAnswer(GalleryPermission::Denied);
    // Empty until the callback runs, so no answer yet cannot be mistaken for any permission value.
    std::optional<GalleryPermission> got;
    Gallery::RequestPermission([&](GalleryPermission p) { got = p; });
    EXPECT_FALSE(got);
    h.Step();
    EXPECT_EQ(got, GalleryPermission::Denied);
    // The answer is also stored as the current permission, so later saves see it.
    EXPECT_EQ(Gallery::permission(), GalleryPermission::Denied);
}

TEST(ShareSheet, SharesExistingFilesWithSubjectAndText) {
    engine::testing::Harness h;
    fs::path photo = h.dataDir() / "Tattoo_3.png";
    Files::WriteAtomic(photo, "png");
    EXPECT_TRUE(ShareSheet().AddFile(photo).SetSubject("My Tattoo").SetText("Awesome Tattoo!").Share());
    ASSERT_EQ(ShareSheet::History().size(), 1u);
    const auto& req = ShareSheet::History()[0];
    EXPECT_EQ(req.files, (std::vector<fs::path>{photo}));
    EXPECT_EQ(req.subject, "My Tattoo");
    EXPECT_EQ(req.text, "Awesome Tattoo!");
    // Only the file path reaches xdg-open. The subject and text are kept in the request record but
    // are not part of the command.
    EXPECT_EQ(ProcessLauncher::History().back().argv, (std::vector<std::string>{"xdg-open", photo.string()}));

    h.ClearLogs();
    EXPECT_FALSE(ShareSheet().AddFile(h.dataDir() / "Tattoo_4.png").SetText("x").Share());
    EXPECT_EQ(h.LogCount("does not exist"), 1u);
    // A missing file fails the whole share, text included, and adds no record to the one from
    // before.
    EXPECT_EQ(ShareSheet::History().size(), 1u);
}

TEST(Haptics, PresetsPulsesAndContinuousHapticsAreRecordedWhileEnabled) {
    engine::testing::Harness h;
    using Kind = Haptics::Event::Kind;
    Haptics::PlayPreset(HapticPattern::Success);
    Haptics::PlayEmphasis(0.5f, 0.5f);
    // Both values lie outside the range on purpose: 3.0 is clamped down to 1.0 and -1.0 up to 0.0,
    // and the pulse is still recorded.
    Haptics::PlayEmphasis(3.0f, -1.0f);
    ASSERT_EQ(Haptics::History().size(), 3u);
    EXPECT_EQ(Haptics::History()[0].kind, Kind::Preset);
    EXPECT_EQ(Haptics::History()[0].pattern, HapticPattern::Success);
    EXPECT_FLOAT_EQ(Haptics::History()[1].amplitude, 0.5f);
    EXPECT_FLOAT_EQ(Haptics::History()[2].amplitude, 1.0f) << "amplitude and frequency stay in 0..1";
    EXPECT_FLOAT_EQ(Haptics::History()[2].frequency, 0.0f);

    Haptics::PlayContinuous(0.4f, 0.6f, 1.0f);
    Haptics::UpdateContinuous(0.8f, 0.2f);
    EXPECT_TRUE(Haptics::IsContinuousPlaying());
    // Slightly longer than the one second asked for, so the end does not hinge on the exact frame
    // that reaches 1.0.
    h.RunSeconds(1.05);
    EXPECT_FALSE(Haptics::IsContinuousPlaying()) << "a timed haptic ends by itself";
    Haptics::UpdateContinuous(0.1f, 0.1f);  // nothing runs: ignored
    EXPECT_EQ(Haptics::History().back().kind, Kind::ContinuousUpdate);
    // The last update on record is still the one from the running haptic, with 0.8. Had the late
    // update been accepted, this would be 0.1.
    EXPECT_FLOAT_EQ(Haptics::History().back().amplitude, 0.8f);

    // A duration of 0 means no time limit, so it must still be playing after ten seconds.
    Haptics::PlayContinuous(0.5f, 0.5f, 0);  // until stopped
    h.RunSeconds(10);
    EXPECT_TRUE(Haptics::IsContinuousPlaying());
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::IsContinuousPlaying()) << "switching off stops it";
    // Counted after switching off, so that anything recorded by the stop itself is not taken for a
    // new haptic.
    size_t n = Haptics::History().size();
    Haptics::PlayPreset(HapticPattern::Selection);
    Haptics::PlayContinuous(1, 1, 1);
    EXPECT_EQ(Haptics::History().size(), n);
    EXPECT_FALSE(Haptics::HasDevice()) << "headless runs never open a device";
}

TEST(StoreReview, ARequestedFlowLaunchesOnceAndErrorsCarryTheirCode) {
    engine::testing::Harness h;
    StoreReview::Settings settings;
    settings.storePageUrl = "https://store.example/details?id=com.example.game";
    StoreReview::Configure(settings);
    std::vector<std::string> answers;
    // Lives outside the callback because the ticket from the request has to be handed to the
    // launch later.
    StoreReview::ReviewInfo info;
    StoreReview::RequestReviewFlow([&](ReviewErrorCode code, StoreReview::ReviewInfo i) {
        answers.push_back(std::string("request ") + StoreReview::ToString(code));
        info = i;
    });
    EXPECT_TRUE(answers.empty());
    h.Step();
    ASSERT_EQ(answers, (std::vector<std::string>{"request NoError"}));
    // Asks for a launch with the stored ticket and steps once so the answer is in before the next
    // line runs.
    auto launch = [&] {
        StoreReview::LaunchReviewFlow(info, [&](ReviewErrorCode c) { answers.push_back(std::string("launch ") + StoreReview::ToString(c)); });
        h.Step();
    };
    launch();
    launch();  // a used ticket
    EXPECT_EQ(answers, (std::vector<std::string>{"request NoError", "launch NoError", "launch InvalidRequest"}));
    // Both launches were answered, but only the first opened the store page: a ticket is good for
    // one launch.
    EXPECT_EQ(Browser::Opened(), (std::vector<std::string>{settings.storePageUrl}));

    settings.requestError = ReviewErrorCode::ServiceUnavailable;
    StoreReview::Configure(settings);
    answers.clear();
    StoreReview::RequestReviewFlow([&](ReviewErrorCode code, StoreReview::ReviewInfo i) {
        // Records the number behind the code, here 3 for ServiceUnavailable, so a change in the
        // enum's values is noticed.
        answers.push_back(std::to_string(static_cast<int>(code)));
        // A failed request hands out ticket 0, so there is nothing to launch with.
        EXPECT_EQ(i.ticket, 0u);
    });
    h.Step();
    EXPECT_EQ(answers, (std::vector<std::string>{"3"}));
}

TEST(Connectivity, ForcedAnswersArriveOnTheNextFrameWithoutTraffic) {
    engine::testing::Harness h;
    std::vector<bool> answers;
    Connectivity::Check([&](bool ok) { answers.push_back(ok); });  // headless default: online
    // Set between two checks that are both still waiting. The answers come out as true then false,
    // so each check keeps the result that held when it was asked.
    Connectivity::Force(false);
    Connectivity::Check([&](bool ok) { answers.push_back(ok); });
    auto* gone = GameObject::Create("asker");
    // The asker is destroyed before the step, so this callback must be dropped while the two
    // without an owner still run.
    Connectivity::Check({[&](bool) { FAIL() << "its owner was destroyed"; }, gone});
    Object::DestroyImmediate(gone);
    EXPECT_TRUE(answers.empty());
    h.Step();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(Connectivity::lastResult(), false);

    Connectivity::SetMode(ConnectivityMode::Real);
    Connectivity::SetAddress("ftp://example.com/");
    Connectivity::Check([&](bool ok) { answers.push_back(ok); });
    h.Step();
    EXPECT_EQ(answers.back(), false);
    EXPECT_TRUE(h.LogContains("not an http or https address"));
}

TEST(Connectivity, ARealCheckAsksTheAddressesHostAndPortAndAnswersOnTheNextFrame) {
    engine::testing::Harness h;
    struct Case {
        const char* url;
        const char* host;
        const char* port;
        bool reachable;
    };
    // The expected host has the user part, path, query and fragment stripped, and the brackets
    // around an IPv6 address removed. Without a port in the address, https gives 443 and http
    // gives 80.
    const Case cases[] = {
        {"http://127.0.0.1:8080/generate", "127.0.0.1", "8080", true},
        {"https://example.com/a?b", "example.com", "443", true},
        {"http://user@example.org#x", "example.org", "80", false},
        {"http://[::1]:9/", "::1", "9", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        Connectivity::SetMode(ConnectivityMode::Real);
        Connectivity::SetTimeout(2);
        // Takes the place of the real network connection. It is installed anew on each pass
        // because it captures that pass's asked list and case.
        Connectivity::SetConnector([&](const std::string& host, const std::string& port, int ms) {
            asked = {host, port, std::to_string(ms)};
            return c.reachable;
        });
        Connectivity::SetAddress(c.url);
        // An optional keeps no answer apart from the answer false, which two of the cases expect.
        std::optional<bool> answer;
        Connectivity::Check([&](bool ok) { answer = ok; });
        // The connector has already run when Check returns, while the callback waits for the step.
        // The timeout set as 2 seconds reaches it as 2000 milliseconds.
        EXPECT_EQ(asked, (std::vector<std::string>{c.host, c.port, "2000"})) << c.url;
        EXPECT_FALSE(answer) << c.url << ": never inside the asking call";
        h.Step();
        EXPECT_EQ(answer, c.reachable) << c.url;
        EXPECT_EQ(Connectivity::lastResult(), c.reachable) << c.url;
    }
}

TEST(ProcessLauncher, ADesktopRunStartsTheProgramWithItsArgumentsAsGiven) {
    // Built without the Harness because the engine must not be headless here. The process id in
    // the folder name keeps test runs going on at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("ts-launcher-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    EngineConfig cfg;
    cfg.dataDir = dir;
    cfg.headless = false;
    cfg.fixedStep = 1.0 / 60;
    cfg.logToStderr = false;
    cfg.logToFile = false;
    Engine::Init(cfg);
    std::vector<std::vector<std::string>> spawned;
    // Stands in for starting a process: it notes the arguments and reports success, so the
    // launcher's desktop path runs without starting anything.
    ProcessLauncher::SetSpawner([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    });
    // Shell syntax in an argument is just text: it reaches the program as one argument.
    const std::vector<std::string> odd{"touch", "a;b $(touch pwned) `x`", "--", "two words"};
    EXPECT_TRUE(ProcessLauncher::Start(odd));
    // The argument list arrives unchanged, with "two words" still one argument, so no shell
    // splitting or quoting takes place on the way.
    EXPECT_EQ(spawned, (std::vector<std::vector<std::string>>{odd}));
    ASSERT_FALSE(ProcessLauncher::History().empty());
    EXPECT_TRUE(ProcessLauncher::History().back().started);
    // An empty command is refused before it reaches the spawner, which is why the spawned count
    // stays at 1.
    EXPECT_FALSE(ProcessLauncher::Start({}));
    EXPECT_EQ(spawned.size(), 1u);

    // Without the stand-in: a program that is not installed is reported once and nothing starts.
    ProcessLauncher::SetSpawner(nullptr);
    Log::ClearHistory();
    EXPECT_FALSE(ProcessLauncher::Start({"no-such-program-here", "x"}));
    EXPECT_FALSE(ProcessLauncher::Start({"no-such-program-here", "y"}));
    // The two attempts differ in their argument but name the same program, so the second fails
    // without another log line.
    EXPECT_EQ(Log::Count("no-such-program-here is not installed"), 1u);

    // The desktop rumble opens lazily and copes with a machine that has no device.
    Haptics::PlayPreset(HapticPattern::Success);
    Haptics::PlayContinuous(0.5f, 0.5f, 0.2f);
    Haptics::Stop();
    // The preset, the start of the continuous haptic and its stop are three records, kept whether
    // or not a device could be opened.
    EXPECT_EQ(Haptics::History().size(), 3u);
    // The engine is shut down before its data folder is deleted, so nothing is still using the
    // folder at that point.
    Engine::Shutdown();
    fs::remove_all(dir);
}

TEST(Services, WhatTheStandInsRecordStaysBoundedOverALongGame) {
    engine::testing::Harness h;
    const fs::path photo = h.dataDir() / "photo.png";
    Files::WriteAtomic(photo, "png");
    // Three times the limit, so each record has to drop old entries many times over. The launcher
    // fills faster still, as the browser and the share sheet start programs through it too.
    const int n = 3 * static_cast<int>(kRecentRecordLimit);
    for (int i = 0; i < n; ++i) {
        Haptics::PlayEmphasis(0.5f, 0.5f);
        ProcessLauncher::Start({"xdg-open", std::to_string(i)});
        Browser::OpenURL("https://example.com/" + std::to_string(i));
        ShareSheet().AddFile(photo).SetText(std::to_string(i)).Share();
        StoreReview::RequestReviewFlow([](ReviewErrorCode, StoreReview::ReviewInfo) {});
        // Lets the review request of this round be answered before the next one is made.
        h.Step();
    }
    struct Record {
        const char* what;
        size_t size;
    };
    const Record records[] = {{"haptics", Haptics::History().size()},
                              {"launcher", ProcessLauncher::History().size()},
                              {"browser", Browser::Opened().size()},
                              {"share sheet", ShareSheet::History().size()},
                              {"store review", StoreReview::History().size()}};
    for (const Record& r : records) {
        // The lower bound matters as well: a record that kept nothing would pass the limit check
        // without proving anything.
        EXPECT_GT(r.size, 0u) << r.what;
        EXPECT_LE(r.size, kRecentRecordLimit) << r.what;
    }
    // The most recent entries are the ones kept.
    EXPECT_EQ(Browser::Opened().back(), "https://example.com/" + std::to_string(n - 1));
    // The text is the round number, so the last entry must be n - 1. A record that stopped
    // accepting entries once full would still end near the limit.
    EXPECT_EQ(ShareSheet::History().back().text, std::to_string(n - 1));
}

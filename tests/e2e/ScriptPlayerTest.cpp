/*
 * Checks the script language that replays input. Parse turns text into lines, each an anchor (a
 * time, a delay, an event or a log text) with an action, and a started ScriptPlayer carries them
 * out as the harness advances time. The first test reads the parsed fields and errors without an
 * engine; the second runs a three-line script and watches the application's pause and quit state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptPlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "game/core/EventBus.h"

namespace {

using A = ScriptPlayer::AnchorKind;
using K = ScriptPlayer::ActionKind;

TEST(ScriptPlayer, ParsesEveryAnchorAndActionAndReportsBadLines) {
    const std::string text = R"(# a comment
at 1.5 press 100 200
after 0.25 move 110 260
at 2 release
on event OnStartCanvasShowed +1.6 tap StartButton
on log "Stage 1 (SketchStage) started" swipe up 300 0.2 from 540 700
at 3 pause
after 1 resume
at 9 quit
at -1 press 1 1
on event NoSuchEvent tap X
at 1 swipe sideways 3 1
at 1 jump
)";
    std::vector<std::string> errors;
    auto lines = ScriptPlayer::Parse(text, &errors);
    // The comment line adds neither a line nor an error, and the four bad lines are left out
    // without stopping the parse, so the indexes below count good lines only.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].anchor, A::At);
    EXPECT_DOUBLE_EQ(lines[0].time, 1.5);
    EXPECT_EQ(lines[0].action, K::Press);
    EXPECT_FLOAT_EQ(lines[0].point.y, 200);
    EXPECT_EQ(lines[1].anchor, A::After);
    EXPECT_EQ(lines[2].action, K::Release);
    EXPECT_FALSE(lines[2].hasPoint);
    EXPECT_EQ(lines[3].anchor, A::Event);
    EXPECT_EQ(lines[3].anchorName, "OnStartCanvasShowed");
    // For an event anchor, time holds the delay after the event, here the +1.6.
    EXPECT_DOUBLE_EQ(lines[3].time, 1.6);
    EXPECT_EQ(lines[3].widget, "StartButton");
    EXPECT_EQ(lines[4].anchor, A::Log);
    EXPECT_EQ(lines[4].anchorName, "Stage 1 (SketchStage) started");
    EXPECT_EQ(lines[4].direction, "up");
    EXPECT_FLOAT_EQ(lines[4].length, 300);
    EXPECT_TRUE(lines[4].hasPoint);
    EXPECT_EQ(lines[7].action, K::Quit);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("line 10"), std::string::npos);
    EXPECT_NE(errors[1].find("NoSuchEvent"), std::string::npos);
}

TEST(ScriptPlayer, RunsActionsOnTimeAndOnTheirAnchors) {
    engine::testing::Harness h;
    std::vector<std::string> errors;
    ScriptPlayer player(ScriptPlayer::Parse("at 0.5 pause\n"
                                            "on event OnAlbumShowed +0.5 resume\n"
                                            "on log \"ready now\" quit\n",
                                            &errors));
    ASSERT_TRUE(errors.empty());
    player.Start();
    // The checks at 0.4 and 0.6 seconds lie on either side of the 0.5 in the script.
    h.RunSeconds(0.4);
    EXPECT_FALSE(engine::Application::isPaused());
    h.RunSeconds(0.2);
    EXPECT_TRUE(engine::Application::isPaused());
    h.RunSeconds(2);
    EXPECT_TRUE(engine::Application::isPaused());  // waits for the event
    EventBus::OnAlbumShowed.Raise();
    // The delay runs from the moment the event is raised: at 0.45 seconds the pause still holds,
    // at 0.55 it is over.
    h.RunSeconds(0.45);
    EXPECT_TRUE(engine::Application::isPaused());
    h.RunSeconds(0.1);
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_FALSE(engine::Application::quitRequested());
    // The anchor text "ready now" is only part of this message, so a log anchor matches inside a
    // line.
    engine::Log::Info("the game is ready now");
    h.Step(2);
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(player.finished());
}

}  // namespace

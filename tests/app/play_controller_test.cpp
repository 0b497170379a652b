#include "app/core/play_controller.h"

#include "session_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace app_test;

class PlayControllerTest : public AppTest {
  protected:
    void SetUp() override { Reset(); }
    // A game not yet begun in play mode: 3 minutes against 6 seconds, the engine playing side 1.
    void Reset() {
        ResetGame(StartPosition64, 0, gtRussian, true);
        SetClocks(18000, 600);
        EditGame().white = "Player";
        EditGame().black = "Engine";
        Shell.BoardReversed = 0;
    }
    TPlayController m_play{app};
};

// "Compute!" hands the side to move to the engine only in play mode and only for a game not yet
// begun: a move on the board or a result keeps the clocks, names and board as they are.
TEST_F(PlayControllerTest, ComputeHandsOverOnlyAGameNotYetBegun) {
    struct TCase {
        const char* name;
        bool playMode;
        bool moveMade;
        TGameResult result;
        bool handedOver;
    };
    const TCase cases[] = {
        {"untouched game in play mode", true, false, grNone, true},
        {"a move on the board", true, true, grNone, false},
        {"a result without moves", true, false, grDraw, false},
        {"analysis mode", false, false, grNone, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Shell.AnalysisMode = c.playMode ? 0 : 1;
        StopRequested = 1;
        if (c.moveMade) {
            TMoveList moves;
            FindMoves(CurrentBoard(), 0, moves, gtRussian);
            ASSERT_NE(moves.begin(), moves.end());
            PlayInGame(*moves.begin());
        }
        EditGame().header.result = c.result;
        const std::int32_t clock0 = Clocks[0].load(), clock1 = Clocks[1].load();

        EXPECT_EQ(m_play.PrepareCompute(), c.handedOver);
        EXPECT_EQ(Clocks[0].load(), c.handedOver ? clock1 : clock0);
        EXPECT_EQ(Clocks[1].load(), c.handedOver ? clock0 : clock1);
        EXPECT_EQ(CurrentGame().white, c.handedOver ? "Engine" : "Player");
        EXPECT_EQ(CurrentGame().black, c.handedOver ? "Player" : "Engine");
        EXPECT_EQ(Shell.BoardReversed, c.handedOver ? 1 : 0);
        EXPECT_EQ(RedrawPending.load() != 0, c.handedOver);
        // Only an analysis clears a stop asked for before.
        EXPECT_EQ(StopRequested.load(), c.playMode ? 1 : 0);
    }
}

// "STOP!" with no request running leaves the clocks running and asks no stop.
TEST_F(PlayControllerTest, StopWithTheEngineIdleChangesNothing) {
    ClockRunning = 1;
    StopRequested = 0;
    m_play.Stop();
    EXPECT_EQ(ClockRunning.load(), 1);
    EXPECT_EQ(StopRequested.load(), 0);
}

} // namespace

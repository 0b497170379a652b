#include "app/core/engine_controller.h"

#include "session_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace app_test;

class EngineControllerTest : public AppTest {
  protected:
    void SetUp() override { ResetGame(StartPosition64, 0, gtRussian, true); }
    TEntrySeams seams;
    TEngineController m_control{app, seams};
};

// The choice goes to the engine settings the requests read, and a game without moves takes the
// name the seams give for the engine now chosen; a game with moves keeps its players.
TEST_F(EngineControllerTest, ChoiceReachesTheSettingsAndTheHeaderOfAGameNotBegun) {
    EXPECT_TRUE(m_control.Choose(3)); // no engine library bound: the built-in engine, with levels
    EXPECT_EQ(app.EngineSettings().Level, 3);
    EditGame().black = "Before";
    seams.engineLongName = [] { return std::string("After"); };
    EXPECT_TRUE(m_control.FollowInHeader("Before"));
    EXPECT_EQ(CurrentGame().black, "After");

    TMoveList moves;
    FindMoves(CurrentBoard(), 0, moves, gtRussian);
    ASSERT_NE(moves.begin(), moves.end());
    PlayInGame(*moves.begin());
    seams.engineLongName = [] { return std::string("Later"); };
    EXPECT_FALSE(m_control.FollowInHeader("After"));
    EXPECT_EQ(CurrentGame().black, "After");
}

// Without Oskeen no match is prepared: the reason says so and no worker starts.
TEST_F(EngineControllerTest, NoMatchWithoutOskeen) {
    std::string why;
    EXPECT_EQ(m_control.PrepareMatch("unused/", nullptr, nullptr, &why), nullptr);
    EXPECT_EQ(why, "Oskeen is not available");
    EXPECT_FALSE(IsEngineBusy());
}

} // namespace

#include "app/core/entry_controller.h"

#include "session_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace app_test;

// Records what the controller shows and answers its questions as told.
class TFakeEntryView final : public IEntryView {
  public:
    void DrawBoard() override { ++draws; }
    void RebuildGamePanel() override {}
    void ShowBookMoves() override {}
    TNewMoveAnswer AskNewMove(const std::vector<std::string>&) override { return {}; }
    void ShowTreeFull() override {}
    int ChooseNextMove(const std::vector<std::string>& texts) override {
        asked.push_back(texts);
        return answer;
    }

    int answer = -1;
    int draws = 0;
    std::vector<std::vector<std::string>> asked;
};

class EntryControllerTest : public AppTest {
  protected:
    void SetUp() override { ResetGame(StartPosition64, 0, gtRussian, false); }
    // The first `count` legal moves of the start position, each a line of its own below the root.
    std::vector<int> LinesFromTheRoot(int count) {
        TMoveList moves;
        FindMoves(CurrentBoard(), 0, moves, gtRussian);
        std::vector<int> nodes;
        for (const TMove& m : moves) {
            if (static_cast<int>(nodes.size()) == count) break;
            GameSession().GoToNode(0);
            nodes.push_back(GameSession().PlayMove(m, true).node);
        }
        GameSession().GoToNode(0);
        return nodes;
    }

    TEntrySeams m_seams;
    TEntryController m_entry{app, m_seams};
    TFakeEntryView m_view;
};

// Forward from a node with several moves asks which one, in the order of the tree's children, and
// goes to the row chosen; a cancel, or a row that is not there, stays. One move is taken unasked.
TEST_F(EntryControllerTest, ForwardAsksAmongSeveralMovesAndGoesToTheRowChosen) {
    const std::vector<int> lines = LinesFromTheRoot(3);
    ASSERT_EQ(lines.size(), 3u);
    TNodeList children;
    {
        TGameLock lock = GameSession().Lock();
        children = ListChildNodes(0, GameSession().CurrentGame(lock));
    }
    ASSERT_EQ(children.size(), 3u);

    struct TCase {
        int answer;
        int node; // expected node after the step
    };
    const TCase cases[] = {{2, children[2]}, {0, children[0]}, {-1, 0}, {3, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.answer);
        GameSession().GoToNode(0);
        m_view.asked.clear();
        m_view.answer = c.answer;
        m_entry.GoForward(m_view);
        ASSERT_EQ(m_view.asked.size(), 1u);
        EXPECT_EQ(m_view.asked[0].size(), 3u);
        EXPECT_EQ(CurrentNode(), c.node);
    }

    // Below a line's first move nothing follows: no question, no step.
    GameSession().GoToNode(lines[0]);
    m_view.asked.clear();
    m_entry.GoForward(m_view);
    EXPECT_TRUE(m_view.asked.empty());
    EXPECT_EQ(CurrentNode(), lines[0]);
}

// The navigation steps stop the engine before the game moves, and an analysis restarts after the
// step unless a stop was asked for.
TEST_F(EntryControllerTest, StepsStopTheEngineFirstAndRestartAnAnalysis) {
    const std::vector<int> lines = LinesFromTheRoot(1);
    std::vector<std::string> calls;
    bool stopRequested = false;
    m_seams.stopEngineAndWait = [&] { calls.push_back("stop at " + std::to_string(CurrentNode())); };
    m_seams.startEngine = [&] { calls.push_back("start at " + std::to_string(CurrentNode())); };
    m_seams.stopRequested = [&] { return stopRequested; };

    m_entry.Step(3, m_view); // forward: the one move
    EXPECT_EQ(calls, (std::vector<std::string>{"stop at 0", "start at " + std::to_string(lines[0])}));
    calls.clear();
    stopRequested = true;
    m_entry.Step(2, m_view); // back, stopped: no restart
    EXPECT_EQ(calls, (std::vector<std::string>{"stop at " + std::to_string(lines[0])}));
    EXPECT_EQ(CurrentNode(), 0);
}

} // namespace

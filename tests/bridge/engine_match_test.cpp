// Engine matches: the built-in engine against the Oskeen stand-in on short games, each continued
// from a source game and stored with its comments and the score.

#include "bridge_test_util.h"
#include "tests/app/session_fixture.h"
#include "tests/support/positions.h"
#include "tests/support/temp_dir.h"

#include "app/core/engine_match.h"
#include "app/core/game_end.h"
#include "app/core/language.h"

using namespace bridge_test;
using test_support::BoardFromSquares;

namespace {

// Plays engine matches between the built-in engine and the Oskeen stub and checks the stored
// games, the tally and the message. WriteSource stores set-up positions without moves as a source
// database; Match::Start prepares a TEngineMatch from that source to a destination and runs it on
// the engine worker; WaitForTheEnd waits for the engine to go idle; ReadAll reads back what was
// stored. Each source position is played twice with colours swapped, which is why one source game
// yields two stored games. SetUp binds the stubs and sets the bridge, and TearDown stops the
// engine before it releases them.
struct TSourceGame {
    const char* position;
    int side = 0;
    std::uint8_t result = grNone;
};

// A source database of set-up games without moves.
void WriteSource(const std::string& name, const std::vector<TSourceGame>& games) {
    TGameDatabase db;
    ASSERT_TRUE(CreateDatabase(name, db));
    for (const TSourceGame& s : games) {
        auto g = std::make_unique<TGame>();
        InitGame(*g, gtRussian);
        // The position is stored as the start key with its side and result; the game has no moves.
        PositionToKey(BoardFromSquares(s.position), g->startKey);
        g->header.startSide = static_cast<std::uint8_t>(s.side);
        g->header.result = s.result;
        g->white = "Source White";
        g->black = "Source Black";
        ASSERT_EQ(WriteGame(*g, 0, db, true), TDbStatus::Ok);
    }
    CloseDatabase(db);
}

// Reads index records 1 to IndexRecordCount; records that fail to read are skipped, and a database
// that does not open gives an empty vector.
std::vector<std::unique_ptr<TGame>> ReadAll(const std::string& name) {
    TGameDatabase db;
    OpenDatabase(name, db, TOpenMode::ReadOnly);
    std::vector<std::unique_ptr<TGame>> games;
    for (int n = 1; db.open && n <= IndexRecordCount(db); ++n) {
        auto g = std::make_unique<TGame>();
        if (ReadGame(db, n, false, *g) == TDbStatus::Ok) games.push_back(std::move(g));
    }
    CloseDatabase(db);
    return games;
}

class Match : public app_test::AppTest {
  protected:
    // The Oskeen log is reset last, so the tests only see calls made by the match, not by
    // InitEngines.
    void SetUp() override {
        UseSmallHashTable();
        ReleaseAllStubs();
        m_bridge.Bind(StubFiles());
        m_bridge.InitEngines({}, &OutsideEngineInfoCallback);
        SetEngineBridge(&m_bridge);
        ResetGame(StartPosition64, 0, gtRussian, true);
        TakeGameMessage();
        oskeen.Reset();
    }
    void TearDown() override {
        // The engine is stopped before the stubs are released and the bridge is unset, so no match
        // call reaches a released library.
        StopEngineAndWait();
        ReleaseAllStubs();
        SetEngineBridge(nullptr);
        TakeGameMessage();
    }
    // Starts the match as the menu item does, on the engine worker.
    std::shared_ptr<TEngineMatch> Start(const std::vector<TSourceGame>& games, int count) {
        WriteSource(source, games);
        auto match = std::make_shared<TEngineMatch>(app);
        std::string why;
        EXPECT_TRUE(match->Prepare(source, destination, &why)) << why;
        TMatchOptions o;
        o.games = count;
        o.clock = 300; // a budget of 15 centiseconds a move
        const TEngineSettings a = MatchPlayerA(), b = MatchPlayerB(m_bridge.OskeenEngineName());
        StartEngineWorker([match, a, b, o] { match->Run(a, b, o); });
        return match;
    }
    void WaitForTheEnd() {
        // The match must finish within 60 seconds.
        ASSERT_TRUE(EngineIdleEvent.Wait(std::chrono::seconds(60))) << "the match did not end";
        StopEngineAndWait();
    }

    TEngineBridge m_bridge{app.Flags()};
    TStub oskeen{StubFiles().oskeen};
    test_support::TTempDir dir{"match"};
    std::string source = dir.File("source"), destination = dir.File("games");
};

} // namespace

// From w9 w10 b13, White's first move takes the last black man, so each of the two games lasts one
// move and White wins.
TEST_F(Match, TwoGamesAreStoredWithTheirCommentsAndTheScore) {
    // Either capture takes Black's last man: a choice, so the move gets its comment.
    auto match = Start({{"w9 w10 b13"}}, 1);
    WaitForTheEnd();
    const auto games = ReadAll(destination);
    ASSERT_EQ(games.size(), 2u);
    for (const auto& g : games) {
        EXPECT_EQ(g->header.result, grWhiteWins);
        EXPECT_EQ(g->header.nodeCount, 1);
        EXPECT_EQ(g->tournament, PhraseCp1251(58) + " 0 min");
        EXPECT_NE(g->header.year, 0);
        EXPECT_EQ(g->white, "Source White");
        // "score/depth - time"
        const std::string& c = g->commentAfter[1];
        EXPECT_NE(c.find('/'), std::string::npos) << c;
        EXPECT_NE(c.find(" - "), std::string::npos) << c;
    }
    // Game 1: the built-in engine had White and won; game 2: Oskeen had White and won.
    EXPECT_EQ(match->Tally(), (TMatchTally{1, 1, 0}));
    const auto message = TakeGameMessage();
    ASSERT_TRUE(message);
    // The match ends with the tally text as a game message of kind 1.
    EXPECT_EQ(message->text, "+1-1=0");
    EXPECT_EQ(message->kind, 1);
    // Auto-play and the clock are both off once the match is over.
    EXPECT_EQ(AutoPlayActive.load(), 0);
    EXPECT_EQ(ClockRunning.load(), 0);
}

// Five games are asked for from one source game, and still only its two games are stored.
TEST_F(Match, AForcedMoveGetsNoCommentAndAFinishedSourceGameIsPlayedOn) {
    // One legal move, and the source says the game was drawn already.
    auto match = Start({{"w9 b13", 0, grDraw}}, 5); // more asked than there are
    WaitForTheEnd();
    const auto games = ReadAll(destination);
    ASSERT_EQ(games.size(), 2u);
    for (const auto& g : games) {
        EXPECT_EQ(g->header.nodeCount, 1); // played on, not ended on the copied result
        EXPECT_EQ(g->header.result, grWhiteWins);
        EXPECT_EQ(g->commentAfter[1], "");
    }
    EXPECT_EQ(match->Tally(), (TMatchTally{1, 1, 0}));
}

// A stop while Oskeen thinks in game 1 stores that game with no moves and no result and plays no
// further game.
TEST_F(Match, AStopInGameOneStoresItAndPlaysNoGameTwo) {
    stub_oskeen_script s{};
    s.mode = OSK_BLOCK; // thinks until EI_Stop
    oskeen.Script(s);
    // Black to move: Oskeen, the second player of game 1, moves first.
    auto match = Start({{"w9 w10 b30", 1}, {"w9 b13"}}, 2);
    ASSERT_TRUE(WaitUntil([&] { return oskeen.Inside() == 1; }));
    StopEngine();
    WaitForTheEnd();
    EXPECT_NE(oskeen.Log().find("EI_Stop"), std::string::npos); // the stop reached the engine that thought
    const auto games = ReadAll(destination);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0]->header.nodeCount, 0);
    EXPECT_EQ(games[0]->header.result, grNone);
    EXPECT_EQ(match->Tally(), (TMatchTally{0, 0, 0}));
    EXPECT_EQ(match->GamesStored(), 1);
}

// Oskeen returns a text that is no move; the match ends after storing game 1 with no moves.
TEST_F(Match, AnEngineWithoutAMoveEndsTheMatchInsteadOfHandingItsTurnOver) {
    stub_oskeen_script s{};
    s.mode = OSK_SCRIPTED_TEXT;
    std::snprintf(s.text, sizeof s.text, "h8g7"); // no such move
    oskeen.Script(s);
    auto match = Start({{"w9 w10 b30", 1}, {"w9 b13"}}, 2);
    WaitForTheEnd();
    const auto games = ReadAll(destination);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0]->header.nodeCount, 0);
}

// Each row must make Prepare fail with a reason, and the source file must stay byte for byte the
// same.
TEST_F(Match, SourceAndDestinationAreChecked) {
    WriteSource(source, {{"w9 b13"}});
    const std::string before = test_support::ReadText(source + ".vqb");
    struct Row {
        const char* name;
        std::string source, destination;
    } rows[] = {
        {"missing source", dir.File("nothing"), destination},
        {"destination is the source", source, source},
        {"the same file by another path", source, dir.Dir() + "./source"},
        {"destination cannot be made", source, dir.File("no/such/folder/games")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TEngineMatch match(app);
        std::string why;
        EXPECT_FALSE(match.Prepare(r.source, r.destination, &why));
        EXPECT_FALSE(why.empty());
    }
    EXPECT_EQ(test_support::ReadText(source + ".vqb"), before);
}

// The colour that counts as a win depends on the variant: in the Russian rows White winning counts
// for side 0, while in the English rows a Black win counts for side 0 and in the Pool row a White
// win counts for side 1.
TEST(MatchTally, ResultsCountByColour) {
    struct Row {
        TGameType variant;
        int aSide;
        std::uint8_t result;
        TMatchTally expected;
    } rows[] = {
        {gtRussian, 0, grWhiteWins, {1, 0, 0}},   {gtRussian, 0, grWhiteOnTime, {1, 0, 0}},
        {gtRussian, 0, grBlackWins, {0, 1, 0}},   {gtRussian, 1, grWhiteWins, {0, 1, 0}},
        {gtRussian, 1, grBlackOnTime, {1, 0, 0}}, {gtRussian, 0, grDraw, {0, 0, 1}},
        {gtRussian, 0, grNone, {0, 0, 0}},        {gtEnglish, 0, grBlackWins, {1, 0, 0}},
        {gtEnglish, 0, grWhiteOnTime, {0, 1, 0}}, {gtPool, 1, grWhiteWins, {1, 0, 0}},
    };
    for (const Row& r : rows) {
        TMatchTally t;
        CountResult(t, r.result, r.aSide, r.variant);
        EXPECT_EQ(t, r.expected) << int(r.variant) << " side " << r.aSide << " result " << int(r.result);
    }
    // Wins, losses and draws print as "+3-1=4".
    EXPECT_EQ(TallyText({3, 1, 4}), "+3-1=4");
}

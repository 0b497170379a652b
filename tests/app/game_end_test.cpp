/*
 * Tests when a game ends: no legal move, a result that is already set, threefold repetition, the
 * move limits, accepted draw offers and loss on time, and checks that each end stops the clock.
 * Two search helpers build positions so no test depends on the square numbering. KingWalk finds a
 * capture-free king walk in which no position stands twice. Cycles finds kings that return to
 * their start squares every given number of moves. The fixture's OverAfter resets the session,
 * replays a prefix of the moves and calls CheckGameOver, so a test can compare ply counts just
 * below and at a limit. The tests set the shared ClockRunning, AutoPlayActive and EngineInfo state
 * before each check.
 */
#include "app/core/game_end.h"
#include "app/core/language.h"
#include "app/core/main_timer.h"
#include "session_fixture.h"
#include "tests/support/manual_clock.h"

#include <functional>
#include <random>
#include <set>

using namespace app_test;

namespace {
// Two kings each way: every move is a king move, so no move ends the count of the move limit.
struct TKingWalk {
    // The board the walk starts from; the moves below are played from it in order, with side 0
    // moving first.
    TBoard start;
    std::vector<TMove> moves;
};

// A walk of `plies` king moves without a capture and without a position standing twice, found by a
// seeded random walk that retries from the start when it runs into a corner.
TKingWalk KingWalk(TGameType v, int plies) {
    // A fixed seed gives the same walk on every run; retries keep drawing from the same generator,
    // so each attempt tries a different order.
    std::mt19937 rng(99);
    const TBoard start = Board({{1, sqKing0}, {3, sqKing0}, {30, sqKing1}, {32, sqKing1}});
    for (int attempt = 0; attempt < 500; ++attempt) {
        TKingWalk walk{start, {}};
        // The key is the squares together with the side to move, so the same board with the other
        // side to move counts as a new position.
        std::set<std::pair<std::vector<std::int8_t>, int>> seen;
        TBoard b = start;
        int side = 0;
        seen.insert({{b.sq.begin(), b.sq.end()}, side});
        while (static_cast<int>(walk.moves.size()) < plies) {
            TMoveList list;
            FindMoves(b, side, list, v);
            std::shuffle(list.begin(), list.end(), rng);
            bool moved = false;
            for (const TMove& m : list) {
                // A capturing move ends the search at this ply and leaves the walk stuck, which
                // starts a new attempt.
                if (m.captures) break;
                TBoard next = b;
                MakeMove(m, next, v);
                TMoveList reply;
                FindMoves(next, 1 - side, reply, v);
                // Skips moves that leave the opponent without a move or whose reply list starts
                // with a capture, so the walk never steps into a capture or a lost game.
                if (reply.empty() || reply[0].captures) continue;
                // The insert fails for a position already seen, so the move is skipped and no
                // repetition enters the walk.
                if (!seen.insert({{next.sq.begin(), next.sq.end()}, 1 - side}).second) continue;
                walk.moves.push_back(m);
                b = next;
                side = 1 - side;
                moved = true;
                break;
            }
            // Stuck: the walk stays short, the size check below fails and the next attempt starts
            // again from `start` with an empty `seen` set.
            if (!moved) break;
        }
        if (static_cast<int>(walk.moves.size()) == plies) return walk;
    }
    // After 500 failed attempts the walk comes back empty; callers assert on its size.
    ADD_FAILURE() << "no king walk found";
    return {};
}

// Kings that come back: side 0 on a cycle of `period0` moves, side 1 on a cycle of `period1`, both
// on free diagonals, found by search so the test does not depend on the square numbering.
std::optional<std::pair<TBoard, std::vector<TMove>>> Cycles(int period0, int period1, int plies) {
    // Tries every pair of distinct squares for the two kings until one pair yields the wanted
    // cycles.
    for (int k = 1; k <= 32; ++k)
        for (int s = 1; s <= 32; ++s) {
            if (k == s) continue;
            const TBoard start = Board({{k, sqKing0}, {s, sqKing1}});
            // The squares each king visits: a straight shuttle for two, a back-and-forth along one
            // diagonal (k -> x -> y -> k) for three.
            TMoveList first0, first1;
            FindMoves(start, 0, first0, gtRussian);
            FindMoves(start, 1, first1, gtRussian);
            for (const TMove& a : first0)
                for (const TMove& a2 : first0)
                    for (const TMove& c : first1) {
                        if (a.captures || c.captures) continue;
                        // The squares side 0 visits in order; a period of 2 shuttles between k and
                        // the first target.
                        std::vector<int> cyc0 = {k, a.To()};
                        if (period0 == 3) {
                            if (a2.To() == a.To() || a2.captures) continue;
                            cyc0 = {k, a.To(), a2.To()};
                        } else if (&a2 != &first0[0]) {
                            continue;
                        }
                        const std::vector<int> cyc1 = {s, c.To()};
                        TBoard b = start;
                        std::vector<TMove> moves;
                        bool ok = true;
                        // Ply p is move i = p / 2 of side p % 2, from cyc[i % period] to cyc[(i +
                        // 1) % period]; with period 3, move 2 goes from cyc[2] back to cyc[0],
                        // that is k.
                        for (int p = 0; p < plies && ok; ++p) {
                            const int side = p % 2;
                            const int i = p / 2;
                            const std::vector<int>& cyc = side ? cyc1 : cyc0;
                            const int period = side ? period1 : period0;
                            const auto m =
                                FindMove(b, side, cyc[i % period], cyc[(i + 1) % period], gtRussian);
                            // A candidate fails as soon as a needed move is missing or captures.
                            ok = m && !m->captures;
                            if (ok) {
                                moves.push_back(*m);
                                MakeMove(*m, b, gtRussian);
                            }
                        }
                        // The first candidate that plays all plies wins.
                        if (ok) return std::pair{start, moves};
                    }
        }
    return std::nullopt;
}

class GameEnd : public app_test::AppTest {
  protected:
    // Plays `n` of `moves` from `start` into the game session and tests for its end.
    bool OverAfter(const TBoard& start, const std::vector<TMove>& moves, int n, TGameType v) {
        ResetGame(start, 0, v, true);
        for (int i = 0; i < n; ++i)
            PlayInGame(moves[i]);
        return CheckGameOver();
    }
};
} // namespace

TEST_F(GameEnd, NoLegalMoveLosesForTheSideToMove) {
    struct Row {
        TGameType variant;
        int side;
        std::uint8_t result;
        int phrase;
    } rows[] = {
        {gtRussian, 0, grBlackWins, 54}, // side 0 is White
        {gtRussian, 1, grWhiteWins, 55},
        {gtEnglish, 0, grWhiteWins, 55}, // side 0 is Black
        {gtPool, 1, grBlackWins, 54},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.variant) << " side " << r.side);
        // Only the other side has a piece.
        const TBoard b = Board({{r.side == 0 ? 30 : 3, r.side == 0 ? sqKing1 : sqKing0}});
        ResetGame(b, r.side, r.variant, true);
        // Set running so that the check can show the game end stopped it.
        ClockRunning = 1;
        EXPECT_TRUE(CheckGameOver());
        EXPECT_EQ(CurrentGame().header.result, r.result);
        EXPECT_EQ(ClockRunning.load(), 0);
        const auto message = TakeGameMessage();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text, Phrase(r.phrase));
        EXPECT_TRUE(TakeFlag(PanelRefreshPending));
    }
}

TEST_F(GameEnd, AResultIsNeverReplacedAndAnalysisSetsNone) {
    const TBoard lost = Board({{30, sqKing1}});
    // The false flag starts the game in analysis mode.
    ResetGame(lost, 0, gtRussian, false);
    EXPECT_TRUE(CheckGameOver()); // over, but analysis mode records nothing
    EXPECT_EQ(CurrentGame().header.result, grNone);
    EXPECT_FALSE(TakeGameMessage());

    ResetGame(StartPosition64, 0, gtRussian, true);
    // A result set before the check; with no auto-play CheckGameOver reports false and keeps it.
    EditGame().header.result = grWhiteOnTime;
    EXPECT_FALSE(CheckGameOver());
    EXPECT_EQ(CurrentGame().header.result, grWhiteOnTime);
    AutoPlayActive = 1; // an engine match ends a game that has a result
    EXPECT_TRUE(CheckGameOver());
    AutoPlayActive = 0;
}

TEST_F(GameEnd, ThirdRepetitionWithTheSameSideToMoveDraws) {
    // Both kings shuttle: the start position with side 0 to move returns every four plies.
    const auto shuttle = Cycles(2, 2, 8);
    ASSERT_TRUE(shuttle);
    // With period 2 for both, the start position with side 0 to move stands after plies 0, 4 and
    // 8: twice after 4 plies, and still twice after 7.
    EXPECT_FALSE(OverAfter(shuttle->first, shuttle->second, 4, gtRussian));
    EXPECT_FALSE(OverAfter(shuttle->first, shuttle->second, 7, gtRussian));
    // The third standing, after 8 plies, is a draw.
    EXPECT_TRUE(OverAfter(shuttle->first, shuttle->second, 8, gtRussian));
    EXPECT_EQ(CurrentGame().header.result, grDraw);
    EXPECT_EQ(TakeGameMessage()->text, Phrase(147));
}

TEST_F(GameEnd, ThePositionWithTheOtherSideToMoveDoesNotCount) {
    // Side 0 goes round three squares, side 1 shuttles between two: the start board stands with
    // side 1 to move after 5 and 17 plies and with side 0 to move after 12 and 24.
    const auto cycles = Cycles(3, 2, 24);
    ASSERT_TRUE(cycles);
    const auto& [start, moves] = *cycles;
    TBoard b = start;
    for (int i = 0; i < 17; ++i)
        MakeMove(moves[i], b, gtRussian);
    ASSERT_EQ(b, start); // the fourth time the board stands, the second with side 1 to move
    EXPECT_FALSE(OverAfter(start, moves, 17, gtRussian));
    EXPECT_FALSE(OverAfter(start, moves, 23, gtRussian));
    // Plies 0, 12 and 24 give the third standing with side 0 to move; the two standings with side
    // 1 to move did not add to it.
    EXPECT_TRUE(OverAfter(start, moves, 24, gtRussian));
}

TEST_F(GameEnd, MoveLimitsCountKingMovesSinceTheLastCaptureOrManMove) {
    struct Row {
        TGameType variant;
        int plies;
        bool over;
    } rows[] = {
        {gtRussian, 29, false}, {gtRussian, 30, true},  {gtEnglish, 99, false},
        {gtEnglish, 100, true}, {gtItalian, 99, false}, {gtCzech, 30, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.variant) << ": " << r.plies);
        const TKingWalk walk = KingWalk(r.variant, r.plies);
        ASSERT_EQ(static_cast<int>(walk.moves.size()), r.plies);
        EXPECT_EQ(OverAfter(walk.start, walk.moves, r.plies, r.variant), r.over);
        EXPECT_EQ(CurrentGame().header.result, r.over ? grDraw : grNone);
    }
}

TEST_F(GameEnd, AManMoveRestartsTheCount) {
    const TKingWalk walk = KingWalk(gtRussian, 40);
    ResetGame(walk.start, 0, gtRussian, true);
    for (int i = 0; i < 40; ++i)
        PlayInGame(walk.moves[i]);
    // Every ply of the walk is a king move without a capture, so the count equals the plies
    // played, and one less at the parent node.
    EXPECT_EQ(PliesSinceProgress(CurrentGame(), CurrentNode(), gtRussian), 40);
    EXPECT_EQ(PliesSinceProgress(CurrentGame(), CurrentGame().nodes[CurrentNode()].parent, gtRussian), 39);

    ResetGame(StartPosition64, 0, gtRussian, true);
    TMoveList list;
    FindMoves(StartPosition64, 0, list, gtRussian);
    // The first move from the start position is a man move, which sets the count back to 0.
    PlayInGame(list[0]);
    EXPECT_EQ(PliesSinceProgress(CurrentGame(), CurrentNode(), gtRussian), 0);
}

TEST_F(GameEnd, DrawOfferIsAcceptedOnlyInAQuietEndgame) {
    // A seeded generator keeps the random part of the draw offer the same on every run.
    std::mt19937 coin(3);
    const TBoard few = Board({{1, sqKing0}, {32, sqKing1}});
    int accepted = 0;
    for (int i = 0; i < 20; ++i) {
        ResetGame(few, 0, gtRussian, true);
        EngineInfo.Update([](TEngineInfo& info) { info.Bound = 4; });
        accepted += OfferDraw(coin);
    }
    // With Bound 4 and two kings the offer is random: some of the 20 are accepted and some
    // refused.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 20);
    for (int i = 0; i < 20; ++i) {
        // Each refusal has its own cause: 24 pieces on the board, Bound 5, or a result that is
        // already set, which the offer must leave as it is.
        ResetGame(StartPosition64, 0, gtRussian, true); // 24 pieces
        EXPECT_FALSE(OfferDraw(coin));
        ResetGame(few, 0, gtRussian, true);
        EngineInfo.Update([](TEngineInfo& info) { info.Bound = 5; });
        EXPECT_FALSE(OfferDraw(coin));
        EngineInfo.Update([](TEngineInfo& info) { info.Bound = -100; });
        EditGame().header.result = grWhiteWins;
        EXPECT_FALSE(OfferDraw(coin));
        EXPECT_EQ(CurrentGame().header.result, grWhiteWins);
    }
}

TEST_F(GameEnd, EveryEndStopsTheClock) {
    const auto shuttle = Cycles(2, 2, 8);
    ASSERT_TRUE(shuttle);
    const TKingWalk walk = KingWalk(gtRussian, 30);
    ASSERT_EQ(walk.moves.size(), 30u);
    const TBoard few = Board({{1, sqKing0}, {32, sqKing1}});
    struct Row {
        const char* end;
        std::function<bool()> reach; // true when the game ended
    } rows[] = {
        {"no legal move",
         [this] {
             ResetGame(Board({{30, sqKing1}}), 0, gtRussian, true);
             ClockRunning = 1;
             return CheckGameOver();
         }},
        {"threefold repetition",
         [&] {
             ResetGame(shuttle->first, 0, gtRussian, true);
             for (const TMove& m : shuttle->second)
                 PlayInGame(m);
             ClockRunning = 1;
             return CheckGameOver();
         }},
        {"move limit",
         [&] {
             ResetGame(walk.start, 0, gtRussian, true);
             for (const TMove& m : walk.moves)
                 PlayInGame(m);
             ClockRunning = 1;
             return CheckGameOver();
         }},
        {"accepted draw offer",
         [&] {
             // Acceptance is random, so the offer is repeated up to 50 times before this row
             // fails.
             std::mt19937 coin(3);
             for (int i = 0; i < 50; ++i) {
                 ResetGame(few, 0, gtRussian, true);
                 EngineInfo.Update([](TEngineInfo& info) { info.Bound = 0; });
                 ClockRunning = 1;
                 if (OfferDraw(coin)) return true;
             }
             return false;
         }},
        {"loss on time",
         [this] {
             test_support::TManualClock clock;
             ResetGame(StartPosition64, 0, gtRussian, true);
             // Clocks count centiseconds: side 0 has 100 (1 s), and 2 s passes its zero on the
             // first step.
             SetClocks(100, 30000);
             StartClock();
             clock.Advance(std::chrono::seconds(2));
             return RunClockStep(0);
         }},
        {"a result that came with the game",
         [this] {
             ResetGame(StartPosition64, 0, gtRussian, true);
             EditGame().header.result = grWhiteWins;
             ClockRunning = 1;
             // The return value is ignored; this row only checks that the look stops the clock.
             CheckGameOver(); // the engine's look before it moves
             return true;
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.end);
        // Each row resets the game itself before it is checked.
        ASSERT_TRUE(r.reach());
        EXPECT_NE(CurrentGame().header.result, grNone);
        EXPECT_EQ(ClockRunning.load(), 0);
    }
}

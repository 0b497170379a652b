// The move text's positions as bit sets: the same legal moves, in the same order, as FindMoves, and
// the same position after each as MakeMove leaves, in every variant, on random boards and along
// random games.
#include "gamedb/pdn/pdn_position.h"
#include "rules/movegen.h"
#include "tests/support/random_games.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A board with about a third of the squares taken, a fifth of the pieces kings; men also on the
// rows where they would be crowned, which the rules still move (backwards, in captures).
TBoard SparseBoard(test_support::TRandom& random, TGameType variant) {
    TBoard b = EmptyBoard;
    for (int s = 1; s <= SquaresOf(variant); ++s) {
        if (!random.Percent(35)) continue;
        const int piece = random.Percent(20) ? 2 : 1;
        b[s] = static_cast<std::int8_t>(random.Percent(50) ? piece : -piece);
    }
    return b;
}

void ExpectSameAsTheRules(const TBoard& board, int side, TGameType variant) {
    TMoveList expected, got;
    FindMoves(board, side, expected, variant);
    const TPdnPosition p = PdnPositionOf(board, side, variant);
    FindPdnMoves(p, variant, got);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i + 1));
        EXPECT_TRUE(got[i].SameMove(expected[i]));
        TBoard after = board;
        MakeMove(expected[i], after, variant);
        EXPECT_EQ(PlayPdnMove(p, got[i], variant), PdnPositionOf(after, side ^ 1, variant));
    }
}

TEST(PdnPosition, MovesAndPositionsAfterThemAreThoseOfTheRules) {
    test_support::TRandom random(11);
    for (int v = 1; v <= 7; ++v) {
        const auto variant = static_cast<TGameType>(v);
        SCOPED_TRACE("variant " + std::to_string(v));
        for (int i = 0; i < 3000; ++i) {
            const TBoard board = SparseBoard(random, variant);
            for (int side = 0; side < 2; ++side) {
                ExpectSameAsTheRules(board, side, variant);
                if (HasFailure()) return;
            }
        }
        test_support::TRandomGameOptions options;
        options.variant = variant;
        options.moves = 120;
        for (int i = 0; i < 20; ++i) {
            const test_support::TRandomGame game = test_support::RandomGame(random, options);
            for (int n = 0; n <= game.game->header.nodeCount; ++n) {
                if (!game.game->InUse(n)) continue;
                ExpectSameAsTheRules(game.boards[std::size_t(n)], game.sides[std::size_t(n)], variant);
                if (HasFailure()) return;
            }
        }
    }
}

} // namespace

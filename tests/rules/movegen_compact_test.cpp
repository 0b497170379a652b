// The spaced bit layout against the neighbour tables, and the compact moves of the search and perft
// against the records FindMoves lists (the random comparison is in movegen_reference_test.cpp).
#include "movegen_test_util.h"

#include "rules/compact_rules.h"
#include "rules/movegen.h"
#include "rules/movegen_compact.h"
#include "rules/neighbour_tables.h"

#include <gtest/gtest.h>

#include <bit>

using namespace movegen_test;

namespace {

template <class G> TBits StepOf(TBits set, int d) {
    switch (d) {
    case 1:
        return G::template Step<1>(set);
    case 2:
        return G::template Step<2>(set);
    case 3:
        return G::template Step<3>(set);
    default:
        return G::template Step<4>(set);
    }
}

template <class G> TBits StepBackOf(TBits set, int d) {
    switch (d) {
    case 1:
        return G::template StepBack<1>(set);
    case 2:
        return G::template StepBack<2>(set);
    case 3:
        return G::template StepBack<3>(set);
    default:
        return G::template StepBack<4>(set);
    }
}

// Every step of every square lands on its neighbour or off the board, never on another square,
// and the squares keep their order.
template <class G> void CheckLayout(const TNeighbourTables& nt) {
    ASSERT_EQ(G::Squares, nt.squares);
    EXPECT_EQ(std::popcount(G::All), nt.squares);
    EXPECT_LT(std::countl_zero(G::All), 64 - 2 * (G::PerRow + 1)) << "two steps up stay in the word";
    int previous = -1;
    for (int s = 1; s <= nt.squares; ++s) {
        const int bit = G::BitOf(s);
        ASSERT_GT(bit, previous) << "square " << s;
        previous = bit;
        EXPECT_EQ(G::SquareOfBit[bit], s);
        EXPECT_EQ(G::FromSquareSet(SquareBit(s)), TBits{1} << bit) << "square " << s;
        for (int d = 1; d <= 4; ++d) {
            SCOPED_TRACE(testing::Message() << "square " << s << " direction " << d);
            const TRay& ray = nt.ray[s][d];
            const TBits next = ray.length ? TBits{1} << G::BitOf(ray.squares[0]) : 0;
            EXPECT_EQ(StepOf<G>(TBits{1} << bit, d) & G::All, next);
            if (next) {
                EXPECT_EQ(StepBackOf<G>(next, d), TBits{1} << bit);
            }
        }
    }
    int spares = 0;
    for (int bit = 0; bit < 64; ++bit)
        if (!((G::All >> bit) & 1)) spares += G::SquareOfBit[bit] == 0;
    EXPECT_EQ(spares, 64 - nt.squares);
    EXPECT_EQ(G::FarRow[0], G::FromSquareSet(((TSquareSet{1} << G::PerRow) - 1) << (G::Squares - G::PerRow)));
    EXPECT_EQ(G::FarRow[1], G::FromSquareSet((TSquareSet{1} << G::PerRow) - 1));
}

} // namespace

TEST(MovegenCompact, LayoutStepsOfBothBoards) {
    {
        SCOPED_TRACE("8x8");
        CheckLayout<TBitGeometry64>(NeighbourTables64);
    }
    {
        SCOPED_TRACE("10x10");
        CheckLayout<TBitGeometry100>(NeighbourTables100);
    }
}

// A man crowned on the way (Russian) or at the end, a king's move, a plain step onto the far row,
// and a king that takes round a square back onto its start: the compact move says what changes,
// and playing it on the board or on the bit sets gives what MakeMove gives.
TEST(MovegenCompact, MovesSayWhatTheyChange) {
    struct {
        TGameType variant;
        const char* position;
        int side;
        const char* move;
        bool crowns, byKing;
    } const cases[] = {
        // Crowned on 30, the Russian man goes on as a king; the Pool man goes on as a man.
        {gtRussian, "w21 b26 b27", 0, "21(26)30(27)23", true, false},
        {gtRussian, "w21 b26 b27", 0, "21(26)30(27)16", true, false},
        {gtPool, "w21 b26 b27", 0, "21(26)30(27)23", false, false},
        {gtBrazilian, "w22 b27", 0, "22(27)31", true, false},
        {gtEnglish, "w26", 0, "26-30", true, false},
        {gtEnglish, "b7", 1, "7-3", true, false},
        {gtEnglish, "W10 b13 b14 b21 b22", 0, "10(14)19(22)26(21)17(13)10", false, true},
        {gtInternational, "B50 w45 w22", 1, "50(45)17(22)31", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " variant " << int(c.variant));
        const TBoard board = BoardFromSquares(c.position);
        TMoveList records;
        FindMoves(board, c.side, records, c.variant);
        const TCompactRules& rules = CompactRulesOf(c.variant);
        TCompactMoveList compact;
        rules.generate[c.side](rules.positionOf(board), compact, MaxCapturePairs);
        ASSERT_EQ(compact.size(), records.size());
        std::size_t i = 0;
        while (i < records.size() && Text(records[i]) != c.move)
            ++i;
        ASSERT_LT(i, records.size()) << testing::PrintToString(Texts(records));
        const TCompactMove& m = compact[i];
        EXPECT_EQ((m.flags & CompactCrowns) != 0, c.crowns);
        EXPECT_EQ((m.flags & CompactByKing) != 0, c.byKing);
        EXPECT_EQ(rules.squareOfBit[m.from], records[i].from);
        EXPECT_EQ(rules.squareOfBit[m.to], records[i].To());
        EXPECT_EQ(m.captures, records[i].captures);
        TBoard made = board, played = board;
        MakeMove(records[i], made, c.variant);
        PlayCompactOnBoard(m, rules.squareOfBit, played);
        EXPECT_EQ(played, made);
        EXPECT_EQ(PlayCompact(rules.positionOf(board), m, c.side), rules.positionOf(made));
    }
}

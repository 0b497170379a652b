// Random legal game trees of every variant are stored and read back unchanged.

#include "gamedb/store/game_block.h"
#include "gamedb/store/game_index_record.h"
#include "gamedb_test_util.h"

using namespace gamedb_test;

namespace {

// The move itself is compared through SameMove; the bookkeeping fields are compared one by one.
void ExpectSameNode(const TMove& a, const TMove& b) {
    EXPECT_EQ(a.annotation, b.annotation);
    EXPECT_EQ(a.parent, b.parent);
    EXPECT_EQ(a.mainLine, b.mainLine);
    EXPECT_EQ(a.free, b.free);
    EXPECT_TRUE(a.SameMove(b));
}

} // namespace

using RoundTrip = TDbTest;

// Stores 35 trees, one variant after another, and reads them back in read-only mode. Odd-numbered
// iterations replace a placeholder, so that replacing is tested as well as appending. The counters
// check that the generator made set-up starts, free slots and parents above 255.
TEST_F(RoundTrip, RandomTreesReadBackIdentically) {
    TRandom rng(2026);
    TGameDatabase db;
    ASSERT_TRUE(CreateDatabase(Path("rt.vqb"), db));
    std::vector<TRandomTree> trees;
    int setUp = 0, freed = 0, bigParents = 0;
    for (int i = 0; i < 35; ++i) {
        // The variant cycles 1 to 7: i = 0 gives 1, i = 6 gives 7 and i = 7 gives 1 again.
        const TGameType variant = static_cast<TGameType>(1 + i % 7);
        // Only the last tree, with 700 nodes, is large enough to give a node a parent index above
        // 255.
        TRandomTree t = MakeRandomTree(rng, variant, i == 34 ? 700 : 20 + 10 * (i % 5));
        TGame& g = *t.game;
        g.white = "White " + std::to_string(i % 4);
        g.black = "\xD7\xE5\xF0\xED\xFB\xE9 " + std::to_string(i % 3); // Чёрный-like CP1251 text
        g.annotator = i % 2 ? "Annotator" : "";
        g.tournament = "Cup " + std::to_string(i % 5);
        g.site = "Site";
        g.header.whiteRating = static_cast<std::uint16_t>(2000 + i);
        g.header.round = static_cast<std::uint8_t>(i);
        g.header.result = static_cast<std::uint8_t>(i % 6);
        g.header.reserved50 = static_cast<std::uint16_t>(i * 77);
        if (i % 9 == 0) g.header.flags = gfDeleted;
        setUp += g.startKey != StandardKeyOf(variant);
        for (int n = 1; n <= g.header.nodeCount; ++n) {
            freed += g.nodes[n].free;
            // A parent above 255 needs more than one byte. Only slots in use are counted, since
            // free slots may hold stale values.
            bigParents += !g.nodes[n].free && g.nodes[n].parent > 255;
        }
        // Every other game is first stored as something else and then replaced.
        if (i % 2) {
            // Games 1 to i already exist, so this placeholder becomes game i + 1, and the next
            // line overwrites that same record.
            auto other = NewGame(variant);
            ASSERT_EQ(WriteGame(*other, 0, db, false), TDbStatus::Ok);
            ASSERT_EQ(WriteGame(g, i + 1, db, false), TDbStatus::Ok);
        } else {
            ASSERT_EQ(WriteGame(g, 0, db, false), TDbStatus::Ok);
        }
        trees.push_back(std::move(t));
    }
    // The generator made what the test is about.
    EXPECT_GT(setUp, 3);
    EXPECT_GT(freed, 10);
    EXPECT_GT(bigParents, 0);
    CloseDatabase(db);

    OpenDatabase(Path("rt.vqb"), db, TOpenMode::ReadOnly);
    // A count of 35 rather than 35 plus the placeholders shows that each replacement reused its
    // record.
    ASSERT_EQ(db.gameCount, 35);
    auto back = NewGame(gtRussian);
    for (int i = 0; i < 35; ++i) {
        SCOPED_TRACE(i);
        const TGame& g = *trees[i].game;
        // Both values of the third argument are read back, one game in three with true.
        ASSERT_EQ(ReadGame(db, i + 1, i % 3 == 0, *back), TDbStatus::Ok);
        EXPECT_EQ(back->header, g.header);
        EXPECT_EQ(back->white, g.white);
        EXPECT_EQ(back->black, g.black);
        EXPECT_EQ(back->annotator, g.annotator);
        EXPECT_EQ(back->tournament, g.tournament);
        EXPECT_EQ(back->site, g.site);
        EXPECT_EQ(back->startKey, g.startKey);
        // Full moves is plies rounded up to whole moves: 7 main-line plies give (7 + 1) / 2 = 4.
        EXPECT_EQ(back->header.fullMoves, (MainLineLength(g) + 1) / 2);
        for (int n = 1; n <= g.header.nodeCount; ++n) {
            SCOPED_TRACE(n);
            ExpectSameNode(back->nodes[n], g.nodes[n]);
            EXPECT_EQ(back->commentBefore[n], g.commentBefore[n]);
            EXPECT_EQ(back->commentAfter[n], g.commentAfter[n]);
            TBoard b;
            if (!g.nodes[n].free) {
                ASSERT_TRUE(PositionAtNode(n, *back, b));
                EXPECT_EQ(b, trees[i].boards[n]);
            }
        }
        // back is reused after larger games, so every slot past this game's node count must read
        // as unused. ReadGame must therefore clear what the earlier game left.
        for (int n = g.header.nodeCount + 1; n <= MaxNodes; ++n)
            ASSERT_FALSE(back->InUse(n));
    }
    CloseDatabase(db);
}

// Checks that PositionAtNode returns false instead of walking past the node count or around a
// parent loop.
TEST(PositionAtNodeTest, RefusesBrokenChains) {
    auto g = NewGame(gtRussian);
    TBoard b;
    EXPECT_TRUE(PositionAtNode(0, *g, b));
    EXPECT_EQ(b, StartPosition64);
    // A new game has node count 0, so node 1 lies beyond it.
    EXPECT_FALSE(PositionAtNode(1, *g, b)); // past the node count
    g->header.nodeCount = 2;
    g->nodes[1].free = 0;
    g->nodes[1].parent = 2;
    g->nodes[2].free = 0;
    g->nodes[2].parent = 1;
    g->nodes[1].from = g->nodes[2].from = 9;
    g->nodes[1].squares[0] = g->nodes[2].squares[0] = 13;
    // Nodes 1 and 2 are each other's parent; the walk must stop and return false. b still equals
    // the start position afterwards.
    EXPECT_FALSE(PositionAtNode(1, *g, b)); // a loop in memory ends
    EXPECT_EQ(b, StartPosition64);
}

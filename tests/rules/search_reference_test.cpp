// The built-in engine against the frozen copy of the one it replaced: positions from random play of
// every variant, searched by both root drivers to the same depth with tables of the same size, with
// and without the stand-in database, must give the same nodes, evaluations, root order and scores.
#include "movegen_test_util.h"
#include "reference_search.h"
#include "search_test_util.h"
#include "sets_search.h"

#include "rules/evaluation.h"
#include "rules/search_root.h"

#include <gtest/gtest.h>

#include <random>

namespace {

#ifdef VQ_SANITIZED
constexpr int PositionsPerVariant = 60;
#else
constexpr int PositionsPerVariant = 300;
#endif

class SearchReference : public testing::TestWithParam<TGameType> {};

TEST_P(SearchReference, SameNodesOrderAndScores) {
    const TGameType v = GetParam();
    // The seed depends only on the variant, so a position that fails comes back at the same index
    // on every run.
    std::mt19937 rng(31u * v);
    reference::TList list;
    for (int i = 0; i < PositionsPerVariant; ++i) {
        TBoard b = StartPositionOf(v);
        int side = 0;
        // Random play of 0 to 69 plies, moved by the older reference generator rather than the
        // engine under test, ends early at a side with no move.
        for (int p = static_cast<int>(rng() % 70); p > 0; --p) {
            reference::FindMoves(b, side, list, v);
            if (list.empty()) break;
            reference::MakeMove(list[rng() % list.size()], b, v);
            side = 1 - side;
        }
        const bool edb = i % 2 == 1;
        // The remainder gives depth 5 or 6 for International and 5 to 8 for the other variants.
        const int depth = 5 + static_cast<int>(rng() % (v == gtInternational ? 2 : 4));
        // Every third position (i % 3 == 0) gets 4096 entries; the others get 65536.
        const std::size_t entries = i % 3 == 0 ? 4096 : 1u << 16; // a small table fills to half
        SCOPED_TRACE(testing::Message() << "position " << i << " side " << side << " depth " << depth
                                        << (edb ? " with database" : ""));

        const TEdbProbe probe = edb ? search_test::FakeEdb : TEdbProbe{};
        // The engine's table below gets the same entry count, with its keys drawn from a generator
        // seeded with 1.
        const reference::TRootOutcome want = reference::RunRootSearch(b, side, v, depth, entries, probe);
        THashTable table;
        TEngineRandom keys(1);
        table.Allocate(entries);
        table.InitKeys(keys);
        TRootSearchLimits limits;
        limits.maxDepth = depth;
        TEngineRandom choice(5);
        const TRootSearchResult got = RunRootSearch(b, side, v, limits, {&table, probe, &choice});

        // An ASSERT is used here so that a length mismatch stops the case before the loop indexes
        // both lists by the reference's size.
        ASSERT_EQ(got.moves.size(), want.moves.size());
        if (want.moves.empty()) continue;
        EXPECT_EQ(got.completedDepth, want.completedDepth);
        // The engine's node count is read as the number of probes its table received.
        EXPECT_EQ(table.ProbeCount(), want.nodes);
        EXPECT_EQ(got.evaluations, want.evaluations);
        for (std::size_t m = 0; m < want.moves.size(); ++m) {
            // Both sides sort by score, so moves with equal scores must also come out in the same
            // order.
            EXPECT_TRUE(got.moves[m].SameMove(want.moves[m])) << m;
            EXPECT_EQ(got.scores[m].score, want.scores[m]) << m;
        }
    }
}

// The copy of the search the present one replaced is the benchmark's old figure: from each start
// position it searches the same tree.
TEST_P(SearchReference, ReplacedSearchSearchesTheSameTree) {
    const TGameType v = GetParam();
    // Runs one root driver on a fresh 65536-entry table to depth 6 without a database, and passes
    // its probe count back through `nodes`.
    auto search = [&](auto run, std::uint32_t& nodes) {
        THashTable table;
        TEngineRandom keys(1);
        table.Allocate(1u << 16);
        table.InitKeys(keys);
        TRootSearchLimits limits;
        limits.maxDepth = 6;
        TEngineRandom choice(5);
        const TRootSearchResult r = run(limits, TRootSearchSetup{&table, {}, &choice});
        nodes = table.ProbeCount();
        return r;
    };
    const TBoard& start = StartPositionOf(v);
    std::uint32_t newNodes = 0, oldNodes = 0;
    const TRootSearchResult got =
        search([&](const TRootSearchLimits& l,
                   const TRootSearchSetup& s) { return RunRootSearch(start, 0, v, l, s); },
               newNodes);
    const TRootSearchResult want =
        search([&](const TRootSearchLimits& l,
                   const TRootSearchSetup& s) { return reference_sets::RunRootSearch(start, 0, v, l, s); },
               oldNodes);
    // The same tree shows up as equal probe counts and equal evaluation counts.
    EXPECT_EQ(newNodes, oldNodes);
    EXPECT_EQ(got.evaluations, want.evaluations);
    ASSERT_EQ(got.moves.size(), want.moves.size());
    for (std::size_t m = 0; m < want.moves.size(); ++m) {
        EXPECT_TRUE(got.moves[m].SameMove(want.moves[m])) << m;
        EXPECT_EQ(got.scores[m].score, want.scores[m].score) << m;
    }
}

// The array is indexed by the variant number itself, so slot 0 stays empty and the names must
// follow the variant numbering.
std::string VariantName(const testing::TestParamInfo<TGameType>& info) {
    static const char* const names[] = {"",     "Russian", "English",       "Brazilian",
                                        "Pool", "Italian", "International", "Czech"};
    return names[info.param];
}

// Each test runs once for each of the seven variants, under the name VariantName gives it.
INSTANTIATE_TEST_SUITE_P(AllVariants, SearchReference,
                         testing::Values(gtRussian, gtEnglish, gtBrazilian, gtPool, gtItalian,
                                         gtInternational, gtCzech),
                         VariantName);

} // namespace

// The duplicate matcher against its frozen earlier version, which compared every pair of a run:
// on random databases of each variant with planted copies, prefixes and renamed copies, every
// choice of the dialog lists the same games in the same order and marks the same ones. A progress
// that asks to stop shows what a cancelled run keeps.

#include "gamedb/list/duplicate_match.h"
#include "gamedb/list/game_list.h"
#include "gamedb/ui_seams/progress.h"
#include "gamedb_test_util.h"
#include "reference_duplicate_match.h"
#include "tests/support/deleted_marks.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace gamedb_test;

namespace {

// `g` with only the first `plies` moves of its main line and no variation.
std::unique_ptr<TGame> MainLinePrefix(const TGame& g, int plies) {
    auto out = std::make_unique<TGame>(g);
    std::vector<int> line;
    for (int node = 0; int(line.size()) < plies;) {
        const TNodeList children = ListChildNodes(node, g);
        if (children.empty() || !g.nodes[children[0]].mainLine) break;
        node = children[0];
        line.push_back(node);
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        TMove& m = out->nodes[i + 1];
        m = g.nodes[line[i]];
        m.parent = static_cast<std::uint16_t>(i);
        m.mainLine = 1;
        m.free = 0;
        out->commentBefore[i + 1].clear();
        out->commentAfter[i + 1].clear();
    }
    out->header.nodeCount = static_cast<std::uint16_t>(line.size());
    return out;
}

// Short and long random games of `variant` (0: any), names and years from small pools so that the
// other criteria split the runs, and later games that are copies, prefixes or renamed copies of
// earlier ones. Short games share their first moves, which makes long runs under "Partial length".
void WriteMatchDatabase(const std::string& path, TGameType variant, std::uint32_t seed, int count) {
    TGameDatabase db;
    ASSERT_TRUE(CreateDatabase(path, db));
    TRandom rng(seed);
    std::vector<std::unique_ptr<TGame>> games;
    const char* const names[] = {"Ann", "Bob", "Eve"};
    for (int n = 0; n < count; ++n) {
        std::unique_ptr<TGame> g;
        if (n > 8 && rng.Percent(45)) {
            const TGame& earlier = *games[std::size_t(rng.Below(int(games.size())))];
            switch (rng.Below(4)) {
            case 0:
                g = MainLinePrefix(earlier, rng.Between(0, 6));
                break;
            case 1:
                g = std::make_unique<TGame>(earlier);
                g->white = names[rng.Below(3)];
                break;
            case 2:
                g = std::make_unique<TGame>(earlier);
                g->header.year = static_cast<std::uint16_t>(1990 + rng.Below(2));
                break;
            default:
                g = std::make_unique<TGame>(earlier);
                break;
            }
        } else {
            test_support::TRandomGameOptions o;
            o.variant = variant;
            o.moves = rng.Percent(50) ? rng.Between(0, 5) : rng.Between(6, 40);
            o.setUpPercent = 10;
            o.comments = false;
            g = std::move(test_support::RandomGame(rng, o).game);
            g->white = names[rng.Below(3)];
            g->black = names[rng.Below(3)];
            g->tournament = names[rng.Below(2)];
            g->header.round = static_cast<std::uint8_t>(rng.Below(2));
            g->header.subround = 0;
            g->header.year = static_cast<std::uint16_t>(1990 + rng.Below(2));
        }
        ASSERT_EQ(WriteGame(*g, 0, db, false), TDbStatus::Ok);
        ++db.gameCount;
        games.push_back(std::move(g));
    }
    ASSERT_TRUE(SaveDatabase(db));
    CloseDatabase(db);
}

struct TRun {
    std::vector<int> listed, deleted;
    bool operator==(const TRun&) const = default;
};

template <class F> TRun RunOn(TGameDatabase& db, F match) {
    EXPECT_TRUE(test_support::SetDeletedMarks(db, {}));
    TGameList list;
    match(list);
    TRun out;
    for (const TGameListEntry& e : list.Entries())
        out.listed.push_back(e.gameNumber);
    out.deleted = test_support::DeletedMarks(db);
    return out;
}

class DuplicateMatchReference : public TDbTest {};

TEST_F(DuplicateMatchReference, EveryChoiceListsAndMarksAsThePairwiseMatcher) {
    struct TCriteria {
        bool moves, names, year, tournament;
    };
    const TCriteria criteria[] = {{true, false, false, false},
                                  {true, true, false, false},
                                  {true, true, true, true},
                                  {false, true, true, false}};
    for (TGameType variant = 0; variant <= 7; ++variant) {
        const std::string path = Path("m" + std::to_string(variant) + ".vqb");
        WriteMatchDatabase(path, variant, 100u + variant, 260);
        TGameDatabase db;
        ASSERT_EQ(OpenDatabase(path, db), TOpenResult::Opened);
        std::size_t found = 0;
        for (const TCriteria& c : criteria)
            for (int bits = 0; bits < 8; ++bits) {
                TDuplicateOptions o;
                o.moves = c.moves;
                o.names = c.names;
                o.year = c.year;
                o.tournament = c.tournament;
                o.fast = bits & 1;
                o.withoutCaptures = bits & 2;
                o.partialLength = bits & 4;
                SCOPED_TRACE("variant " + std::to_string(variant) + " moves " + std::to_string(c.moves) +
                             " names " + std::to_string(c.names) + " year " + std::to_string(c.year) +
                             " fast " + std::to_string(o.fast) + " w/o captures " +
                             std::to_string(o.withoutCaptures) + " partial " +
                             std::to_string(o.partialLength));
                const TRun old = RunOn(db, [&](TGameList& list) {
                    reference_match::MatchDuplicateGames(db, list, o, SilentProgress());
                });
                TDuplicateResult r;
                const TRun now = RunOn(
                    db, [&](TGameList& list) { r = MatchDuplicateGames(db, list, o, SilentProgress()); });
                EXPECT_EQ(now, old);
                EXPECT_EQ(r.status, TDbStatus::Ok);
                EXPECT_FALSE(r.cancelled);
                EXPECT_EQ(r.compared, r.total);
                found += old.listed.size();
            }
        EXPECT_GT(found, 500u) << "the database holds too few copies to show anything";
        CloseDatabase(db);
    }
}

// Asks to stop at its `stopAt`th step.
class TStoppingProgress final : public IProgress {
  public:
    explicit TStoppingProgress(int stopAt) : m_stopAt(stopAt) {}
    void BeginProgress(const std::string&, const std::string&, std::int64_t, std::int64_t) override {}
    void StepProgress(std::int64_t, std::int64_t) override { ++m_steps; }
    void EndProgress() override {}
    bool CancelRequested() const override { return m_steps >= m_stopAt; }

  private:
    int m_stopAt, m_steps = 0;
};

TEST_F(DuplicateMatchReference, AStoppedRunKeepsTheMarksOfTheGamesComparedSoFar) {
    const std::string path = Path("stop.vqb");
    WriteMatchDatabase(path, gtRussian, 7, 1500);
    TGameDatabase db;
    ASSERT_EQ(OpenDatabase(path, db), TOpenResult::Opened);
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "without fast");
        TDuplicateOptions o;
        o.fast = fast;
        const TRun whole =
            RunOn(db, [&](TGameList& list) { MatchDuplicateGames(db, list, o, SilentProgress()); });
        // Loading steps at every 1,000th game: a stop there lists and marks nothing.
        TDuplicateResult r;
        TGameList before;
        const TRun loading = RunOn(db, [&](TGameList& list) {
            list.Append(5);
            TStoppingProgress stop(1);
            r = MatchDuplicateGames(db, list, o, stop);
            before = list;
        });
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(r.compared, 0);
        EXPECT_EQ(loading.deleted, std::vector<int>{});
        EXPECT_EQ(before.Count(), 1) << "the list is left as it was";
        // Matching steps every 100 records: a stop there keeps what the records before found, which
        // is the start of the whole run's list.
        const TRun part = RunOn(db, [&](TGameList& list) {
            TStoppingProgress stop(1 + 1 + 5); // the loading step, then six steps of matching
            r = MatchDuplicateGames(db, list, o, stop);
        });
        EXPECT_TRUE(r.cancelled);
        EXPECT_GT(r.compared, 0);
        EXPECT_LT(r.compared, r.total);
        EXPECT_EQ(r.total, 1500);
        EXPECT_EQ(r.listed, int(part.listed.size()));
        ASSERT_LT(part.listed.size(), whole.listed.size());
        ASSERT_FALSE(part.listed.empty());
        EXPECT_TRUE(std::equal(part.listed.begin(), part.listed.end(), whole.listed.begin()));
        for (int n : part.deleted)
            EXPECT_TRUE(std::binary_search(whole.deleted.begin(), whole.deleted.end(), n)) << n;
        EXPECT_EQ(int(part.deleted.size()), r.marked);
    }
    CloseDatabase(db);
}

} // namespace

// The tournaments list against its frozen earlier version: on a database of many tournaments, sites
// and years, with names that differ only in letter case, a name stored twice (as a damaged name file
// holds it) and indices past the lists, the entries, every grid and the saved text are the same.

#include "gamedb/list/tournament_list.h"
#include "list_tools_fixture.h"
#include "reference_tournament_list.h"

#include <algorithm>

using namespace gamedb_test;

namespace {

class TournamentListReference : public TListToolsTest {};

TEST_F(TournamentListReference, EntriesGridsAndTextAreThoseOfTheEarlierList) {
    TRandom random(5);
    const std::vector<std::string> tournaments = {
        "", "Cup", "cup", "CUP", "Open", "\xCA\xF3\xE1\xEE\xEA", "Open 2"};
    const std::vector<std::string> sites = {"", "Town", "town", "Port"};
    std::vector<THead> heads;
    for (int i = 0; i < 400; ++i)
        heads.push_back({"a", "b", tournaments[std::size_t(random.Below(7))],
                         sites[std::size_t(random.Below(4))],
                         random.Percent(10) ? 0 : 1990 + random.Below(4)});
    Make(heads);
    // A name stored twice, and records pointing at it and past the lists' ends.
    const std::uint32_t twin = std::uint32_t(db.tournaments.Size());
    db.tournaments.Append(db.tournaments[1]);
    const std::uint32_t error = std::uint32_t(db.sites.Size());
    db.sites.Append("ERROR!!!");
    for (int n = 1; n <= 400; n += 7) {
        TGameIndexRecord r;
        ASSERT_EQ(ReadIndexRecord(db, n, r), TDbStatus::Ok);
        switch (n % 4) {
        case 0:
            r.tournament = static_cast<std::uint16_t>(twin);
            break;
        case 1:
            r.tournament = 60000;
            break;
        case 2:
            r.site = static_cast<std::uint16_t>(error);
            break;
        default:
            r.site = 65535;
            break;
        }
        ASSERT_EQ(WriteIndexRecord(db, n, r), TDbStatus::Ok);
    }
    // Every game, and a searched list: a part of the games in another order.
    std::vector<TGameList> lists(2);
    lists[0].Reset(db.gameCount);
    std::vector<int> some;
    for (int n = 1; n <= db.gameCount; ++n)
        if (random.Percent(60)) some.push_back(n);
    std::reverse(some.begin(), some.end());
    for (int n : some)
        lists[1].Append(n);

    for (const TGameList& l : lists) {
        TTournamentList now;
        reference_tournaments::TTournamentList old;
        ASSERT_EQ(BuildTournamentList(db, l, now), TDbStatus::Ok);
        ASSERT_EQ(reference_tournaments::BuildTournamentList(db, l, old), TDbStatus::Ok);
        ASSERT_EQ(now.Entries().size(), old.Entries().size());
        ASSERT_GT(now.Entries().size(), 40u);
        for (std::size_t i = 0; i < now.Entries().size(); ++i) {
            const TTournEntry& a = now.Entries()[i];
            const reference_tournaments::TTournEntry& b = old.Entries()[i];
            EXPECT_EQ(std::tie(a.tournament, a.site, a.year, a.games),
                      std::tie(b.tournament, b.site, b.year, b.games))
                << "entry " << i;
        }
        for (const int minCount : {0, 1, 3})
            for (const bool blanks : {false, true}) {
                const TTournamentGrid g = FillTournamentGrid(now, minCount, blanks);
                const reference_tournaments::TTournamentGrid h =
                    reference_tournaments::FillTournamentGrid(old, minCount, blanks);
                EXPECT_EQ(g.rows, h.rows);
                EXPECT_EQ(g.totals, h.totals);
                EXPECT_EQ(TournamentListText(g), reference_tournaments::TournamentListText(h));
            }
        // A game added by hand after the build joins the entry of its names.
        const std::size_t before = now.Entries().size();
        const TTournEntry first = now.Entries()[0];
        EXPECT_EQ(now.AddTournament(first.tournament, first.site, first.year), 0u);
        EXPECT_EQ(now.Entries()[0].games, first.games + 1);
        EXPECT_EQ(now.AddTournament("new", "", 1), before);
    }
}

} // namespace

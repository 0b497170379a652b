/*
 * Counts the listed games per distinct (tournament, site, year), lays the counts out as a grid,
 * and writes the grid as text. BuildTournamentList reads every index record once and sends each
 * listed game to AddTournament or AddGame, so entries keep the order in which their triple first
 * appears. FillTournamentGrid filters and numbers those entries under a header row, and
 * SaveTournamentList writes the rows as comma-separated text.
 */
#include "reference_tournament_list.h"

#include "gamedb/list/game_list_sort.h"
#include "platform/atomic_file.h"
#include "rules/file_names.h"

namespace reference_tournaments {

namespace {

// Example: ("Cup", "", 1999) gives "3:Cup0:1999".
std::string JoinedKey(const std::string& tournament, const std::string& site, std::int32_t year) {
    // Each name behind its length: names from a file may hold any byte, so no separator would do.
    return std::to_string(tournament.size()) + ':' + tournament + std::to_string(site.size()) + ':' + site +
           std::to_string(year);
}

} // namespace

void TTournamentList::Clear() {
    m_entries.clear();
    m_index.clear();
}

std::size_t TTournamentList::AddTournament(const std::string& tournament, const std::string& site,
                                           std::int32_t year) {
    // A new key gets the index the entry is about to take; a known key adds one game to its
    // existing entry. Either way the caller gets the entry's index.
    const auto [it, added] = m_index.try_emplace(JoinedKey(tournament, site, year), m_entries.size());
    if (added)
        m_entries.push_back({tournament, site, year, 1});
    else
        AddGame(it->second);
    return it->second;
}

TDbStatus BuildTournamentList(const TGameDatabase& db, const TGameList& list, TTournamentList& out) {
    out.Clear();
    if (!db.open) return TDbStatus::NotOpen;
    std::vector<TGameIndexRecord> records;
    if (const TDbStatus s = ReadAllIndexRecords(db, records); s != TDbStatus::Ok) return s;
    // Most games repeat a (tournament, site, year) of their stored indices: those find their entry
    // without building the names again.
    std::unordered_map<std::uint64_t, std::size_t> byIndex;
    for (const TGameListEntry& e : list.Entries()) {
        // A game number outside 1..records.size() empties the result before returning, so no
        // partial list is left behind.
        if (e.gameNumber < 1 || std::size_t(e.gameNumber) > records.size()) {
            out.Clear();
            return TDbStatus::NoSuchGame;
        }
        const TGameIndexRecord& r = records[std::size_t(e.gameNumber - 1)];
        // The stored tournament, site and year indices packed into one word. Different indices
        // that name the same strings still meet in one entry through AddTournament's name key.
        const std::uint64_t key =
            (std::uint64_t(r.tournament) << 32) | (std::uint64_t(r.site) << 16) | r.year;
        if (const auto it = byIndex.find(key); it != byIndex.end())
            out.AddGame(it->second);
        else
            byIndex.emplace(
                key, out.AddTournament(TournamentName(r.tournament, db), SiteName(r.site, db), r.year));
    }
    return TDbStatus::Ok;
}

TTournamentGrid FillTournamentGrid(const TTournamentList& list, std::int32_t minCount, bool hideBlanks) {
    TTournamentGrid grid;
    grid.rows.push_back({"No", "Tournament", "Site", "Year", "Count"});
    for (const TTournEntry& e : list.Entries()) {
        // With minCount 1, tournaments of a single game are hidden. "No" counts only the rows
        // shown.
        if (e.games <= minCount || (hideBlanks && e.tournament.empty())) continue;
        ++grid.shown;
        grid.games += e.games;
        grid.rows.push_back({std::to_string(grid.shown), e.tournament, e.site, std::to_string(e.year),
                             std::to_string(e.games)});
    }
    grid.totals = "Tournaments=" + std::to_string(grid.shown) + ", games=" + std::to_string(grid.games);
    return grid;
}

std::string TournamentListText(const TTournamentGrid& grid) {
    std::string text;
    // Row 0 is the header and is left out; each line ends in CRLF.
    for (std::size_t r = 1; r < grid.rows.size(); ++r) {
        const auto& row = grid.rows[r];
        text += row[0] + ',' + row[1] + ',' + row[2] + ',' + row[3] + ',' + row[4] + "\r\n";
    }
    return text;
}

TIoStatus SaveTournamentList(const TTournamentGrid& grid, const std::string& fileName) {
    // The file name's extension is replaced by .txt.
    return AtomicWriteFile(StripExtension(fileName) + ".txt", TournamentListText(grid));
}

} // namespace reference_tournaments

#include "gamedb/list/tournament_list.h"

#include "gamedb/store/game_index_record.h"
#include "platform/atomic_file.h"
#include "rules/file_names.h"

#include <algorithm>
#include <string_view>

namespace {

std::string JoinedKey(const std::string& tournament, const std::string& site, std::int32_t year) {
    // Each name behind its length: names from a file may hold any byte, so no separator would do.
    return std::to_string(tournament.size()) + ':' + tournament + std::to_string(site.size()) + ':' + site +
           std::to_string(year);
}

} // namespace

void TTournamentList::Clear() {
    m_entries.clear();
    m_index.clear();
    m_indexed = true;
}

std::size_t TTournamentList::AddTournament(const std::string& tournament, const std::string& site,
                                           std::int32_t year) {
    if (!m_indexed) {
        m_indexed = true;
        m_index.reserve(m_entries.size());
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_index.emplace(JoinedKey(m_entries[i].tournament, m_entries[i].site, m_entries[i].year), i);
    }
    const auto [it, added] = m_index.try_emplace(JoinedKey(tournament, site, year), m_entries.size());
    if (added)
        m_entries.push_back({tournament, site, year, 1});
    else
        AddGame(it->second);
    return it->second;
}

namespace {

// For each index of a name list, the first index holding the same name (exactly); an index past the
// list reads "ERROR!!!", which stands as `size` unless the list holds that name.
class TNameNumbers {
  public:
    TNameNumbers(const TNameList& names, const std::string& missing) {
        const std::size_t n = names.Size();
        m_first.resize(n);
        std::unordered_map<std::string_view, std::uint32_t> seen;
        seen.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            m_first[i] = seen.try_emplace(std::string_view(names[i]), std::uint32_t(i)).first->second;
        const auto it = seen.find(missing);
        m_missing = it != seen.end() ? it->second : std::uint32_t(n);
    }
    std::uint32_t Of(std::uint32_t index) const {
        return index < m_first.size() ? m_first[index] : m_missing;
    }

  private:
    std::vector<std::uint32_t> m_first;
    std::uint32_t m_missing = 0;
};

// Entry numbers by a 64-bit key, open addressing: one probe per game where a node map would
// allocate and chase pointers.
class TEntryTable {
  public:
    // Room for `keys` keys without growing.
    explicit TEntryTable(std::size_t keys) {
        std::size_t n = 1024;
        while (n < keys * 2)
            n *= 2;
        m_slots.assign(n, TSlot{});
    }
    // The entry of `key`, or `fresh` (which it then records) when the key is new.
    std::uint32_t FindOrAdd(std::uint64_t key, std::uint32_t fresh) {
        if ((m_used + 1) * 2 > m_slots.size()) Grow();
        std::size_t i = Hash(key) & (m_slots.size() - 1);
        for (;; i = (i + 1) & (m_slots.size() - 1)) {
            TSlot& s = m_slots[i];
            if (s.entry == Empty) {
                s = {key, fresh};
                ++m_used;
                return fresh;
            }
            if (s.key == key) return s.entry;
        }
    }

  private:
    static constexpr std::uint32_t Empty = 0xFFFFFFFFu;
    struct TSlot {
        std::uint64_t key = 0;
        std::uint32_t entry = Empty;
    };
    static std::size_t Hash(std::uint64_t k) {
        k ^= k >> 33;
        k *= 0xFF51AFD7ED558CCDull;
        k ^= k >> 33;
        return std::size_t(k);
    }
    void Grow() {
        std::vector<TSlot> old = std::move(m_slots);
        m_slots.assign(std::max<std::size_t>(1024, old.size() * 2), TSlot{});
        m_used = 0;
        for (const TSlot& s : old)
            if (s.entry != Empty) FindOrAdd(s.key, s.entry);
    }

    std::vector<TSlot> m_slots;
    std::size_t m_used = 0;
};

} // namespace

TDbStatus BuildTournamentList(const TGameDatabase& db, const TGameList& list, TTournamentList& out) {
    out.Clear();
    if (!db.open) return TDbStatus::NotOpen;
    const TNameNumbers tournaments(db.tournaments, TournamentName(std::uint32_t(db.tournaments.Size()), db));
    const TNameNumbers sites(db.sites, SiteName(std::uint32_t(db.sites.Size()), db));
    // Of each game only its tournament, site and year, read in large blocks: an eighth of the
    // index's size in memory. Name numbers stay below 65,537, so each takes 24 bits beside the
    // 16-bit year; the stored indices come back from the key for the names.
    const std::int32_t count = IndexRecordCount(db);
    std::vector<std::uint64_t> keys(std::size_t(std::max(count, 0)));
    std::vector<std::uint32_t> stored(keys.size()); // tournament << 16 | site, as stored
    constexpr std::int32_t BlockRecords = 8192;
    std::vector<std::uint8_t> block(std::size_t(std::min(count, BlockRecords)) * IndexRecordSize);
    for (std::int32_t first = 0; first < count; first += BlockRecords) {
        const std::int32_t n = std::min(BlockRecords, count - first);
        if (!db.indexFile.ReadAt(std::uint64_t(first) * IndexRecordSize, block.data(),
                                 std::size_t(n) * IndexRecordSize))
            return TDbStatus::IoError;
        for (std::int32_t i = 0; i < n; ++i) {
            const std::uint8_t* r = block.data() + std::size_t(i) * IndexRecordSize;
            const std::uint32_t tournament = r[18] | (r[19] << 8), site = r[20] | (r[21] << 8);
            const std::uint32_t year = r[26] | (r[27] << 8);
            keys[std::size_t(first + i)] = (std::uint64_t(tournaments.Of(tournament)) << 40) |
                                           (std::uint64_t(sites.Of(site)) << 16) | year;
            stored[std::size_t(first + i)] = tournament << 16 | site;
        }
    }
    TEntryTable table(std::size_t(list.Count()));
    std::vector<TTournEntry>& entries = out.m_entries;
    out.m_indexed = false;
    for (const TGameListEntry& e : list.Entries()) {
        if (e.gameNumber < 1 || e.gameNumber > count) {
            out.Clear();
            return TDbStatus::NoSuchGame;
        }
        const std::size_t g = std::size_t(e.gameNumber - 1);
        const std::uint32_t entry = table.FindOrAdd(keys[g], std::uint32_t(entries.size()));
        if (entry == entries.size())
            entries.push_back({TournamentName(stored[g] >> 16, db), SiteName(stored[g] & 0xFFFF, db),
                               std::int32_t(keys[g] & 0xFFFF), 1});
        else
            ++entries[entry].games;
    }
    return TDbStatus::Ok;
}

TTournamentGrid FillTournamentGrid(const TTournamentList& list, std::int32_t minCount, bool hideBlanks) {
    TTournamentGrid grid;
    grid.rows.reserve(list.Entries().size() + 1);
    grid.rows.push_back({"No", "Tournament", "Site", "Year", "Count"});
    for (const TTournEntry& e : list.Entries()) {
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
    std::size_t size = 0;
    for (std::size_t r = 1; r < grid.rows.size(); ++r)
        for (const std::string& field : grid.rows[r])
            size += field.size() + 1;
    text.reserve(size + grid.rows.size());
    for (std::size_t r = 1; r < grid.rows.size(); ++r) {
        const auto& row = grid.rows[r];
        for (std::size_t f = 0; f < row.size(); ++f) {
            text += row[f];
            text += f + 1 < row.size() ? "," : "\r\n";
        }
    }
    return text;
}

TIoStatus SaveTournamentList(const TTournamentGrid& grid, const std::string& fileName) {
    return AtomicWriteFile(StripExtension(fileName) + ".txt", TournamentListText(grid));
}

#include "gamedb/list/duplicate_match.h"

#include "gamedb/list/database_commands.h"
#include "gamedb/store/game_block.h"
#include "gamedb/store/game_block_reader.h"
#include "gamedb/store/game_index_record.h"
#include "gamedb/store/move_bytes.h"
#include "gamedb/text/message_table.h"
#include "rules/notation.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace {

constexpr std::size_t IndexBlockRecords = 8192;

const char* const Caption = "Match Games";

TDbStatus ReadAllIndexRecords(const TGameDatabase& db, std::vector<TGameIndexRecord>& records) {
    const std::size_t count = std::size_t(IndexRecordCount(db));
    records.resize(count);
    std::vector<std::uint8_t> bytes;
    for (std::size_t first = 0; first < count; first += IndexBlockRecords) {
        const std::size_t n = std::min(IndexBlockRecords, count - first);
        bytes.resize(n * IndexRecordSize);
        if (!db.indexFile.ReadAt(std::uint64_t(first) * IndexRecordSize, bytes.data(), bytes.size()))
            return TDbStatus::IoError;
        for (std::size_t i = 0; i < n; ++i)
            DecodeIndexRecord(bytes.data() + i * IndexRecordSize, records[first + i]);
    }
    return TDbStatus::Ok;
}

} // namespace

std::string DuplicateMovesKey(const TGame& g, int mode) {
    std::string key;
    const TGameType variant = g.header.variant;
    if (!IsValidVariant(variant)) return key;
    // The child each node's list puts first among those with the main-line flag: the highest
    // numbered flagged child (a sound tree has at most one). Found in one pass, not one per ply.
    std::array<std::uint16_t, NodeSlots> next{};
    const int count = std::min<int>(g.header.nodeCount, MaxNodes);
    for (int n = 1; n <= count; ++n) {
        const TMove& m = g.nodes[n];
        if (!m.free && m.mainLine && m.parent <= MaxNodes) next[m.parent] = static_cast<std::uint16_t>(n);
    }
    int node = 0;
    // A damaged tree could hold a cycle; a main line never has more plies than nodes.
    for (int plies = 0; next[node] != 0 && plies < MaxNodes; ++plies) {
        node = next[node];
        const TMove& m = g.nodes[node];
        if (mode == 1 && m.captures) continue;
        // "x" between the squares of a capture: without it "1x21" and "12x1" would both read "121".
        key += MoveToText(m, variant, false, "x");
        key += KeySeparator;
    }
    return key;
}

std::string NamesKey(const std::string& white, const std::string& black) {
    return white + KeySeparator + black;
}

std::string TournamentKey(const std::string& tournament, int round, int subround) {
    return tournament + KeySeparator + std::to_string(round) + KeySeparator + std::to_string(subround);
}

void SortDoubRecs(std::vector<TDoubRec>& records) {
    std::sort(records.begin(), records.end(), [](const TDoubRec& a, const TDoubRec& b) {
        if (a.start != b.start) return a.start < b.start;
        const int c = a.movesKey.compare(b.movesKey); // char_traits<char> compares as unsigned bytes
        return c != 0 ? c < 0 : a.gameNumber < b.gameNumber;
    });
}

namespace {

// SameMovesKey, also in the loop over every pair of games, where it must stay inline: the keys
// first, as they differ for almost every pair (most often in length).
inline bool MovesKeysMatch(const TDoubRec& x, const TDoubRec& y, bool partialLength) {
    // The same moves are another game in another variant or from another start, and a game
    // without moves has nothing that could show it is a copy.
    if (!partialLength) return x.movesKey == y.movesKey && x.start == y.start && !x.movesKey.empty();
    const std::size_t n = std::min(x.movesKey.size(), y.movesKey.size());
    return x.movesKey.compare(0, n, y.movesKey, 0, n) == 0 && x.start == y.start && n != 0;
}

} // namespace

bool SameMovesKey(const TDoubRec& x, const TDoubRec& y, bool partialLength) {
    return MovesKeysMatch(x, y, partialLength);
}

bool SameGameForMatch(const TDoubRec& x, const TDoubRec& y, const TDuplicateOptions& options) {
    return x.year == y.year && x.namesKey == y.namesKey && x.tournamentKey == y.tournamentKey &&
           (!options.moves || MovesKeysMatch(x, y, options.partialLength));
}

void ForEachFastRun(const std::vector<TDoubRec>& records, const TDuplicateOptions& options,
                    const std::function<bool(std::size_t lo, std::size_t hi)>& onRun) {
    // Without "Moves" every key is empty: under "Complete length" they all agree (one run), under
    // "Partial length" none does (length 0).
    const auto sameRun = [&](const TDoubRec& x, const TDoubRec& y) {
        return options.moves ? SameMovesKey(x, y, options.partialLength) : !options.partialLength;
    };
    std::size_t i = 0;
    while (i < records.size()) {
        // Each run starts where the last ended: a record whose key matches nothing (an empty key)
        // is a run of its own, and the walk always moves on.
        std::size_t j = i;
        while (j + 1 < records.size() && sameRun(records[i], records[j + 1]))
            ++j;
        if (!onRun(i, j)) return;
        i = j + 1;
    }
}

TDbStatus TDuplicateMatcher::Load() {
    m_records.clear();
    m_result = {};
    std::vector<TGameIndexRecord> index;
    if (const TDbStatus s = ReadAllIndexRecords(m_db, index); s != TDbStatus::Ok) return s;
    const std::size_t count = index.size();

    // The games in the order of their blocks in the move file.
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    if (m_options.moves)
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return index[a].offset < index[b].offset; });

    std::vector<TDoubRec> records(count);
    std::vector<std::uint8_t> readable(count, 1);
    TGameBlockReader reader(m_db);
    auto scratch = std::make_unique<TGame>(); // never the main window's game
    // One number per variant and start key met, so that the matching compares one integer.
    std::map<std::pair<TGameType, TPositionKey>, std::uint32_t> starts;
    for (std::size_t k = 0; k < count; ++k) {
        if ((k + 1) % 1000 == 0) {
            m_progress.StepProgress(std::int64_t(k + 1), 0);
            if (m_progress.CancelRequested()) {
                m_records.clear();
                m_result.cancelled = true;
                m_result.total = std::int32_t(count);
                return TDbStatus::Ok;
            }
        }
        const std::uint32_t i = order[k];
        const TGameIndexRecord& r = index[i];
        TDoubRec& rec = records[i];
        rec.gameNumber = i + 1;
        if (m_options.names) rec.namesKey = NamesKey(PlayerName(r.white, m_db), PlayerName(r.black, m_db));
        if (m_options.tournament)
            rec.tournamentKey = TournamentKey(TournamentName(r.tournament, m_db), r.round, r.subround);
        if (m_options.year) rec.year = r.year;
        if (!m_options.moves) continue;
        const TDbStatus read = reader.Read(r, *scratch);
        if (read == TDbStatus::IoError) return read;
        if (read != TDbStatus::Ok) {
            readable[i] = 0;
            continue;
        }
        rec.movesKey = DuplicateMovesKey(*scratch, m_options.withoutCaptures ? 1 : 0);
        rec.start =
            starts.try_emplace({r.variant, scratch->startKey}, std::uint32_t(starts.size())).first->second;
    }
    m_records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (readable[i])
            m_records.push_back(std::move(records[i]));
        else
            ++m_result.unreadable;
    }
    return TDbStatus::Ok;
}

TDbStatus TDuplicateMatcher::MarkLastCopy() {
    return SetDeletedMark(m_db, m_list, m_list.Count(), TMarkMode::Set);
}

namespace {

// Ranges up to this size are compared pair by pair: cheaper than grouping them.
constexpr std::size_t PairwiseRange = 12;

struct TClassKey {
    std::uint32_t names, tournament, start;
    std::uint16_t year;
    bool operator==(const TClassKey&) const = default;
};
struct TClassKeyHash {
    std::size_t operator()(const TClassKey& k) const {
        std::uint64_t h = (std::uint64_t(k.names) << 32 | k.tournament) * 0x9E3779B97F4A7C15ull;
        h ^= (std::uint64_t(k.start) << 16 | k.year) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        return std::size_t(h);
    }
};

// Numbers of equal strings, for grouping without comparing the strings again.
class TStringNumbers {
  public:
    std::uint32_t Of(const std::string& s) {
        return m_numbers.try_emplace(std::string_view(s), std::uint32_t(m_numbers.size())).first->second;
    }

  private:
    std::unordered_map<std::string_view, std::uint32_t> m_numbers; // views of the records' keys
};

// "Next still in play" over sorted slots, with path halving: removing a slot joins it to the next.
class TNextAlive {
  public:
    explicit TNextAlive(std::size_t n) : m_next(n + 1) { std::iota(m_next.begin(), m_next.end(), 0u); }
    std::uint32_t Find(std::uint32_t i) {
        while (m_next[i] != i) {
            m_next[i] = m_next[m_next[i]];
            i = m_next[i];
        }
        return i;
    }
    void Remove(std::uint32_t i) { m_next[i] = i + 1; }

  private:
    std::vector<std::uint32_t> m_next;
};

bool IsPrefix(const std::string& a, const std::string& b) {
    return a.size() <= b.size() && b.compare(0, a.size(), a) == 0;
}

} // namespace

void TDuplicateMatcher::AssignClasses() {
    if (m_classesAssigned) return;
    m_classesAssigned = true;
    TStringNumbers names, tournaments;
    std::unordered_map<TClassKey, std::uint32_t, TClassKeyHash> classes;
    for (TDoubRec& r : m_records) {
        const TClassKey k{names.Of(r.namesKey), tournaments.Of(r.tournamentKey),
                          m_options.moves ? r.start : 0u, r.year};
        r.matchClass = classes.try_emplace(k, std::uint32_t(classes.size())).first->second;
    }
}

bool TDuplicateMatcher::StepAt(std::size_t a) {
    if (a % 100 != 0) return true;
    m_progress.StepProgress(std::int64_t(a), 0);
    if (!m_progress.CancelRequested()) return true;
    m_result.cancelled = true;
    m_compared = a;
    return false;
}

bool TDuplicateMatcher::ListCopy(TDoubRec& a, TDoubRec& b, bool& listed) {
    if (!listed) {
        m_list.Append(std::int32_t(a.gameNumber));
        listed = true;
    }
    a.matched = 1;
    b.matched = 1;
    m_list.Append(std::int32_t(b.gameNumber));
    if (const TDbStatus s = MarkLastCopy(); s != TDbStatus::Ok) {
        m_result.status = s;
        return false;
    }
    ++m_result.marked;
    return true;
}

void TDuplicateMatcher::MatchPairs(std::size_t lo, std::size_t hi) {
    for (std::size_t a = lo; a < hi; ++a) {
        TDoubRec& ra = m_records[a];
        if (ra.matched) continue;
        if (!StepAt(a)) return;
        bool listed = false;
        for (std::size_t b = a + 1; b <= hi; ++b) {
            TDoubRec& rb = m_records[b];
            if (!SameGameForMatch(ra, rb, m_options)) continue;
            ra.matched = 1;
            // Already listed as the copy of an earlier game (possible under "Partial length"):
            // listing it again would show it twice and let the list outgrow the database.
            if (rb.matched) continue;
            if (!ListCopy(ra, rb, listed)) return;
        }
    }
}

void TDuplicateMatcher::MatchDuplicateRange(std::size_t lo, std::size_t hi) {
    if (m_records.empty() || Stopped()) return;
    hi = std::min(hi, m_records.size() - 1);
    if (lo >= hi) return;
    AssignClasses();
    if (hi - lo < PairwiseRange) return MatchPairs(lo, hi);

    const std::size_t n = hi - lo + 1;
    const bool keyed = m_options.moves;                    // the moves key takes part
    const bool partial = keyed && m_options.partialLength; // and may match by prefix
    // Slots: the records that can match at all (with "Moves", an empty key matches nothing), in
    // record order; sorted by class, then key, then order, so that a class is one stretch, equal
    // keys are runs, and the keys that begin with a key follow it.
    std::vector<std::uint32_t> slots;
    slots.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        if (!keyed || !m_records[lo + i].movesKey.empty()) slots.push_back(std::uint32_t(i));
    const auto rec = [&](std::uint32_t i) -> const TDoubRec& { return m_records[lo + i]; };
    std::sort(slots.begin(), slots.end(), [&](std::uint32_t x, std::uint32_t y) {
        const TDoubRec& a = rec(x);
        const TDoubRec& b = rec(y);
        if (a.matchClass != b.matchClass) return a.matchClass < b.matchClass;
        if (keyed) {
            const int c = a.movesKey.compare(b.movesKey);
            if (c != 0) return c < 0;
        }
        return x < y;
    });
    const std::size_t count = slots.size();
    constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> slotOf(n, None);
    for (std::size_t s = 0; s < count; ++s)
        slotOf[slots[s]] = std::uint32_t(s);

    // Groups: runs of slots of one class and (with "Moves") one key. Each group knows its
    // stretch of slots, the end of the slots whose keys begin with its key (its own end under
    // complete length), and under "Partial length" the nearest group whose key begins its own.
    struct TGroup {
        std::uint32_t first, last, subtreeEnd, parent, alive;
    };
    std::vector<TGroup> groups;
    std::vector<std::uint32_t> groupOf(count);
    std::vector<std::uint32_t> open; // groups whose keys begin the present one, innermost last
    for (std::size_t s = 0; s < count; ++s) {
        const TDoubRec& r = rec(slots[s]);
        if (s > 0) {
            const TDoubRec& q = rec(slots[s - 1]);
            if (q.matchClass == r.matchClass && (!keyed || q.movesKey == r.movesKey)) {
                groupOf[s] = std::uint32_t(groups.size() - 1);
                ++groups.back().last;
                ++groups.back().alive;
                continue;
            }
            groups.back().subtreeEnd = std::uint32_t(s - 1);
        }
        std::uint32_t parent = None;
        if (partial) {
            while (!open.empty()) {
                const TGroup& g = groups[open.back()];
                const TDoubRec& o = rec(slots[g.first]);
                if (o.matchClass == r.matchClass && IsPrefix(o.movesKey, r.movesKey)) break;
                groups[open.back()].subtreeEnd = std::uint32_t(s - 1);
                open.pop_back();
            }
            if (!open.empty()) parent = open.back();
            open.push_back(std::uint32_t(groups.size()));
        }
        groupOf[s] = std::uint32_t(groups.size());
        groups.push_back({std::uint32_t(s), std::uint32_t(s), std::uint32_t(s), parent, 1});
    }
    if (!groups.empty()) groups.back().subtreeEnd = std::uint32_t(count - 1);
    for (std::uint32_t g : open)
        groups[g].subtreeEnd = std::uint32_t(count - 1);

    // Nearest group on the prefix chain that still has a slot in play, with path halving.
    std::vector<std::uint32_t> up(groups.size());
    std::iota(up.begin(), up.end(), 0u);
    const auto nearest = [&](std::uint32_t g) {
        std::uint32_t root = g;
        while (root != None && up[root] != root)
            root = up[root];
        while (g != None && up[g] != g) { // a group out of play never comes back: compress
            const std::uint32_t next = up[g];
            up[g] = root;
            g = next;
        }
        return root;
    };
    TNextAlive alive(count);
    const auto take = [&](std::uint32_t s) {
        alive.Remove(s);
        TGroup& g = groups[groupOf[s]];
        if (--g.alive == 0) up[groupOf[s]] = g.parent;
    };

    // In record order: a slot still in play is a first game; every slot in play that matches it is
    // a later record (earlier ones are first games already passed or copies already listed).
    std::vector<std::uint32_t> copies;
    for (std::size_t i = 0; i < n; ++i) {
        if (!StepAt(lo + i)) return;
        const std::uint32_t s = slotOf[i];
        if (s == None || alive.Find(s) != s) continue; // matches nothing, or listed as a copy
        take(s);
        copies.clear();
        const TGroup& own = groups[groupOf[s]];
        for (std::uint32_t t = alive.Find(own.first); t <= own.subtreeEnd; t = alive.Find(t)) {
            copies.push_back(slots[t]);
            take(t);
        }
        for (std::uint32_t g = nearest(own.parent); g != None; g = nearest(groups[g].parent)) {
            for (std::uint32_t t = alive.Find(groups[g].first); t <= groups[g].last; t = alive.Find(t)) {
                copies.push_back(slots[t]);
                take(t);
            }
        }
        if (copies.empty()) continue;
        std::sort(copies.begin(), copies.end());
        bool listed = false;
        for (std::uint32_t c : copies)
            if (!ListCopy(m_records[lo + i], m_records[lo + c], listed)) return;
    }
}

TDuplicateResult TDuplicateMatcher::Match() {
    m_list.Clear();
    m_compared = 0;
    const std::int64_t count = std::int64_t(m_records.size());
    m_result.total = std::int32_t(count);
    if (m_options.fast) {
        m_progress.BeginProgress(Caption, Msg(TMsg::MatchPreparing), count, 0);
        SortDoubRecs(m_records);
    }
    m_progress.BeginProgress(Caption, "Matching...", count, 0);
    if (!m_options.fast) {
        if (m_records.size() >= 2) MatchDuplicateRange(0, m_records.size() - 1);
    } else {
        ForEachFastRun(m_records, m_options, [this](std::size_t lo, std::size_t hi) {
            if (hi > lo) {
                // Under "Partial length" a run holds different keys, sorted shortest first: in game
                // order the earliest game leads, whatever its length. Later runs are not touched.
                const auto first = m_records.begin() + std::ptrdiff_t(lo);
                std::sort(first, m_records.begin() + std::ptrdiff_t(hi + 1),
                          [](const TDoubRec& a, const TDoubRec& b) { return a.gameNumber < b.gameNumber; });
                MatchDuplicateRange(lo, hi);
            } else if (!StepAt(lo)) {
                return false;
            }
            return !Stopped();
        });
    }
    m_result.compared = std::int32_t(m_result.cancelled ? m_compared : m_records.size());
    m_result.listed = m_list.Count();
    return m_result;
}

TDuplicateResult MatchDuplicateGames(TGameDatabase& db, TGameList& list, const TDuplicateOptions& options,
                                     IProgress& progress) {
    TDuplicateResult result;
    if (!db.open) {
        result.status = TDbStatus::NotOpen;
        return result;
    }
    if (db.readOnly) {
        result.status = TDbStatus::ReadOnly;
        return result;
    }
    TProgressScope scope(progress, Caption, "Loading...", IndexRecordCount(db), 0);
    TDuplicateMatcher matcher(db, list, options, progress);
    if (const TDbStatus s = matcher.Load(); s != TDbStatus::Ok) {
        result.status = s;
        return result;
    }
    if (matcher.LoadCancelled()) { // nothing compared: the list and the marks stay as they were
        result.cancelled = true;
        result.total = std::int32_t(IndexRecordCount(db));
        return result;
    }
    return matcher.Match();
}

/*
 * Tests the games of a database against search criteria: header fields, name and tournament texts,
 * results with an optional colour swap, and a position in the move tree. RunGameSearch reads the
 * index file in blocks of RecordsPerBlock records. It answers the text tests once per name through
 * NameAnswers rather than once per game, and applies the cheap header tests first. It decodes a
 * move tree only for the games left when a position is asked for. Matching games go into the list
 * with the node where the position was found, or 0 without a position test, while
 * MatchSearchHeader and SearchPositionInTree run the same tests on one game in memory.
 */
#include "gamedb/search/game_search.h"

#include "gamedb/search/search_tree.h"
#include "gamedb/store/game_index_record.h"
#include "platform/codepage.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

bool Contains(std::string_view lowerName, std::string_view text) {
    // An empty search text matches every name; the name must already be lower case, as the text
    // is.
    return text.empty() || lowerName.find(text) != std::string_view::npos;
}

// The result code as the list shows it: a byte outside 0..5 reads as "*".
int ResultCode(std::uint8_t result) {
    // A byte of 6 or more reads as 0, the same as "*".
    return result <= 5 ? result : 0;
}

// The result the other side's player would have: wins swap, "*" and "=" stay.
int SwappedResult(int result) {
    // 1 and 3 swap, as do 4 and 5, while 0 and 2 map to themselves.
    static constexpr int swapped[6] = {0, 3, 2, 1, 5, 4};
    return swapped[result];
}

struct TLowerTexts {
    std::string white, black, tournament;
    explicit TLowerTexts(const TSearchCriteria& c)
        : white(Cp1251LowerString(c.whiteText)), black(Cp1251LowerString(c.blackText)),
          tournament(Cp1251LowerString(c.tournamentText)) {}
};

// Every header test but the names.
bool MatchPlainFields(const TSearchCriteria& c, const TGameIndexRecord& r) {
    // The deleted test only narrows the search: when it is off, deleted and kept games both pass.
    if (c.deleted && !(r.flags & gfDeleted)) return false;
    if (r.year < c.yearFrom || r.year > c.yearTo) return false;
    // Only the low byte of fullMoves is compared as the move count.
    const int moves = r.fullMoves & 0xFF;
    if (moves < c.movesFrom || moves > c.movesTo) return false;
    // Either comment flag, few or many, passes the test; the same holds for variations.
    if (c.comments && !(r.flags & (gfFewComments | gfManyComments))) return false;
    if (c.variations && !(r.flags & (gfFewVariations | gfManyVariations))) return false;
    return true;
}

// Names and result, as stored and then, with ignore colours, with the colours swapped. `whiteHas` says
// whether White's name holds the White text (and so on).
bool MatchNamesAndResult(const TSearchCriteria& c, int result, bool whiteHasWhite, bool blackHasBlack,
                         bool whiteHasBlack, bool blackHasWhite) {
    // Suppose the White text is "ann", only result 1 is ticked, and Anna won as Black (stored 3).
    // The stored test fails, but with ignoreColours the swapped result is 1, and Black's name
    // holds the White text, so the game matches if White's name also holds the Black text.
    if (c.results[result] && whiteHasWhite && blackHasBlack) return true;
    return c.ignoreColours && c.results[SwappedResult(result)] && whiteHasBlack && blackHasWhite;
}

} // namespace

bool MatchSearchHeader(const TSearchCriteria& c, const TGameIndexRecord& r, const std::string& white,
                       const std::string& black, const std::string& tournament) {
    // Lower-cases the criteria texts and the three names on every call, whereas RunGameSearch does
    // this once per name.
    const TLowerTexts texts(c);
    if (!MatchPlainFields(c, r)) return false;
    if (!Contains(Cp1251LowerString(tournament), texts.tournament)) return false;
    const std::string w = Cp1251LowerString(white), b = Cp1251LowerString(black);
    return MatchNamesAndResult(c, ResultCode(r.result), Contains(w, texts.white), Contains(b, texts.black),
                               Contains(w, texts.black), Contains(b, texts.white));
}

int SearchPositionInTree(const TGame& g, const TSearchCriteria& criteria) {
    const TGameType variant = g.header.variant;
    // A position search needs the game's square count to equal the criteria's; otherwise -1 is
    // returned, as for a position not found.
    if (!IsValidVariant(variant) || SquaresOf(variant) != SearchSquareCount(criteria)) return -1;
    auto tree = std::make_unique<TSearchTree>();
    SearchTreeFromGame(g, *tree);
    // A negative value means the position is not in the tree, which is how RunGameSearch treats it
    // too.
    return WalkSearchTree(*tree, variant, g.header.startSide ? 1 : 0, MakePositionQuery(criteria));
}

namespace {

// Per name index: which texts it holds. Index Size() stands for every index past the list, whose name
// reads as "ERROR!!!".
std::vector<std::uint8_t> NameAnswers(const TNameList& list, std::string_view a, std::string_view b) {
    // Bit 1 says the name holds text a and bit 2 text b; with both texts empty, every name answers
    // 3 without being lower-cased.
    std::vector<std::uint8_t> answers(list.Size() + 1);
    auto answer = [&](const std::string& name) {
        if (a.empty() && b.empty()) return std::uint8_t{3};
        const std::string lower = Cp1251LowerString(name);
        return static_cast<std::uint8_t>((Contains(lower, a) ? 1 : 0) | (Contains(lower, b) ? 2 : 0));
    };
    for (std::size_t i = 0; i < list.Size(); ++i)
        answers[i] = answer(list[i]);
    // Index Size() answers for the placeholder name, so a stored index past the list still gets an
    // answer.
    answers[list.Size()] = answer("ERROR!!!");
    return answers;
}

std::uint8_t Answer(const std::vector<std::uint8_t>& answers, std::uint16_t index) {
    // Any index at or past Size() is clamped to that last entry.
    return answers[std::min<std::size_t>(index, answers.size() - 1)];
}

// Reads a file in large blocks, keeping the one that holds the last request.
class TBlockReader {
  public:
    TBlockReader(const TDbFile& file, std::int64_t size, std::size_t blockSize)
        : m_file(file), m_size(size), m_blockSize(blockSize) {}

    // The bytes offset..offset+length (inside the file), or nullptr when they cannot be read.
    const std::uint8_t* Get(std::int64_t offset, std::size_t length) {
        // A request that lies wholly inside the loaded block is served from memory; otherwise a
        // new block starts at the request's offset.
        if (offset < m_start || offset + std::int64_t(length) > m_start + std::int64_t(m_bytes.size())) {
            // The block is blockSize bytes cut at the end of the file, but never shorter than the
            // request: with a 10 MiB file and offset 9 MiB, 1 MiB is read.
            const std::size_t n = std::max<std::size_t>(
                length, std::size_t(std::min<std::int64_t>(std::int64_t(m_blockSize), m_size - offset)));
            m_bytes.resize(n);
            m_start = offset;
            if (!m_file.ReadAt(std::uint64_t(offset), m_bytes.data(), n)) {
                // After a failed read the block is empty, so the next request reads again.
                m_bytes.clear();
                return nullptr;
            }
        }
        return m_bytes.data() + (offset - m_start);
    }

  private:
    const TDbFile& m_file;
    std::int64_t m_size;
    std::size_t m_blockSize;
    std::int64_t m_start = 0;
    std::vector<std::uint8_t> m_bytes;
};

constexpr std::int32_t RecordsPerBlock = 8192;
constexpr std::size_t MoveBlockSize = std::size_t{4} << 20;
constexpr std::int32_t ProgressEvery = 1000;

} // namespace

TSearchResult RunGameSearch(const TGameDatabase& db, TGameList& list, const TSearchCriteria& c,
                            IProgress& progress) {
    list.Clear();
    TSearchResult result;
    // A closed database searches nothing, and total is never negative.
    const std::int32_t games = db.open ? db.gameCount : 0;
    result.total = std::max(games, 0);
    TProgressScope scope(progress, "Search", "Searching...", games, 0);
    if (games <= 0) return result;

    const TLowerTexts texts(c);
    // Each name is tested once here; the test for each game is then a table lookup by the record's
    // index.
    const std::vector<std::uint8_t> players = NameAnswers(db.players, texts.white, texts.black);
    // Tournaments use only bit 1; b is empty, so bit 2 is set for every name.
    const std::vector<std::uint8_t> tournaments = NameAnswers(db.tournaments, texts.tournament, {});
    const int squares = SearchSquareCount(c);
    const TPositionQuery query = MakePositionQuery(c);
    std::unique_ptr<TSearchTree> tree;
    std::unique_ptr<TBlockReader> moves;
    // -1 marks that no position test is made; the move reader and the search tree exist only when
    // c.position is set.
    const std::int64_t moveSize = c.position ? db.moveFile.Size() : -1;
    if (c.position) {
        tree = std::make_unique<TSearchTree>();
        moves = std::make_unique<TBlockReader>(db.moveFile, moveSize, MoveBlockSize);
    }

    // Records past the end of the index file are not read, even when the game count is larger.
    const std::int32_t records = std::min(games, IndexRecordCount(db));
    std::vector<std::uint8_t> block;
    for (std::int32_t first = 1; first <= records; first += RecordsPerBlock) {
        const std::int32_t count = std::min(RecordsPerBlock, records - first + 1);
        block.resize(std::size_t(count) * IndexRecordSize);
        // A block that cannot be read is read record by record, so one bad place loses only its games.
        const bool whole =
            db.indexFile.ReadAt(std::uint64_t(first - 1) * IndexRecordSize, block.data(), block.size());
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t n = first + i;
            // Progress is stepped at records 1, 1001, 2001, ...; a stop reports the records before
            // the current one as searched.
            if (n % ProgressEvery == 1) {
                progress.SetProgressText("Searching, found " + std::to_string(list.Count()) + "...");
                progress.StepProgress(n, 0);
                if (progress.CancelRequested()) {
                    result.cancelled = true;
                    result.searched = n - 1;
                    return result;
                }
            }
            std::uint8_t* bytes = block.data() + std::size_t(i) * IndexRecordSize;
            // After a failed block read each record is read alone, and an unreadable one is
            // skipped.
            if (!whole &&
                !db.indexFile.ReadAt(std::uint64_t(n - 1) * IndexRecordSize, bytes, IndexRecordSize))
                continue;
            TGameIndexRecord r;
            DecodeIndexRecord(bytes, r);
            if (!MatchPlainFields(c, r)) continue;
            // The cheapest tests come first: header fields, tournament, names and result, and only
            // then the move file.
            if (!(Answer(tournaments, r.tournament) & 1)) continue;
            const std::uint8_t w = Answer(players, r.white), b = Answer(players, r.black);
            // w & 1 means White's name holds the White text and b & 2 that Black's name holds the
            // Black text; the other two are the crossed tests for ignore colours.
            if (!MatchNamesAndResult(c, ResultCode(r.result), w & 1, b & 2, w & 2, b & 1)) continue;
            int node = 0;
            if (c.position) {
                if (!IsValidVariant(r.variant) || SquaresOf(r.variant) != squares) continue;
                // The record's move bytes must be nonempty and lie inside the move file; offset 0
                // is not accepted.
                const bool placed = r.offset >= 1 && r.length >= 1 && moveSize >= 0 &&
                                    std::int64_t(r.offset) + std::int64_t(r.length) <= moveSize;
                if (!placed) continue;
                const std::uint8_t* game = moves->Get(r.offset, r.length);
                if (!game || !DecodeSearchTree(game, r.length, r.variant, r.nodeCount, *tree)) continue;
                node = WalkSearchTree(*tree, r.variant, r.startSide ? 1 : 0, query);
                if (node < 0) continue;
            }
            // The game number is kept with the node where the position was found, or with 0 when
            // no position was asked for.
            list.Append(n, static_cast<std::uint16_t>(node));
        }
    }
    // Every readable record was visited; games counted in total but past IndexRecordCount are not
    // searched.
    result.searched = records;
    return result;
}

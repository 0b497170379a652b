/*
 * Builds an opening-book file from the records of an existing book and the positions of chosen
 * games. Each position of a game is packed into a 16-byte entry that sorts by key, then side. When
 * the buffer would pass the run limit, it is sorted and spilled as one run to an unlinked
 * temporary file. Finish merges the runs and the buffer through a heap, steps through the sorted
 * old records alongside, and writes one record per key and side, adding result counts and keeping
 * the highest mark. BuildBook reads the old book, adds the games in block order, and writes
 * through an atomic file replacement.
 */
#include "gamedb/book_builder.h"

#include "gamedb/book_file.h"
#include "gamedb/game_block_reader.h"
#include "gamedb/game_index_record.h"
#include "gamedb/game_list_sort.h"
#include "gamedb/message_table.h"
#include "gamedb/opening_book.h"
#include "gamedb/user_prompt.h"
#include "platform/atomic_file.h"
#include "platform/file_io.h"
#include "rules/movegen.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TEntry = TBookBuilder::TEntry;

// Low 8 bits of TEntry::lo: side (bit 7), result counter 0..3 (bits 3-4), mark 0..7 (bits 0-2).
constexpr int PayloadBits = 7;

// Nine 7-bit key bytes fill 63 bits of hi. The other eight fill the top of lo, followed by the
// side bit and the 7 payload bits (56+1+7 = 64), so comparing (hi, lo) orders by key, then side,
// then result and mark. Each key byte must be below 128, or it would run into its neighbour.
TEntry Pack(const TPositionKey& key, int side, int result, int mark) {
    TEntry e;
    for (int k = 0; k < 9; ++k)
        e.hi = (e.hi << 7) | key[k];
    for (int k = 9; k < 17; ++k)
        e.lo = (e.lo << 7) | key[k];
    e.lo = (e.lo << 1) | static_cast<std::uint64_t>(side & 1);
    // result must be 0..3 and mark 0..7 to stay in bits 0-4. For example, result 3 and mark 5 give
    // payload (3<<3)|5 = 29.
    e.lo = (e.lo << PayloadBits) | static_cast<std::uint64_t>((result << 3) | mark);
    return e;
}

// Undoes Pack from the low end: it drops the payload, takes the side bit, then peels key bytes 16
// down to 9 from lo and 8 down to 0 from hi.
void UnpackKey(const TEntry& e, TPositionKey& key, int& side) {
    std::uint64_t lo = e.lo >> PayloadBits;
    side = static_cast<int>(lo & 1);
    lo >>= 1;
    for (int k = 16; k >= 9; --k, lo >>= 7)
        key[k] = static_cast<std::uint8_t>(lo & 0x7F);
    std::uint64_t hi = e.hi;
    for (int k = 8; k >= 0; --k, hi >>= 7)
        key[k] = static_cast<std::uint8_t>(hi & 0x7F);
}

// Compares key and side but ignores the payload, so entries that differ only in result or mark
// count as one position.
bool SamePosition(const TEntry& a, const TEntry& b) {
    return a.hi == b.hi && (a.lo >> PayloadBits) == (b.lo >> PayloadBits);
}

int ResultOf(const TEntry& e) {
    return static_cast<int>((e.lo >> 3) & 3);
}
int MarkOf(const TEntry& e) {
    return static_cast<int>(e.lo & 7);
}

// Result codes 1, 2 and 3 fill result1, draws and result3; 0 adds nothing. AddCounter stops each
// count at 65535.
void Count(TBookRecord& r, int result, std::uint32_t n = 1) {
    if (result == 1) r.result1 = AddCounter(r.result1, n);
    if (result == 2) r.draws = AddCounter(r.draws, n);
    if (result == 3) r.result3 = AddCounter(r.result3, n);
}

// Folds `r` into `into`, the earlier record of the same pair.
void MergeInto(TBookRecord& into, const TBookRecord& r) {
    Count(into, 1, r.result1);
    Count(into, 2, r.draws);
    Count(into, 3, r.result3);
    // Both marks go through BookMarkOf, so a stored byte above 7 counts as 0 before the larger
    // mark wins; the comment takes the larger line number.
    into.mark = static_cast<std::uint8_t>(std::max(BookMarkOf(into.mark), BookMarkOf(r.mark)));
    into.comment = std::max(into.comment, r.comment);
}

// The file's records sorted by pair, each pair once. A sound book is sorted already.
void SortFileRecords(std::vector<TBookRecord>& records) {
    // less is strict, so two equal neighbours also end the check. For example, pairs A, A, B are
    // not counted as sorted; the stable sort keeps that order, and the loop below folds the second
    // A into the first, leaving two records.
    auto less = [](const TBookRecord& a, const TBookRecord& b) { return CompareBookPosition(a, b) < 0; };
    bool sorted = true;
    for (std::size_t i = 1; i < records.size() && sorted; ++i)
        sorted = less(records[i - 1], records[i]);
    if (sorted) return;
    // Stable, so the earliest record of each pair leads its run and keeps its other bytes.
    std::stable_sort(records.begin(), records.end(), less);
    std::size_t out = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // out trails i, and records[out-1] is the last record kept, so each run of equal pairs
        // folds into its first record.
        if (out > 0 && CompareBookPosition(records[out - 1], records[i]) == 0)
            MergeInto(records[out - 1], records[i]);
        else
            records[out++] = records[i];
    }
    records.resize(out);
}

// Millions of positions go into one array, touched once each in order: large pages spare the system
// a fault every 4 KB, which costs more than the rest of adding a position.
void AdviseLargePages(void* data, std::size_t bytes) {
    // Large is 2 MB. begin rounds up and end rounds down, so only whole large pages inside the
    // buffer are advised. For example, 5 MB at 0x1F0000 gives begin 0x200000 and end 0x600000,
    // which is 4 MB.
    constexpr std::uintptr_t Large = 2 << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + Large - 1) & ~(Large - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(Large - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

namespace {
// 6 M positions (96 MB) a run: a million games make about seven.
constexpr std::size_t DefaultRunLimit = std::size_t(6) << 20;
// 65536 entries × 16 bytes = 1 MB for each run's buffer.
constexpr std::size_t MergeReadEntries = 65536; // 1 MB read at a time from each run
} // namespace

TBookBuilder::TBookBuilder() : m_runLimit(DefaultRunLimit) {}

// The run file is unlinked right after it is made, so closing the descriptor also frees its disk
// space.
TBookBuilder::~TBookBuilder() {
    if (m_runFile >= 0) ::close(m_runFile);
}

void TBookBuilder::Reserve(std::size_t positions) {
    // Capped at the run limit, because AddGameToBook spills before the buffer would grow past it.
    const std::size_t want = std::min(m_entries.size() + positions, m_runLimit);
    if (want <= m_entries.capacity()) return;
    m_entries.reserve(want);
    // Advised again after each growth, because reserve may move the buffer to new memory.
    AdviseLargePages(m_entries.data(), m_entries.capacity() * sizeof(TEntry));
}

// Makes the run file on the first spill, then sorts the buffer and appends it as one run. The
// run's length goes into m_runs, which is how the merge finds where each run starts.
bool TBookBuilder::Spill() {
    if (m_runFile < 0) {
        std::string name =
            (m_spillFolder.empty() ? std::string("/tmp") : m_spillFolder) + "/.vq_book_run_XXXXXX";
        // mkstemp replaces the X's in name in place and opens the new file.
        m_runFile = ::mkstemp(name.data());
        if (m_runFile < 0) {
            m_error = "Cannot make a temporary file in " + m_spillFolder + ": " + std::strerror(errno);
            return false;
        }
        ::unlink(name.c_str()); // gone with the descriptor, whatever happens
    }
    std::sort(m_entries.begin(), m_entries.end(),
              [](const TEntry& a, const TEntry& b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; });
    // Each entry is written as two 8-byte words in native byte order, the layout TRunMerge::Load
    // reads back.
    std::vector<std::uint8_t> bytes(m_entries.size() * 16);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        std::memcpy(bytes.data() + i * 16, &m_entries[i].hi, 8); // same process reads it back
        std::memcpy(bytes.data() + i * 16 + 8, &m_entries[i].lo, 8);
    }
    if (!WriteAll(m_runFile, bytes.data(), bytes.size())) {
        m_error = std::string("Cannot write a temporary file of the book: ") + std::strerror(errno);
        return false;
    }
    // Only a complete write adds a run and empties the buffer.
    m_runs.push_back(m_entries.size());
    m_spilled += m_entries.size();
    m_entries.clear();
    return true;
}

// Decodes each 32-byte record. Marks above 7 become 0 here, so the later max comparisons only ever
// see marks 0..7.
void TBookBuilder::AddFileRecords(const std::uint8_t* bytes, std::size_t count) {
    m_file.reserve(m_file.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        TBookRecord r;
        DecodeBookRecord(bytes + i * BookRecordSize, r);
        r.mark = static_cast<std::uint8_t>(BookMarkOf(r.mark));
        m_file.push_back(r);
    }
}

void TBookBuilder::AddGameToBook(const TGame& g) {
    const TGameType variant = g.header.variant;
    if (!IsValidVariant(variant)) return;
    TBoard start;
    if (!IsValidKey(g.startKey, SquaresOf(variant)) || !KeyToPosition(g.startKey, start)) return;
    // Results outside grWhiteWins..grBlackWins become 0, which Count ignores.
    const int result = g.header.result >= grWhiteWins && g.header.result <= grBlackWins ? g.header.result : 0;

    // Children of each node, in node order: one pass instead of a scan per node.
    const int count = std::min<int>(g.header.nodeCount, MaxNodes);
    // count is the header's node count capped at MaxNodes. Index 0 is both the root and the end of
    // a child list, since no node numbered 0 is ever listed as a child.
    m_first.assign(count + 1, 0);
    m_next.assign(count + 1, 0);
    // Walking n downward and pushing each node at the head of its parent's list leaves children in
    // ascending order. For example, children 4 and 7 of node 2 give m_first[2]=4 and m_next[4]=7.
    for (int n = count; n >= 1; --n) {
        const TMove& m = g.nodes[n];
        // Free nodes and nodes whose parent lies past count are left out, so every m_first index
        // stays in range.
        if (m.free || m.parent > count) continue;
        m_next[n] = m_first[m.parent];
        m_first[m.parent] = static_cast<std::uint16_t>(n);
    }
    // Depth first from the root; every node has one parent, so each is reached at most once. A
    // game goes whole into one run.
    if (m_entries.size() + static_cast<std::size_t>(count) > m_runLimit && !m_entries.empty() && !Spill())
        return;
    // The buffer has just been spilled if this game could push it past the run limit. It then
    // grows by at least half its size or by the game's node count. For example, 1000 entries and a
    // game of 80 nodes with less room than that call Reserve(500), and Reserve caps the total at
    // the run limit.
    if (m_entries.capacity() - m_entries.size() < static_cast<std::size_t>(count))
        Reserve(std::max<std::size_t>(m_entries.size() / 2, count));
    m_stack.clear();
    // The root holds the start board and the side named in the header. It counts the result, but
    // produces no entry itself.
    m_stack.push_back({0, true, g.header.startSide ? 1 : 0, start});
    TPositionKey key;
    while (!m_stack.empty()) {
        // Copied rather than referenced, because the pushes below may reallocate m_stack.
        const TStep step = m_stack.back();
        m_stack.pop_back();
        if (step.node != 0) {
            PositionToKey(step.board, key);
            const int mark = BookMarkFromMoveMark(MoveMarkOf(g.nodes[step.node].annotation));
            m_entries.push_back(Pack(key, step.side, step.counting ? result : 0, mark));
        }
        for (int c = m_first[step.node]; c != 0; c = m_next[c]) {
            const TMove& m = g.nodes[c];
            // A child counts the result only if its parent does and it lies on the main line, so
            // every position inside a variation gets result 0. The side to move flips at each ply.
            TStep child{c, step.counting && m.mainLine != 0, step.side ^ 1, step.board};
            // Each child gets a copy of its parent's board with one move made, so all siblings
            // start from the same position.
            MakeMove(m, child.board, variant);
            m_stack.push_back(child);
        }
    }
}

namespace {

// The positions of the runs on file and of the buffer, merged in order.
class TRunMerge {
  public:
    // Cursor c reads run c. Runs lie end to end in the file, so each start offset is 16 × the
    // lengths before it: runs of 3 and 5 entries start at bytes 0 and 48. The in-memory buffer
    // uses source index runs.size(), one past the last cursor.
    TRunMerge(int fd, const std::vector<std::size_t>& runs, const std::vector<TEntry>& last) : m_fd(fd) {
        std::uint64_t offset = 0;
        for (std::size_t n : runs) {
            m_cursors.push_back({offset, n, {}, 0});
            offset += std::uint64_t(n) * 16;
        }
        m_last = &last;
        for (std::size_t c = 0; c < m_cursors.size(); ++c)
            if (Load(c)) Push(c);
        if (!last.empty()) Push(m_cursors.size());
    }
    bool Failed() const { return m_failed; }
    // The next position in order, or false at the end (or on a read error: Failed).
    bool Next(TEntry& e) {
        if (m_heap.empty() || m_failed) return false;
        // With Greater, the std heap functions keep the smallest (hi, lo) at the front, so entries
        // come out in ascending order.
        std::pop_heap(m_heap.begin(), m_heap.end(), Greater);
        const std::size_t c = m_heap.back().source;
        e = m_heap.back().entry;
        m_heap.pop_back();
        if (c == m_cursors.size()) {
            // The in-memory buffer is reinserted until its last entry is taken.
            if (++m_lastAt < m_last->size()) Push(c);
        } else if (++m_cursors[c].at < m_cursors[c].buffer.size() || Load(c)) {
            Push(c);
        }
        return true;
    }

  private:
    struct TCursor {
        std::uint64_t offset; // of the unread part of the run in the file
        std::size_t left;     // positions not yet read
        std::vector<TEntry> buffer;
        std::size_t at;
    };
    struct THead {
        TEntry entry;
        std::size_t source;
    };
    static bool Greater(const THead& a, const THead& b) {
        return a.entry.hi != b.entry.hi ? a.entry.hi > b.entry.hi : a.entry.lo > b.entry.lo;
    }
    bool Load(std::size_t c) {
        TCursor& k = m_cursors[c];
        const std::size_t n = std::min(k.left, MergeReadEntries);
        k.buffer.resize(n);
        k.at = 0;
        // An exhausted run returns false without reading, so its cursor drops out of the heap.
        if (n == 0) return false;
        // m_bytes is shared by all cursors, since each Load copies it into the cursor's buffer
        // before returning.
        m_bytes.resize(n * 16);
        if (!PreadAll(m_fd, m_bytes.data(), m_bytes.size(), k.offset)) {
            m_failed = true;
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            std::memcpy(&k.buffer[i].hi, m_bytes.data() + i * 16, 8);
            std::memcpy(&k.buffer[i].lo, m_bytes.data() + i * 16 + 8, 8);
        }
        k.offset += std::uint64_t(n) * 16;
        k.left -= n;
        return true;
    }
    void Push(std::size_t c) {
        // The entry is copied into the heap at once, so a later Load refilling that buffer cannot
        // change it.
        const TEntry& e = c == m_cursors.size() ? (*m_last)[m_lastAt] : m_cursors[c].buffer[m_cursors[c].at];
        m_heap.push_back({e, c});
        std::push_heap(m_heap.begin(), m_heap.end(), Greater);
    }

    int m_fd;
    std::vector<TCursor> m_cursors;
    const std::vector<TEntry>* m_last = nullptr;
    std::size_t m_lastAt = 0;
    std::vector<THead> m_heap;
    std::vector<std::uint8_t> m_bytes;
    bool m_failed = false;
};

} // namespace

// Emits records in file order, one per key and side, and hands them to sink in chunks of 32768
// records (1 MB). Returns the number of records written, or -1 on failure. In both cases the
// builder's old records, entries and runs are released afterwards.
std::int64_t TBookBuilder::Finish(const std::function<bool(const std::uint8_t* data, std::size_t n)>& sink) {
    SortFileRecords(m_file);
    // The sorted buffer becomes the merge's last source, next to the spilled runs.
    std::sort(m_entries.begin(), m_entries.end(),
              [](const TEntry& a, const TEntry& b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; });
    TRunMerge merged(m_runFile, m_runs, m_entries);

    constexpr std::size_t ChunkRecords = 32768;
    std::vector<std::uint8_t> chunk;
    // Reserves at most one chunk, and less when the whole book is smaller.
    chunk.reserve(std::min(ChunkRecords, m_file.size() + PositionCount()) * BookRecordSize);
    std::int64_t written = 0;
    bool ok = true;
    auto emit = [&](const TBookRecord& r) {
        const std::size_t at = chunk.size();
        chunk.resize(at + BookRecordSize);
        EncodeBookRecord(r, chunk.data() + at);
        ++written;
        if (chunk.size() == ChunkRecords * BookRecordSize) {
            // Once a sink call fails, ok stays false and the main loop stops.
            ok = ok && sink(chunk.data(), chunk.size());
            chunk.clear();
        }
    };

    std::size_t i = 0;
    const std::size_t nf = m_file.size();
    TEntry next;
    bool have = merged.Next(next);
    TPositionKey key;
    int side = 0;
    while (ok && (i < nf || have)) {
        TBookRecord r;
        // key and side are decoded only while an entry is waiting.
        if (have) UnpackKey(next, key, side);
        // The old record is taken when it sorts first or ties. On a tie, the fold below adds the
        // new entries to its counts: old (K,0) with 5 draws plus entries (K,0) with results 1 and
        // 2 give one record with result1+1 and 6 draws.
        if (!have || (i < nf && CompareBookPosition(m_file[i].key, m_file[i].side, key, side) <= 0)) {
            r = m_file[i++];
            // An old record that no entry matches is written unchanged.
            if (!have || r.key != key || r.side != side) {
                emit(r);
                continue;
            }
        } else {
            // A new pair starts from a default record: all counts 0, low -2000, high 2000, mark 0
            // and no comment.
            r.key = key;
            r.side = static_cast<std::uint8_t>(side);
        }
        const TEntry first = next;
        // Folds every entry of the same key and side, and keeps the highest mark, including the
        // old record's mark.
        for (; have && SamePosition(next, first); have = merged.Next(next)) {
            Count(r, ResultOf(next));
            r.mark = static_cast<std::uint8_t>(std::max<int>(r.mark, MarkOf(next)));
        }
        emit(r);
    }
    if (ok && !chunk.empty()) ok = sink(chunk.data(), chunk.size());
    // A read error looks like an early end of the merge, so the result is turned into a failure
    // here even though records were written.
    if (merged.Failed()) {
        ok = false;
        m_error = std::string("Cannot read a temporary file of the book: ") + std::strerror(errno);
    }
    // Assigning empty containers frees their memory, which clear alone would not.
    m_file = {};
    m_entries = {};
    m_runs.clear();
    m_spilled = 0;
    if (m_runFile >= 0) ::close(m_runFile);
    m_runFile = -1;
    return ok ? written : -1;
}

std::vector<std::uint8_t> TBookBuilder::Finish() {
    std::vector<std::uint8_t> bytes;
    // This sink never refuses, so every chunk ends up in bytes.
    Finish([&](const std::uint8_t* data, std::size_t n) {
        bytes.insert(bytes.end(), data, data + n);
        return true;
    });
    return bytes;
}

namespace {

std::string SystemError(int error) {
    return std::strerror(error);
}

// The records of an existing book. A missing file gives none; any other failure is an error.
bool ReadBookBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    bytes.clear();
    const int fd = OpenRegularFile(path); // never waits on a FIFO; a folder or device is refused
    if (fd < 0) {
        // A missing book counts as an empty one: success with no bytes.
        if (errno == ENOENT) return true;
        error = Msg(TMsg::BookCannotRead,
                    {path, errno == EINVAL ? Msg(TMsg::BookNotRegular) : SystemError(errno)});
        return false;
    }
    struct stat st;
    int err = ::fstat(fd, &st) == 0 ? 0 : errno;
    // The open file is checked itself: a folder gives EISDIR, and any other file that is not
    // regular gives EINVAL.
    if (err == 0 && !S_ISREG(st.st_mode)) err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (err == 0) {
        // Bytes after the last whole record are ignored, so a 100-byte file reads as 96 bytes,
        // three records.
        bytes.resize(static_cast<std::size_t>(st.st_size) / BookRecordSize * BookRecordSize);
        // A failed read may leave errno at 0, and EIO is reported then.
        if (!PreadAll(fd, bytes.data(), bytes.size(), 0)) err = errno ? errno : EIO;
    }
    ::close(fd);
    if (err != 0) error = Msg(TMsg::BookCannotRead, {path, SystemError(err)});
    return err == 0;
}

} // namespace

TBookBuildReport BuildBook(const std::string& fileName, const TGameDatabase& db,
                           const std::vector<std::int32_t>& games, const TBookProgress& progress,
                           const std::function<bool()>& stopRequested) {
    TBookBuildReport report;
    TBookBuilder builder;
    {
        std::vector<std::uint8_t> old;
        if (!ReadBookBytes(fileName, old, report.error)) return report;
        // The old book's records are folded in, so rebuilding over an existing book adds to its
        // counts.
        builder.AddFileRecords(old.data(), old.size() / BookRecordSize);
    }
    const std::string folder = std::filesystem::path(fileName).parent_path().string();
    // Runs spill into the book's own folder, or "." when the name has no folder.
    builder.SetSpillFolder(folder.empty() ? "." : folder);
    // Starts from an estimate of 110 positions per game; Reserve caps this at the run limit.
    builder.Reserve(games.size() * 110);
    // The games in the order of their blocks: the move file is then read in large windows.
    std::vector<TGameIndexRecord> index;
    // A failed index read ends the build only when games were asked for.
    if (const TDbStatus s = ReadAllIndexRecords(db, index); s != TDbStatus::Ok && !games.empty()) {
        report.error = Msg(TMsg::BookCannotReadGames, {DbStatusMessage(s)});
        return report;
    }
    std::vector<std::int32_t> order = games;
    const auto offset = [&](std::int32_t n) {
        // A game number out of range sorts with offset 0, and the loop below counts it as skipped.
        return n >= 1 && std::size_t(n) <= index.size() ? index[std::size_t(n - 1)].offset : 0u;
    };
    // Stable, so games with equal offsets keep the caller's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return offset(a) < offset(b); });
    TGameBlockReader reader(db);
    auto scratch = std::make_unique<TGame>();
    for (std::size_t i = 1; i <= order.size(); ++i) {
        // Every 100 games, progress is reported and a stop is checked. A cancelled build returns
        // before the output file is opened, so the old book is not touched.
        if (i % 100 == 0) {
            if (progress) progress(static_cast<int>(i));
            if (stopRequested && stopRequested()) {
                report.cancelled = true;
                report.error = Msg(TMsg::BookCancelled, {fileName});
                return report;
            }
        }
        const std::int32_t n = order[i - 1];
        TDbStatus read = TDbStatus::NoSuchGame;
        if (n >= 1 && std::size_t(n) <= index.size()) read = reader.Read(index[std::size_t(n - 1)], *scratch);
        if (read == TDbStatus::Ok)
            builder.AddGameToBook(*scratch);
        else
            ++report.skippedGames;
        // A failed spill stops the build with the builder's message.
        if (!builder.Error().empty()) {
            report.error = Msg(TMsg::BookNotWritten, {fileName, builder.Error()});
            return report;
        }
    }
    report.positions = static_cast<std::int64_t>(builder.PositionCount());
    RemoveBookLeftovers(fileName);
    TAtomicFileWriter out;
    TIoStatus status = out.Open(fileName);
    // Held from before the first write: a temporary file with data that no one holds is a leftover.
    const TBookTemporaryLock held(out.TemporaryPath());
    std::int64_t records = -1;
    // Finish runs only when the temporary file opened, and streams its chunks straight into it.
    if (status)
        records =
            builder.Finish([&](const std::uint8_t* data, std::size_t n) { return out.Write(data, n).Ok(); });
    // A failed Finish reports the builder's own error when it has one, otherwise the writer's
    // status.
    if (status && records < 0)
        status = builder.Error().empty() ? out.Status() : TIoStatus::Failure(builder.Error());
    // Commit replaces the old book only when every write has succeeded.
    if (status) status = out.Commit();
    if (!status && out.Replaced()) {
        // Only the folder sync failed: the new book is there, it may just not survive a power cut.
        report.warning = Msg(TMsg::BookInPlaceNotSynced, {status.Message()});
        status = {};
    }
    if (!status) {
        report.error = Msg(TMsg::BookNotWritten, {fileName, status.Message()});
        return report;
    }
    report.ok = true;
    report.records = records;
    return report;
}

TBookBuildReport BuildBookFile(const std::string& fileName, const TGameDatabase& db,
                               const std::vector<std::int32_t>& games, const TBookProgress& progress,
                               IUserPrompt& prompt, const std::function<bool()>& stopRequested) {
    // The program's book is closed before the build. OpenBook at the end reopens it for its last
    // variant, whether the build succeeded or not.
    OpeningBook().Close();
    const TBookBuildReport report = BuildBook(fileName, db, games, progress, stopRequested);
    if (report.ok) {
        // The total is the number of records written, not the number of positions added.
        std::string text = "Total " + std::to_string(report.records);
        if (report.skippedGames > 0) text += "\n" + Msg(TMsg::BookDamagedLeftOut, {report.skippedGames});
        if (!report.warning.empty()) text += "\n" + report.warning;
        prompt.ShowMessage(text);
    } else {
        prompt.ShowMessage(report.error);
    }
    OpenBook(prompt);
    return report;
}

#include "gamedb/book/book_builder.h"

#include "gamedb/book/book_file.h"
#include "gamedb/book/book_game_feed.h"
#include "gamedb/book/opening_book.h"
#include "gamedb/text/message_table.h"
#include "gamedb/ui_seams/user_prompt.h"
#include "platform/atomic_file.h"
#include "platform/file_io.h"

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
    into.mark = static_cast<std::uint8_t>(std::max(BookMarkOf(into.mark), BookMarkOf(r.mark)));
    into.comment = std::max(into.comment, r.comment);
}

// The file's records sorted by pair, each pair once. A sound book is sorted already.
void SortFileRecords(std::vector<TBookRecord>& records) {
    auto less = [](const TBookRecord& a, const TBookRecord& b) { return CompareBookPosition(a, b) < 0; };
    bool sorted = true;
    for (std::size_t i = 1; i < records.size() && sorted; ++i)
        sorted = less(records[i - 1], records[i]);
    if (sorted) return;
    // Stable, so the earliest record of each pair leads its run and keeps its other bytes.
    std::stable_sort(records.begin(), records.end(), less);
    std::size_t out = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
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
    constexpr std::uintptr_t Large = 2 << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + Large - 1) & ~(Large - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(Large - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

namespace {
// 4 M positions (64 MB) a run, three such buffers while a run is sorted: a million games make ten.
constexpr std::size_t DefaultRunLimit = std::size_t(4) << 20;
constexpr std::size_t MergeReadEntries = 65536; // 1 MB read at a time from each run
} // namespace

TBookBuilder::TBookBuilder() : m_runLimit(DefaultRunLimit) {}

TBookBuilder::~TBookBuilder() {
    if (m_spiller.joinable()) m_spiller.join();
    if (m_runFile >= 0) ::close(m_runFile);
}

void TBookBuilder::Reserve(std::size_t positions) {
    const std::size_t want = std::min(m_entries.size() + positions, m_runLimit);
    if (want <= m_entries.capacity()) return;
    m_entries.reserve(want);
    AdviseLargePages(m_entries.data(), m_entries.capacity() * sizeof(TEntry));
}

bool TBookBuilder::Spill() {
    if (!WaitForSpill()) return false;
    if (m_runFile < 0) {
        std::string name =
            (m_spillFolder.empty() ? std::string("/tmp") : m_spillFolder) + "/.vq_book_run_XXXXXX";
        m_runFile = ::mkstemp(name.data());
        if (m_runFile < 0) {
            m_error = "Cannot make a temporary file in " + m_spillFolder + ": " + std::strerror(errno);
            return false;
        }
        ::unlink(name.c_str()); // gone with the descriptor, whatever happens
    }
    // The full buffer is sorted and written by a thread of its own while the games go on into the
    // other buffer: only one such thread at a time, so the runs lie in the file in their order.
    std::swap(m_entries, m_spilling);
    m_runs.push_back(m_spilling.size());
    m_spilled += m_spilling.size();
    m_entries.clear();
    Reserve(m_spilling.capacity());
    m_spiller = std::thread([this] {
        SortEntries(m_spilling);
        // The entries as they lie in memory: the same process reads them back.
        static_assert(sizeof(TEntry) == 16);
        if (!WriteAll(m_runFile, m_spilling.data(), m_spilling.size() * sizeof(TEntry)))
            m_spillError = std::string("Cannot write a temporary file of the book: ") + std::strerror(errno);
        m_spilling.clear();
    });
    return true;
}

bool TBookBuilder::WaitForSpill() {
    if (m_spiller.joinable()) m_spiller.join();
    if (m_spillError.empty()) return true;
    if (m_error.empty()) m_error = m_spillError;
    return false;
}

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
    // A game goes whole into one run: room for its node count.
    const std::size_t count = std::min<std::size_t>(g.header.nodeCount, MaxNodes);
    if (!MakeRoom(count)) return;
    m_walker.Walk(g, m_entries);
}

void TBookBuilder::AddPositions(const TEntry* data, std::size_t count) {
    if (!MakeRoom(count)) return;
    m_entries.insert(m_entries.end(), data, data + count);
}

bool TBookBuilder::MakeRoom(std::size_t positions) {
    if (m_entries.size() + positions > m_runLimit && !m_entries.empty() && !Spill()) return false;
    if (m_entries.capacity() - m_entries.size() < positions)
        Reserve(std::max<std::size_t>(m_entries.size() / 2, positions));
    return true;
}

namespace {

// The positions of the runs on file and of the buffer, merged in order by a tournament tree: the
// winner of each pair of subtrees is kept, so an entry costs one comparison a level.
class TRunMerge {
  public:
    TRunMerge(int fd, const std::vector<std::size_t>& runs, const std::vector<TEntry>& last)
        : m_fd(fd), m_last(&last) {
        std::uint64_t offset = 0;
        for (std::size_t n : runs) {
            m_cursors.push_back({offset, n, {}, 0});
            offset += std::uint64_t(n) * sizeof(TEntry);
        }
        const std::size_t sources = m_cursors.size() + 1; // the runs, then the buffer
        while (m_leaves < sources)
            m_leaves *= 2;
        m_heads.assign(m_leaves, Exhausted());
        for (std::size_t c = 0; c < m_cursors.size(); ++c)
            if (Load(c)) m_heads[c] = m_cursors[c].buffer[0];
        if (!last.empty()) m_heads[m_cursors.size()] = last[0];
        m_tree.assign(m_leaves, 0);
        for (std::size_t node = m_leaves - 1; node >= 1; --node)
            m_tree[node] = Play(node);
    }
    bool Failed() const { return m_failed; }
    // The next position in order, or false at the end (or on a read error: Failed).
    bool Next(TEntry& e) {
        if (m_failed) return false;
        const std::size_t w = m_tree[1];
        if (IsExhausted(m_heads[w])) return false;
        e = m_heads[w];
        Advance(w);
        for (std::size_t node = (m_leaves + w) / 2; node >= 1; node /= 2)
            m_tree[node] = Play(node);
        return true;
    }

  private:
    struct TCursor {
        std::uint64_t offset; // of the unread part of the run in the file
        std::size_t left;     // positions not yet read
        std::vector<TEntry> buffer;
        std::size_t at;
    };
    // Above every entry: the top bit of `hi` is never set in one.
    static TEntry Exhausted() { return {~std::uint64_t{0}, ~std::uint64_t{0}}; }
    static bool IsExhausted(const TEntry& e) { return e.hi == ~std::uint64_t{0}; }

    std::size_t Winner(std::size_t node) const { return node >= m_leaves ? node - m_leaves : m_tree[node]; }
    std::size_t Play(std::size_t node) const {
        const std::size_t a = Winner(2 * node), b = Winner(2 * node + 1);
        // One 128-bit comparison, without a branch: which run wins is not predictable.
        const unsigned __int128 x = static_cast<unsigned __int128>(m_heads[a].hi) << 64 | m_heads[a].lo;
        const unsigned __int128 y = static_cast<unsigned __int128>(m_heads[b].hi) << 64 | m_heads[b].lo;
        return y < x ? b : a;
    }
    void Advance(std::size_t c) {
        if (c == m_cursors.size()) {
            m_heads[c] = ++m_lastAt < m_last->size() ? (*m_last)[m_lastAt] : Exhausted();
            return;
        }
        TCursor& k = m_cursors[c];
        if (++k.at < k.buffer.size())
            m_heads[c] = k.buffer[k.at];
        else
            m_heads[c] = Load(c) ? k.buffer[0] : Exhausted();
    }
    bool Load(std::size_t c) {
        TCursor& k = m_cursors[c];
        const std::size_t n = std::min(k.left, MergeReadEntries);
        k.buffer.resize(n);
        k.at = 0;
        if (n == 0) return false;
        // As Spill wrote them: the same process reads them back.
        if (!PreadAll(m_fd, k.buffer.data(), n * sizeof(TEntry), k.offset)) {
            m_failed = true;
            return false;
        }
        k.offset += std::uint64_t(n) * sizeof(TEntry);
        k.left -= n;
        return true;
    }

    int m_fd;
    std::vector<TCursor> m_cursors;
    const std::vector<TEntry>* m_last;
    std::size_t m_lastAt = 0;
    std::size_t m_leaves = 2;        // a power of two, at least 2
    std::vector<TEntry> m_heads;     // the next entry of each source, Exhausted() when none
    std::vector<std::size_t> m_tree; // [1, m_leaves): the source that wins each subtree
    bool m_failed = false;
};

} // namespace

void TBookBuilder::SortEntries(std::vector<TEntry>& entries) {
    if (m_sortBuffer.size() < entries.size()) {
        std::vector<TEntry>().swap(m_sortBuffer); // freed before the larger one is made
        m_sortBuffer.resize(std::max(entries.size(), std::min(entries.capacity(), m_runLimit)));
    }
    SortBookEntries(entries.data(), m_sortBuffer.data(), entries.size());
}

std::int64_t TBookBuilder::Finish(const std::function<bool(const std::uint8_t* data, std::size_t n)>& sink) {
    const bool spilled = WaitForSpill();
    std::vector<TEntry>().swap(m_spilling);
    SortFileRecords(m_file);
    SortEntries(m_entries);
    std::vector<TEntry>().swap(m_sortBuffer);
    TRunMerge merged(m_runFile, m_runs, m_entries);

    constexpr std::size_t ChunkRecords = 32768;
    std::vector<std::uint8_t> chunk(std::min(ChunkRecords, m_file.size() + PositionCount()) * BookRecordSize);
    std::size_t filled = 0;
    std::int64_t written = 0;
    bool ok = spilled;
    auto emit = [&](const TBookRecord& r) {
        EncodeBookRecord(r, chunk.data() + filled);
        filled += BookRecordSize;
        ++written;
        if (filled == chunk.size()) {
            ok = ok && sink(chunk.data(), filled);
            filled = 0;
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
        if (have) BookEntryKey(next, key, side);
        if (!have || (i < nf && CompareBookPosition(m_file[i].key, m_file[i].side, key, side) <= 0)) {
            r = m_file[i++];
            if (!have || r.key != key || r.side != side) {
                emit(r);
                continue;
            }
        } else {
            r.key = key;
            r.side = static_cast<std::uint8_t>(side);
        }
        const TEntry first = next;
        for (; have && SameBookPosition(next, first); have = merged.Next(next)) {
            Count(r, BookEntryResult(next));
            r.mark = static_cast<std::uint8_t>(std::max<int>(r.mark, BookEntryMark(next)));
        }
        emit(r);
    }
    if (ok && filled > 0) ok = sink(chunk.data(), filled);
    if (spilled && merged.Failed()) {
        ok = false;
        m_error = std::string("Cannot read a temporary file of the book: ") + std::strerror(errno);
    }
    m_file = {};
    m_entries = {};
    m_runs.clear();
    m_spilled = 0;
    m_spillError.clear();
    if (m_runFile >= 0) ::close(m_runFile);
    m_runFile = -1;
    return ok ? written : -1;
}

std::vector<std::uint8_t> TBookBuilder::Finish() {
    std::vector<std::uint8_t> bytes;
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
        if (errno == ENOENT) return true;
        error = Msg(TMsg::BookCannotRead,
                    {path, errno == EINVAL ? Msg(TMsg::BookNotRegular) : SystemError(errno)});
        return false;
    }
    struct stat st;
    int err = ::fstat(fd, &st) == 0 ? 0 : errno;
    if (err == 0 && !S_ISREG(st.st_mode)) err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (err == 0) {
        bytes.resize(static_cast<std::size_t>(st.st_size) / BookRecordSize * BookRecordSize);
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
        builder.AddFileRecords(old.data(), old.size() / BookRecordSize);
    }
    const std::string folder = std::filesystem::path(fileName).parent_path().string();
    builder.SetSpillFolder(folder.empty() ? "." : folder);
    builder.Reserve(games.size() * 110);
    // The games in the order of their blocks: the move file is then read in large windows.
    std::vector<TBookGamePlace> index;
    if (const TDbStatus s = ReadBookGamePlaces(db, index); s != TDbStatus::Ok && !games.empty()) {
        report.error = Msg(TMsg::BookCannotReadGames, {DbStatusMessage(s)});
        return report;
    }
    std::vector<std::int32_t> order = games;
    const auto offset = [&](std::int32_t n) {
        return n >= 1 && std::size_t(n) <= index.size() ? index[std::size_t(n - 1)].offset : 0u;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return offset(a) < offset(b); });
    {
        // The games are read, decoded and walked on threads of their own, a few ahead of the one
        // added.
        TBookGameFeed feed(db, index, order);
        for (std::size_t i = 1; i <= order.size(); ++i) {
            if (i % 100 == 0) {
                if (progress) progress(static_cast<int>(i));
                if (stopRequested && stopRequested()) {
                    report.cancelled = true;
                    report.error = Msg(TMsg::BookCancelled, {fileName});
                    return report;
                }
            }
            const TBookEntry* positions = nullptr;
            std::size_t count = 0;
            if (feed.Next(positions, count) == TDbStatus::Ok)
                builder.AddPositions(positions, count);
            else
                ++report.skippedGames;
            if (!builder.Error().empty()) {
                report.error = Msg(TMsg::BookNotWritten, {fileName, builder.Error()});
                return report;
            }
        }
    }
    report.positions = static_cast<std::int64_t>(builder.PositionCount());
    RemoveBookLeftovers(fileName);
    TAtomicFileWriter out;
    TIoStatus status = out.Open(fileName);
    // Held from before the first write: a temporary file with data that no one holds is a leftover.
    const TBookTemporaryLock held(out.TemporaryPath());
    std::int64_t records = -1;
    if (status)
        records =
            builder.Finish([&](const std::uint8_t* data, std::size_t n) { return out.Write(data, n).Ok(); });
    if (status && records < 0)
        status = builder.Error().empty() ? out.Status() : TIoStatus::Failure(builder.Error());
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
    OpeningBook().Close();
    const TBookBuildReport report = BuildBook(fileName, db, games, progress, stopRequested);
    if (report.ok) {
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

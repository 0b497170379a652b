/*
 * Serves games to tools that read many of them. TGameReader turns a number into its index record
 * from a cached run of records, fills the names and the root, and passes the record to
 * TGameBlockReader. That reader checks the block lies inside the move file, takes it from a window
 * that large reads refill when games come in block order, and decodes it without clearing slots
 * past the count. File size and record count are taken once, at construction.
 */
#include "gamedb/store/game_block_reader.h"

#include "gamedb/store/game_block.h"
#include "gamedb/store/game_index_record.h"

#include <algorithm>

namespace {
constexpr std::uint64_t WindowBytes = std::uint64_t(4) << 20;
constexpr std::int32_t IndexWindowRecords = 4096;

void AssignName(std::string& to, const TNameList& list, std::uint32_t index) {
    // As PlayerName and the others, into the string's own storage.
    if (index < list.Size())
        to.assign(list[index]);
    else
        to.assign("ERROR!!!");
}
} // namespace

TGameBlockReader::TGameBlockReader(const TGameDatabase& db, bool comments)
    : m_db(db), m_fileSize(db.moveFile.Size()), m_comments(comments) {}

const std::uint8_t* TGameBlockReader::Fetch(std::uint64_t offset, std::uint32_t length) {
    // Served from the window when the whole block lies inside it.
    if (offset >= m_start && offset + length <= m_start + m_window.size())
        return m_window.data() + (offset - m_start);
    // A large window only for games read in the order of their blocks; a game elsewhere (a list in
    // another order) reads its own block.
    const bool inOrder = offset >= m_next && offset - m_next < WindowBytes;
    // In order, at least 4 MiB are read, cut at the file's end. Example: m_next 1,000, a block of
    // 300 bytes at 1,200, and a file of 2,000,000 bytes read 1,998,800 bytes from 1,200. Out of
    // order, only the 300 bytes are read.
    const std::uint64_t want = inOrder ? std::min<std::uint64_t>(std::max<std::uint64_t>(length, WindowBytes),
                                                                 std::uint64_t(m_fileSize) - offset)
                                       : length;
    m_window.resize(std::size_t(want));
    if (!m_db.moveFile.ReadAt(offset, m_window.data(), m_window.size())) {
        // An empty window holds no block, so data from a failed read is never served later.
        m_window.clear();
        return nullptr;
    }
    m_start = offset;
    return m_window.data();
}

TDbStatus TGameBlockReader::Read(const TGameIndexRecord& r, TGame& g) {
    g.header = r;
    // The count stays 0 until the block decodes, so a misplaced block or a failed read leaves g
    // with no moves.
    g.header.nodeCount = 0;
    // Byte 0 of the move file is the database type, so a block starts at offset 1 or later.
    const bool placed = r.offset >= 1 && r.length >= 1 && m_fileSize >= 0 &&
                        std::int64_t(r.offset) + std::int64_t(r.length) <= m_fileSize;
    if (!placed) return TDbStatus::Damaged;
    const std::uint8_t* block = Fetch(r.offset, r.length);
    if (!block) return TDbStatus::IoError;
    // A next record whose block follows this one counts as in order.
    m_next = std::uint64_t(r.offset) + r.length;
    // Restores the record's node count, which DecodeGameBlock takes from the header.
    g.header = r;
    std::size_t used = 0;
    return DecodeGameBlock(block, r.length, g, false, m_comments, used) == TDecodeResult::Ok
               ? TDbStatus::Ok
               : TDbStatus::Damaged;
}

TGameReader::TGameReader(const TGameDatabase& db) : m_db(db), m_count(IndexRecordCount(db)), m_blocks(db) {}

TDbStatus TGameReader::IndexRecord(std::int32_t n, TGameIndexRecord& r) {
    if (!m_db.open) return TDbStatus::NotOpen;
    if (n < 1 || n > m_count) return TDbStatus::NoSuchGame;
    if (n < m_first || n >= m_first + static_cast<std::int32_t>(m_index.size())) {
        // Up to 4,096 records from n on, cut at the last one. Example: 10,000 records and n =
        // 9,000 read 1,001.
        const std::int32_t records = std::min(IndexWindowRecords, m_count - n + 1);
        m_bytes.resize(std::size_t(records) * IndexRecordSize);
        // Emptied before the read, so a failed read leaves no stale cache and the next call reads
        // again.
        m_index.clear();
        if (!m_db.indexFile.ReadAt(std::uint64_t(n - 1) * IndexRecordSize, m_bytes.data(), m_bytes.size()))
            return TDbStatus::IoError;
        m_index.resize(std::size_t(records));
        for (std::int32_t i = 0; i < records; ++i)
            DecodeIndexRecord(m_bytes.data() + std::size_t(i) * IndexRecordSize, m_index[std::size_t(i)]);
        m_first = n;
    }
    r = m_index[std::size_t(n - m_first)];
    return TDbStatus::Ok;
}

TDbStatus TGameReader::Read(std::int32_t n, TGame& g) {
    TGameIndexRecord r;
    if (const TDbStatus s = IndexRecord(n, r); s != TDbStatus::Ok) return s;
    AssignName(g.white, m_db.players, r.white);
    AssignName(g.black, m_db.players, r.black);
    AssignName(g.annotator, m_db.players, r.annotator);
    AssignName(g.tournament, m_db.tournaments, r.tournament);
    AssignName(g.site, m_db.sites, r.site);
    // Node 0 is made an empty root in use, because the block never writes it.
    g.nodes[0].free = 0;
    g.nodes[0].annotation = 0;
    g.commentBefore[0].clear();
    g.commentAfter[0].clear();
    return m_blocks.Read(r, g);
}

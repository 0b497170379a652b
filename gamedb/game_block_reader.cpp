/*
 * Serves game blocks through a cached window of the move file: Read checks that a record's block
 * lies inside the file, Fetch returns its bytes from the window or refills the window from that
 * offset, and the bytes are copied into one reused block and decoded.
 */
#include "gamedb/game_block_reader.h"

#include "gamedb/game_block.h"

#include <algorithm>

namespace {
constexpr std::uint64_t WindowBytes = std::uint64_t(4) << 20;
}

TGameBlockReader::TGameBlockReader(const TGameDatabase& db) : m_db(db), m_fileSize(db.moveFile.Size()) {}

const std::uint8_t* TGameBlockReader::Fetch(std::uint64_t offset, std::uint32_t length) {
    // A block wholly inside the current window costs no read.
    if (offset >= m_start && offset + length <= m_start + m_window.size())
        return m_window.data() + (offset - m_start);
    // The window holds at least 4 MB or the whole block, whichever is larger, cut at the end of
    // the file.
    const std::uint64_t want = std::min<std::uint64_t>(std::max<std::uint64_t>(length, WindowBytes),
                                                       std::uint64_t(m_fileSize) - offset);
    m_window.resize(std::size_t(want));
    if (!m_db.moveFile.ReadAt(offset, m_window.data(), m_window.size())) {
        m_window.clear();
        return nullptr;
    }
    m_start = offset;
    return m_window.data();
}

TDbStatus TGameBlockReader::Read(const TGameIndexRecord& r, TGame& g) {
    g.header = r;
    // Zeroed before any check, so a Damaged or IoError return leaves g with no moves.
    g.header.nodeCount = 0;
    const bool placed = r.offset >= 1 && r.length >= 1 && m_fileSize >= 0 &&
                        std::int64_t(r.offset) + std::int64_t(r.length) <= m_fileSize;
    if (!placed) return TDbStatus::Damaged;
    const std::uint8_t* block = Fetch(r.offset, r.length);
    if (!block) return TDbStatus::IoError;
    m_block.Clear();
    m_block.bytes.assign(block, block + r.length);
    g.header = r;
    return DecodeGameMoves(m_block, g, false) == TDecodeResult::Ok ? TDbStatus::Ok : TDbStatus::Damaged;
}

/*
 * Keeps at most one endgame database file open for the program and answers probes from it. Open
 * reads the file's block index into memory. ReadValue splits a value number into a block and a
 * position, takes the block from the least-recently-used cache or reads and inflates it with pread
 * and zlib, then puts it in the cache. The open file sits in a global shared pointer that Install
 * swaps under a mutex; probes copy it with Snapshot, so a close or reopen never frees a file that
 * a probe is still reading. ProbeEndgameDatabase turns a board into a value number through the
 * position index, and the stored byte into a search score.
 */
#include "rules/endgame_db.h"

#include "platform/byte_codec.h"
#include "platform/file_io.h"

#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The open database: a snapshot pointer, so a probe keeps its file alive while a reopen on
// the other thread swaps in the next one. The mutex is held only to copy the pointer.
// The open file and the variant whose file it is (0 for a file opened by its path, which answers
// for any 8x8 variant).
struct TOpenDatabase {
    std::shared_ptr<const TEndgameDatabaseFile> file;
    TGameType variant = 0;
};

std::mutex g_dbMutex;
TOpenDatabase g_db;
// Mirrors whether g_db.file is set. It is written only inside Install under the mutex, and read
// without the lock by EndgameDatabaseOpen.
std::atomic<bool> g_dbOpen{false};
// Guarded by g_dbMutex like g_db; empty until SetEndgameDatabaseBaseDir runs.
std::string g_baseDir;

// Copying the shared pointer under the lock adds a reference, so the caller's file stays alive
// even if Install replaces g_db right after.
TOpenDatabase Snapshot() {
    std::lock_guard lock(g_dbMutex);
    return g_db;
}

// The previous file is moved into `old` before the new one goes in, so its last reference, and
// with it the close of its descriptor, is dropped after the lock is released.
void Install(std::shared_ptr<const TEndgameDatabaseFile> db, TGameType variant = 0) {
    TOpenDatabase old;
    {
        std::lock_guard lock(g_dbMutex);
        old = std::move(g_db);
        g_db = {std::move(db), variant};
        g_dbOpen = g_db.file != nullptr;
    }
    // `old` closes here, outside the lock, unless a probe still holds it.
}

} // namespace

// m_slotOf has one entry for every block number of the file, all -1; the other vectors have one
// entry per slot, and m_values holds EdbBlockValues bytes per slot.
TEdbBlockCache::TEdbBlockCache(std::size_t blocks)
    : m_slotOf(EdbBlockCount, -1), m_block(blocks), m_newer(blocks, -1), m_older(blocks, -1),
      m_values(blocks * EdbBlockValues) {}

// Relinks the slot's neighbours, or the list ends when the slot is first or last. The slot's own
// links are left stale; PushFront overwrites them.
void TEdbBlockCache::Unlink(std::int32_t slot) {
    const std::int32_t newer = m_newer[slot], older = m_older[slot];
    (newer >= 0 ? m_older[newer] : m_newest) = older;
    (older >= 0 ? m_newer[older] : m_oldest) = newer;
}

void TEdbBlockCache::PushFront(std::int32_t slot) {
    m_newer[slot] = -1;
    m_older[slot] = m_newest;
    (m_newest >= 0 ? m_newer[m_newest] : m_oldest) = slot;
    m_newest = slot;
}

// The caller must pass b below EdbBlockCount; ReadValue checks this before calling. A miss is
// counted under the lock.
std::optional<std::uint8_t> TEdbBlockCache::Find(std::uint32_t b, std::uint32_t p) {
    std::lock_guard lock(m_lock);
    const std::int32_t slot = m_slotOf[b];
    if (slot < 0) {
        ++m_misses;
        return std::nullopt;
    }
    if (slot != m_newest) {
        Unlink(slot);
        PushFront(slot);
    }
    return m_values[static_cast<std::size_t>(slot) * EdbBlockValues + p];
}

void TEdbBlockCache::Insert(std::uint32_t b, const std::uint8_t (&values)[EdbBlockValues]) {
    // A cache of zero slots keeps nothing and never takes the lock.
    if (m_block.empty()) return;
    std::lock_guard lock(m_lock);
    // Another thread may have read the same block meanwhile.
    if (m_slotOf[b] >= 0) return;
    std::int32_t slot;
    // Unused slots are handed out in order 0, 1, 2 and so on. Once all are used, the oldest slot
    // is evicted, and its old block's entry is reset so later lookups of that block miss.
    if (m_used < m_block.size()) {
        slot = static_cast<std::int32_t>(m_used++);
    } else {
        slot = m_oldest;
        Unlink(slot);
        m_slotOf[m_block[slot]] = -1;
    }
    m_block[slot] = b;
    m_slotOf[b] = slot;
    std::memcpy(&m_values[static_cast<std::size_t>(slot) * EdbBlockValues], values, EdbBlockValues);
    PushFront(slot);
}

std::shared_ptr<const TEndgameDatabaseFile>
TEndgameDatabaseFile::Open(const std::string& path, std::string* error, std::size_t cachedBlocks) {
    // Every failure returns nullptr. `db` is then dropped, and its destructor closes a descriptor
    // that was already opened.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    std::shared_ptr<TEndgameDatabaseFile> db(new TEndgameDatabaseFile);
    TIoStatus opened;
    db->m_fd = OpenRegularFile(path, &opened, &db->m_fileSize);
    if (db->m_fd < 0) return fail(opened.Message());
    if (db->m_fileSize < EdbIndexBytes) return fail(path + " is shorter than the block index");

    // Index layout: EdbBlockCount little-endian 32-bit offsets from byte 0, then 16-bit sizes from
    // EdbOffsetsBytes. The end check adds in 64 bits, so a large offset cannot wrap past the file
    // size.
    std::vector<std::uint8_t> raw(EdbIndexBytes);
    if (!PreadAll(db->m_fd, raw.data(), raw.size(), 0)) return fail("cannot read the block index of " + path);
    db->m_offsets.resize(EdbBlockCount);
    db->m_sizes.resize(EdbBlockCount);
    for (std::uint32_t b = 0; b < EdbBlockCount; ++b) {
        db->m_offsets[b] = GetLe32(raw.data() + 4 * b);
        db->m_sizes[b] = GetLe16(raw.data() + EdbOffsetsBytes + 2 * b);
        if (static_cast<std::uint64_t>(db->m_offsets[b]) + db->m_sizes[b] > db->m_fileSize)
            return fail(path + ": block " + std::to_string(b) + " lies past the end of the file");
    }
    // Without a cache, every ReadValue reads and inflates its block.
    if (cachedBlocks > 0) db->m_cache = std::make_unique<TEdbBlockCache>(cachedBlocks);
    return db;
}

TEndgameDatabaseFile::~TEndgameDatabaseFile() {
    if (m_fd >= 0) ::close(m_fd);
}

bool TEndgameDatabaseFile::ReadBlock(std::uint32_t b, std::uint8_t (&out)[EdbBlockValues]) const {
    if (b >= EdbBlockCount) return false;
    // Per call: the largest block the u16 size field can describe.
    unsigned char packed[65536];
    const std::uint16_t size = m_sizes[b];
    // A size of 0 is treated as a missing block. pread takes an explicit offset, so threads never
    // share a file position.
    if (size == 0 || !PreadAll(m_fd, packed, size, m_offsets[b])) return false;

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = packed;
    zs.avail_in = size;
    zs.next_out = out;
    zs.avail_out = EdbBlockValues;
    // One call with the whole output space: inflate needs no window of its own then.
    const int rc = inflate(&zs, Z_FINISH);
    // A block counts as read only when the stream ends and exactly fills the output. Output space
    // that is too small, or a stream that ends early, gives false.
    const bool whole = rc == Z_STREAM_END && zs.total_out == EdbBlockValues;
    inflateEnd(&zs);
    return whole;
}

std::optional<std::uint8_t> TEndgameDatabaseFile::ReadValue(std::uint32_t number) const {
    // With 1,024 values per block, number 5000 gives block 4 and position 904.
    const std::uint32_t b = number / EdbBlockValues, p = number % EdbBlockValues;
    if (b >= EdbBlockCount) return std::nullopt;
    if (m_cache)
        if (const auto value = m_cache->Find(b, p)) return value;
    std::uint8_t block[EdbBlockValues];
    // The read happens outside the cache lock, so two threads may inflate the same block; Insert
    // then keeps only the first copy.
    if (!ReadBlock(b, block)) return std::nullopt;
    if (m_cache) m_cache->Insert(b, block);
    return block[p];
}

void SetEndgameDatabaseBaseDir(const std::string& appDir) {
    std::lock_guard lock(g_dbMutex);
    g_baseDir = appDir;
    // A separator is appended only when the directory is not empty and does not already end in '/'
    // or '\'.
    if (!g_baseDir.empty() && g_baseDir.back() != '/' && g_baseDir.back() != '\\') g_baseDir += '/';
}

std::string EndgameDatabasePath(TGameType variant) {
    std::string base;
    {
        std::lock_guard lock(g_dbMutex);
        base = g_baseDir;
    }
    return base + EdbFolder + VariantTraits(variant).edbFile;
}

bool OpenEndgameDatabase(TGameType variant) {
    // Closing first means a failed open leaves the database closed, not the previous file.
    CloseEndgameDatabase();
    if (!IsValidVariant(variant) || SquaresOf(variant) != EdbSquares) return false;
    auto db = TEndgameDatabaseFile::Open(EndgameDatabasePath(variant));
    const bool ok = db != nullptr;
    Install(std::move(db), variant);
    return ok;
}

bool OpenEndgameDatabaseFile(const std::string& path, std::string* error, std::size_t cachedBlocks) {
    CloseEndgameDatabase();
    auto db = TEndgameDatabaseFile::Open(path, error, cachedBlocks);
    const bool ok = db != nullptr;
    // Variant 0: this file answers probes for any 8x8 variant.
    Install(std::move(db));
    return ok;
}

void CloseEndgameDatabase() {
    Install(nullptr);
}

bool EndgameDatabaseOpen() {
    return g_dbOpen.load(std::memory_order_acquire);
}

// Ignores the stored variant, unlike ProbeEndgameDatabase.
std::optional<std::uint8_t> ReadEdbBlock(std::uint32_t number) {
    const auto db = Snapshot();
    if (!db.file) return std::nullopt;
    return db.file->ReadValue(number);
}

std::int16_t EdbValueToScore(std::uint8_t value, int ply) {
    // Tested before the odd case, because 255 is odd and would otherwise score as a win.
    if (value == 255) return 0;
    // Odd values are wins, so a smaller ply scores higher. Value 7 at ply 3 gives 1990, and value
    // 4 at ply 3 gives -1993.
    if (value % 2 == 1) return static_cast<std::int16_t>(2000 - value - ply);
    return static_cast<std::int16_t>(value - 2000 + ply);
}

std::optional<std::int16_t> ProbeEndgameDatabase(const TBoard& board, int /*pieceCount*/, int flip, int ply,
                                                 TGameType variant) {
    // The index knows the 8x8 board only: no 10x10 position can be looked up, even one whose
    // pieces all stand on squares 1..32.
    if (!IsValidVariant(variant) || SquaresOf(variant) != EdbSquares) return std::nullopt;
    // Any piece on a square above 32 ends the probe.
    for (int s = EdbSquares + 1; s <= MaxSquares; ++s)
        if (board[s] != 0) return std::nullopt;
    // The copy keeps the caller's board unflipped.
    TBoard b = board;
    if (flip == 1) FlipBoard(b, EdbSquares);
    const TEdbPositionIndex index = EdbPositionIndex(b);
    // A lone piece is scored without reading the file, so this answer comes even when no database
    // is open.
    if (index.n == 1) {
        for (int s = 1; s <= EdbSquares; ++s)
            if (b[s] != 0) return static_cast<std::int16_t>(b[s] > 0 ? 1999 : -2000);
    }
    const auto number = EdbValueNumber(index);
    // No value number means the index has no entry for this piece set.
    if (!number) return std::nullopt;
    // Another variant's results would be wrong answers, not missing ones.
    const TOpenDatabase db = Snapshot();
    if (!db.file || (db.variant != 0 && db.variant != variant)) return std::nullopt;
    const auto value = db.file->ReadValue(*number);
    if (!value) return std::nullopt;
    return EdbValueToScore(*value, ply);
}

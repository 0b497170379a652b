/*
 * Copies the block fields of every index record into a compact list, then hands each game's
 * positions to a single caller through a ring of Slots batch slots filled by up to 8 worker
 * threads. Next takes games strictly in order and publishes through m_taken which batches it has
 * finished. Workers wait on m_taken before refilling a slot, and the caller waits on the slot's
 * ready counter. The destructor sets m_taken to Stopped so that waiting workers return before the
 * join.
 */
#include "gamedb/book/book_game_feed.h"

#include "gamedb/store/game_block_reader.h"
#include "gamedb/store/game_index_record.h"

#include <algorithm>

TGameIndexRecord TBookGamePlace::Record() const {
    TGameIndexRecord r;
    r.offset = offset;
    r.length = length;
    r.nodeCount = nodeCount;
    r.variant = variant;
    r.result = result;
    r.startSide = startSide;
    return r;
}

TDbStatus ReadBookGamePlaces(const TGameDatabase& db, std::vector<TBookGamePlace>& places) {
    places.clear();
    if (!db.open) return TDbStatus::NotOpen;
    // The index is read in blocks of this many records to keep the buffer bounded: 100000 records
    // take four reads, the last one of 1696 records.
    constexpr std::int32_t BlockRecords = 32768;
    const std::int32_t count = IndexRecordCount(db);
    places.resize(std::size_t(count));
    std::vector<std::uint8_t> block(std::size_t(std::min(count, BlockRecords)) * IndexRecordSize);
    for (std::int32_t first = 0; first < count; first += BlockRecords) {
        const std::int32_t n = std::min(BlockRecords, count - first);
        if (!db.indexFile.ReadAt(std::uint64_t(first) * IndexRecordSize, block.data(),
                                 std::size_t(n) * IndexRecordSize)) {
            // A failed read leaves no partial list behind.
            places.clear();
            return TDbStatus::IoError;
        }
        for (std::int32_t i = 0; i < n; ++i) {
            TGameIndexRecord r;
            DecodeIndexRecord(block.data() + std::size_t(i) * IndexRecordSize, r);
            places[std::size_t(first + i)] = {r.offset,  r.length, r.nodeCount,
                                              r.variant, r.result, r.startSide};
        }
    }
    return TDbStatus::Ok;
}

TBookGameFeed::TBookGameFeed(const TGameDatabase& db, const std::vector<TBookGamePlace>& places,
                             const std::vector<std::int32_t>& order, int workers)
    : m_db(db), m_places(places), m_order(order), m_slots(new TSlot[Slots]) {
    workers = std::clamp(workers, 1, 8);
    for (int w = 0; w < workers; ++w)
        m_workers.emplace_back([this, w, workers] { Work(w, workers); });
}

TBookGameFeed::~TBookGameFeed() {
    // No batch number reaches Stopped, so every waiting worker's loop ends and Work returns.
    m_taken.store(Stopped, std::memory_order_release); // wakes the workers waiting for a slot
    m_taken.notify_all();
    for (std::thread& t : m_workers)
        t.join();
}

TDbStatus TBookGameFeed::Next(const TBookEntry*& data, std::size_t& count) {
    const std::size_t batch = m_next / BatchGames, game = m_next % BatchGames;
    TSlot& s = m_slots[batch % Slots];
    if (game == 0) {
        if (batch > 0) {
            // Reaching game 0 of batch b frees batch b - 1, so a worker may now refill that slot
            // with batch b - 1 + Slots.
            m_taken.store(batch, std::memory_order_release); // the batch before is free again
            m_taken.notify_all();
        }
        // The slot holds this batch only once ready equals batch + 1; the initial 0 therefore
        // cannot be mistaken for batch 0.
        for (std::size_t r = s.ready.load(std::memory_order_acquire); r != batch + 1;
             r = s.ready.load(std::memory_order_acquire))
            s.ready.wait(r, std::memory_order_acquire);
    }
    ++m_next;
    // With end = {3, 3, 7}, game 1 has begin 3 and count 0, and game 2 spans positions 3..7.
    const std::size_t begin = game == 0 ? 0 : s.end[game - 1];
    data = s.positions.data() + begin;
    count = s.end[game] - begin;
    return s.status[game];
}

void TBookGameFeed::Work(int worker, int workers) {
    // Batch b goes to worker b % workers and to slot b % Slots; the slot is free once batch
    // b - Slots is taken back. Each worker reads its games in the order of their blocks, so its
    // block reader reads the move file in large windows.
    TGameBlockReader reader(m_db, false); // the book reads moves and marks, not comments
    TBookWalker walker;
    auto game = std::make_unique<TGame>();
    const std::size_t batches = (m_order.size() + BatchGames - 1) / BatchGames;
    for (std::size_t b = std::size_t(worker); b < batches; b += std::size_t(workers)) {
        std::size_t t = m_taken.load(std::memory_order_acquire);
        // A worker waits while batch b would reuse a slot the caller still reads: with taken 2,
        // batches up to 9 may be filled.
        for (; t != Stopped && b >= t + Slots; t = m_taken.load(std::memory_order_acquire))
            m_taken.wait(t, std::memory_order_acquire);
        if (t == Stopped) return;
        TSlot& s = m_slots[b % Slots];
        s.status.clear();
        s.end.clear();
        s.positions.clear();
        for (std::size_t i = b * BatchGames; i < std::min(m_order.size(), (b + 1) * BatchGames); ++i) {
            const std::int32_t n = m_order[i];
            // Game numbers are 1-based; one out of range is recorded as NoSuchGame with no
            // positions, and the feed goes on.
            const TDbStatus status = n >= 1 && std::size_t(n) <= m_places.size()
                                         ? reader.Read(m_places[std::size_t(n - 1)].Record(), *game)
                                         : TDbStatus::NoSuchGame;
            if (status == TDbStatus::Ok) walker.Walk(*game, s.positions);
            s.status.push_back(status);
            s.end.push_back(s.positions.size());
        }
        // This release store comes after the vectors are filled, so the caller's acquire load sees
        // them complete.
        s.ready.store(b + 1, std::memory_order_release);
        s.ready.notify_one();
    }
}

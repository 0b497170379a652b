#pragma once
// The games of an opening-book build, read from the database, decoded and walked into positions by
// worker threads while the caller adds the positions of the games before, in the order given.
//
// Threads: one caller thread; the feed's workers read the database's move file (positioned reads)
// and nothing else of it, so nothing may change the database while a feed lives. Destroying the
// feed stops and joins them.

#include "gamedb/book/book_positions.h"
#include "gamedb/store/game_database.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

// What the build reads of a game's index record: its block and what the moves are read with (a
// third of the record, for a million games).
struct TBookGamePlace {
    std::uint32_t offset = 0, length = 0;
    std::uint16_t nodeCount = 0;
    std::uint8_t variant = 0, result = 0, startSide = 0;

    TGameIndexRecord Record() const;
};

// ReadAllIndexRecords of those fields: Ok, NotOpen or IoError.
TDbStatus ReadBookGamePlaces(const TGameDatabase& db, std::vector<TBookGamePlace>& places);

class TBookGameFeed {
  public:
    // Games `order` (numbers in `db`, whose places are `places`); `places` and `order` must outlive
    // the feed.
    TBookGameFeed(const TGameDatabase& db, const std::vector<TBookGamePlace>& places,
                  const std::vector<std::int32_t>& order, int workers = 3);
    ~TBookGameFeed();
    TBookGameFeed(const TBookGameFeed&) = delete;
    TBookGameFeed& operator=(const TBookGameFeed&) = delete;

    // The next game of the order: how it was read, and when Ok its positions (TBookWalker),
    // data[0..count), valid until the next call.
    TDbStatus Next(const TBookEntry*& data, std::size_t& count);

  private:
    // Games go from the workers to the caller in batches, so that a hand-over, and a thread woken
    // for it, is shared by many games.
    static constexpr std::size_t BatchGames = 32;
    static constexpr std::size_t Slots = 8; // batches in flight
    static constexpr std::size_t Stopped = ~std::size_t{0};
    struct TSlot {
        std::atomic<std::size_t> ready{0}; // 1 + the number of the batch the slot holds, 0 before
        std::vector<TDbStatus> status;     // of each game of the batch
        std::vector<std::size_t> end;      // where each game's positions end
        std::vector<TBookEntry> positions;
    };
    void Work(int worker, int workers);

    const TGameDatabase& m_db;
    const std::vector<TBookGamePlace>& m_places;
    const std::vector<std::int32_t>& m_order;
    std::unique_ptr<TSlot[]> m_slots;
    std::atomic<std::size_t> m_taken{0}; // batches the caller is done with (Stopped: stop)
    std::size_t m_next = 0;              // the caller's next game
    std::vector<std::thread> m_workers;
};

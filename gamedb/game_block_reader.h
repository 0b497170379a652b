#pragma once
// Reads the moves of many games of a database quickly, for the tools that walk every game (duplicate
// matching, the book builder): the move file through a window of a few MB refilled in large reads
// (games asked for in the order of their blocks are served from memory), and blocks decoded
// without clearing the unused node slots. The game gets its header and moves, not its names.
// One reader on one thread; the database must stay open while it is used.

#include "gamedb/game_database.h"
#include "gamedb/move_bytes.h"

#include <cstdint>
#include <vector>

class TGameBlockReader {
  public:
    explicit TGameBlockReader(const TGameDatabase& db);
    // Game with index record `r` into `g`: header from `r`, the start key and nodes 1..count from
    // its block (slots past the count keep what they held). Ok, Damaged (a block out of the file or
    // that does not decode; g then has no moves), or IoError.
    TDbStatus Read(const TGameIndexRecord& r, TGame& g);

  private:
    const std::uint8_t* Fetch(std::uint64_t offset, std::uint32_t length);

    const TGameDatabase& m_db;
    std::int64_t m_fileSize;
    std::vector<std::uint8_t> m_window;
    std::uint64_t m_start = 0;
    TMoveBytes m_block;
};

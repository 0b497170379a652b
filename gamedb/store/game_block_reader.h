#pragma once
// Reads the games of a database quickly, for the tools that walk many games (duplicate matching, the
// book builder, the PDN export): the move file through a window of a few MB refilled in large reads
// (games asked for in the order of their blocks are served from memory), and blocks decoded without
// clearing the unused node slots. One reader on one thread; the database must stay open and
// unchanged while it is used.

#include "gamedb/store/game_database.h"

#include <cstdint>
#include <vector>

// The moves of a game: header and moves, not its names.
class TGameBlockReader {
  public:
    // Without `comments` the games' comment strings are left as they were (see DecodeGameBlock).
    explicit TGameBlockReader(const TGameDatabase& db, bool comments = true);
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
    std::uint64_t m_next = 1; // just past the last block read: a read there goes on in order
    bool m_comments;
};

// Whole games by number, as ReadGame gives them (header, the five names, start key and nodes
// 1..count), for readers of nodes 1..count only: the slots past the count keep what they held, and
// node 0 is the root without comments. Index records are read some thousands at a time, so games
// asked for in increasing numbers cost no file call of their own.
class TGameReader {
  public:
    explicit TGameReader(const TGameDatabase& db);
    // Game n into `g`: Ok, or the status ReadGame gives (NotOpen, NoSuchGame, Damaged, IoError).
    TDbStatus Read(std::int32_t n, TGame& g);

  private:
    TDbStatus IndexRecord(std::int32_t n, TGameIndexRecord& r);

    const TGameDatabase& m_db;
    std::int32_t m_count;
    std::vector<TGameIndexRecord> m_index; // records m_first .. m_first + size - 1
    std::int32_t m_first = 1;
    std::vector<std::uint8_t> m_bytes;
    TGameBlockReader m_blocks;
};

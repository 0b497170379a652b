#pragma once
// The positions of an opening-book build: each position after a move of a game packed into two
// words that sort as (key, side) do, with the game's result and the move's mark below them; the walk
// of a game's tree that lists them, and their sort. Plain values and per-object scratch: a walker
// belongs to one thread.

#include "rules/game.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Key bytes 0..8 in `hi` and 9..16 in the top of `lo`, 7 bits each (key bytes are below 128 for
// every board, so the words keep the order of the keys); below them in `lo` the side (bit 7), the
// result counter 0..3 (bits 3-4) and the book mark 0..7 (bits 0-2).
struct TBookEntry {
    std::uint64_t hi = 0, lo = 0;
};
static_assert(sizeof(TBookEntry) == 16, "a book entry keeps its 16 bytes");

inline bool BookEntryLess(const TBookEntry& a, const TBookEntry& b) {
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}
// Equal key and side.
inline bool SameBookPosition(const TBookEntry& a, const TBookEntry& b) {
    return a.hi == b.hi && (a.lo >> 7) == (b.lo >> 7);
}
inline int BookEntryResult(const TBookEntry& e) {
    return static_cast<int>((e.lo >> 3) & 3);
}
inline int BookEntryMark(const TBookEntry& e) {
    return static_cast<int>(e.lo & 7);
}
void BookEntryKey(const TBookEntry& e, TPositionKey& key, int& side);

// Lists the positions of games.
class TBookWalker {
  public:
    // Appends to `out` every position after a move of `g`, in the main line and in every variation,
    // made in g's own variant from its start position with the side its header names (nodes
    // 1..count are read). Main-line positions count the game's result (1-0, draw, 0-1; a game
    // without a result or lost on time counts nothing); the book mark comes from the move mark. A
    // game whose variant or start key is not valid adds nothing.
    void Walk(const TGame& g, std::vector<TBookEntry>& out);

  private:
    std::vector<std::uint16_t> m_first, m_next; // children of each node
    struct TStep {
        int node;
        bool counting;
        int side;
        TBoard board;
        std::uint64_t hi, lo; // the board's key as an entry packs it
    };
    std::vector<TStep> m_stack;
};

// Sorts data[0..n) by (hi, lo) through `scratch`, room for n entries.
void SortBookEntries(TBookEntry* data, TBookEntry* scratch, std::size_t n);

#pragma once
// The position as bit sets kept from move to move, and the compact move the search and perft
// work with (16 bytes; a TMove is made only where a caller needs the record).
//
// Layout: the squares of each row in order, with a spare bit after every row that starts at
// column 0. Then each diagonal step is one shift by a constant (8x8: 4 and 5, 10x10: 5 and 6),
// and a step off the board lands on a spare bit or outside the board's bits, never on another
// square. Bits keep the order of the squares, so the lowest bit of a set is its lowest square.
// Constants and plain values; any thread.

#include "rules/board.h"
#include "rules/square_sets.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

using TBits = std::uint64_t;

namespace bit_layout_detail {
constexpr int BitOf(int size, int square) {
    const int perRow = size / 2;
    const int y = (square - 1) / perRow, i = (square - 1) % perRow;
    return (2 * perRow + 1) * (y / 2) + (y % 2) * (perRow + 1) + i;
}
constexpr TBits MaskOf(int size, int firstSquare, int lastSquare) {
    TBits m = 0;
    for (int s = firstSquare; s <= lastSquare; ++s)
        m |= TBits{1} << BitOf(size, s);
    return m;
}
constexpr std::array<std::uint8_t, 64> SquareOfBit(int size) {
    std::array<std::uint8_t, 64> t{};
    for (int s = 1; s <= size * size / 2; ++s)
        t[BitOf(size, s)] = static_cast<std::uint8_t>(s);
    return t;
}
// Square sets (bit s - 1 for square s) by the number of spare bits below each square: 0..size / 2.
constexpr std::array<TSquareSet, 6> SpareGroups(int size) {
    std::array<TSquareSet, 6> g{};
    for (int s = 1; s <= size * size / 2; ++s)
        g[BitOf(size, s) - (s - 1)] |= SquareBit(s);
    return g;
}
} // namespace bit_layout_detail

template <int Size> struct TBitGeometry {
    static constexpr int PerRow = Size / 2;
    static constexpr int Squares = Size * PerRow;
    // The shift of one step in direction d = 1..4 (positive: towards higher squares).
    static constexpr int Delta[5] = {0, PerRow + 1, -PerRow, -(PerRow + 1), PerRow};

    static constexpr int BitOf(int square) { return bit_layout_detail::BitOf(Size, square); }
    static constexpr TBits All = bit_layout_detail::MaskOf(Size, 1, Squares);
    // Where a man of each side is crowned: side 0 on the last row, side 1 on the first.
    static constexpr TBits FarRow[2] = {bit_layout_detail::MaskOf(Size, Squares - PerRow + 1, Squares),
                                        bit_layout_detail::MaskOf(Size, 1, PerRow)};
    // Square number of a bit; 0 for a spare bit or a bit past the board.
    static constexpr std::array<std::uint8_t, 64> SquareOfBit = bit_layout_detail::SquareOfBit(Size);

    template <int D> static constexpr TBits Step(TBits set) {
        constexpr int delta = Delta[D];
        if constexpr (delta > 0)
            return set << delta;
        else
            return set >> -delta;
    }
    // The squares whose neighbour in direction D is in `set`.
    template <int D> static constexpr TBits StepBack(TBits set) {
        constexpr int delta = Delta[D];
        if constexpr (delta > 0)
            return set >> delta;
        else
            return set << -delta;
    }

    static constexpr TBits FromSquareSet(TSquareSet set) {
        constexpr std::array<TSquareSet, 6> groups = bit_layout_detail::SpareGroups(Size);
        TBits out = 0;
        for (int g = 0; g <= Size / 2; ++g)
            out |= (set & groups[g]) << g;
        return out;
    }
};

using TBitGeometry64 = TBitGeometry<8>;
using TBitGeometry100 = TBitGeometry<10>;

// Pieces of each side and the kings of both; the men of a side are its pieces without the kings.
struct TBitPosition {
    TBits pieces[2] = {0, 0};
    TBits kings = 0;
    bool operator==(const TBitPosition&) const = default;
};

template <class G> TBitPosition BitPositionOf(const TBoard& board) {
    const TPieceSets p = PieceSetsOf(board, G::Squares);
    return {{G::FromSquareSet(p.men[0] | p.kings[0]), G::FromSquareSet(p.men[1] | p.kings[1])},
            G::FromSquareSet(p.kings[0] | p.kings[1])};
}

// A move by its effect: from and to (bits of the layout), the pieces taken, and whether a man
// ends it as a king. `record` is the place of its full TMove where the generator also writes those.
struct TCompactMove {
    TBits taken = 0;
    std::uint8_t from = 0, to = 0;
    std::uint8_t captures = 0; // pieces taken
    std::uint8_t flags = 0;    // CompactCrowns, CompactByKing
    std::uint32_t record = 0;
};
static_assert(sizeof(TCompactMove) == 16, "a compact move keeps its 16 bytes");
constexpr std::uint8_t CompactCrowns = 1; // a man that ends the move as a king
constexpr std::uint8_t CompactByKing = 2; // the moving piece is a king

// The position after a move of `side`.
inline TBitPosition PlayCompact(const TBitPosition& p, const TCompactMove& m, int side) {
    const TBits from = TBits{1} << m.from, to = TBits{1} << m.to;
    TBitPosition c;
    c.pieces[side] = p.pieces[side] ^ from ^ to;
    c.pieces[1 - side] = p.pieces[1 - side] & ~m.taken;
    TBits kings = p.kings & ~m.taken;
    if (m.flags & CompactByKing)
        kings ^= from ^ to;
    else if (m.flags & CompactCrowns)
        kings |= to;
    c.kings = kings;
    return c;
}

// A growing list that keeps its storage from one use to the next, so a search or a perft that
// keeps one list per ply stops allocating once the lists have grown.
class TCompactMoveList {
  public:
    TCompactMoveList() : m_store(64) {
        m_data = m_store.data();
        m_capacity = m_store.size();
    }
    TCompactMoveList(const TCompactMoveList&) = delete;
    TCompactMoveList& operator=(const TCompactMoveList&) = delete;
    // Moving keeps the storage, and with it the data pointer.
    TCompactMoveList(TCompactMoveList&&) = default;
    TCompactMoveList& operator=(TCompactMoveList&&) = default;

    void Clear() { m_size = 0; }
    void Add(const TCompactMove& m) {
        if (m_size == m_capacity) Grow();
        m_data[m_size++] = m;
    }
    // Keeps the first n moves.
    void Truncate(std::size_t n) { m_size = n < m_size ? n : m_size; }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    TCompactMove& operator[](std::size_t i) { return m_data[i]; }
    const TCompactMove& operator[](std::size_t i) const { return m_data[i]; }
    TCompactMove* begin() { return m_data; }
    TCompactMove* end() { return m_data + m_size; }
    const TCompactMove* begin() const { return m_data; }
    const TCompactMove* end() const { return m_data + m_size; }

  private:
    void Grow() {
        m_store.resize(2 * m_capacity);
        m_data = m_store.data();
        m_capacity = m_store.size();
    }
    std::vector<TCompactMove> m_store;
    TCompactMove* m_data = nullptr;
    std::size_t m_size = 0, m_capacity = 0;
};

// The board after a compact move of the board's position: the mover leaves its square and stands
// on its last one, crowned when the move says so, and the taken pieces go (as MakeMove does).
inline void PlayCompactOnBoard(const TCompactMove& m, const std::uint8_t* squareOfBit, TBoard& board) {
    const int from = squareOfBit[m.from], to = squareOfBit[m.to];
    std::int8_t piece = board[from];
    if (m.flags & CompactCrowns) piece = piece > 0 ? sqKing0 : sqKing1;
    board[from] = sqEmpty;
    for (TBits t = m.taken; t; t &= t - 1)
        board[squareOfBit[std::countr_zero(t)]] = sqEmpty;
    board[to] = piece;
}

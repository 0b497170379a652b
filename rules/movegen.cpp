#include "rules/movegen.h"

#include "rules/movegen_core.h"

#include <algorithm>
#include <cstddef>

namespace {

// A piece of side 0 on the far row, or of side 1 on the first row, becomes a king.
inline void Promote(std::int8_t& piece, int square, int squares, int perRow) {
    if (piece == sqMan0 && square > squares - perRow)
        piece = sqKing0;
    else if (piece == sqMan1 && square <= perRow)
        piece = sqKing1;
}

// The sink of FindMoves: the full records, squares numbered as the board numbers them. The capture
// choice reads the kings of the board before the move.
class TRecordSink {
  public:
    static constexpr bool WantsPath = true;
    TRecordSink(TMoveList& list, const TBoard& board, const std::uint8_t* squareOfBit)
        : m_list(list), m_board(board), m_square(squareOfBit) {}

    void Plain(int from, int to, std::uint8_t) {
        TMove& m = m_list.emplace_back();
        m.from = m_square[from];
        m.squares[0] = m_square[to];
    }
    void Capture(int from, int, TBits, int captures, std::uint8_t, const std::uint8_t* path) {
        TMove& m = m_list.emplace_back();
        m.captures = static_cast<std::uint8_t>(captures);
        m.from = m_square[from];
        for (int i = 0; i < 2 * captures; ++i)
            m.squares[i] = m_square[path[i]];
    }
    bool Empty() const { return m_list.empty(); }
    template <TCaptureChoice Choice> void KeepChosen(TBits) {
        movegen_core::KeepChosenCaptures<Choice>(m_list, [this](const TMove& m) {
            int kings = 0;
            for (int k = 1; k <= m.captures; ++k)
                kings += IsKing(m_board[m.Captured(k)]);
            return movegen_core::TCaptureFacts{m.captures, IsKing(m_board[m.from]), kings};
        });
    }

  private:
    TMoveList& m_list;
    const TBoard& m_board;
    const std::uint8_t* m_square;
};

} // namespace

void FindMoves(const TBoard& board, int side, TMoveList& list, TGameType variant) {
    FindMovesWithPairLimit(board, side, list, variant, MaxCapturePairs);
}

void FindMovesWithPairLimit(const TBoard& board, int side, TMoveList& list, TGameType variant, int maxPairs) {
    list.clear();
    maxPairs = std::clamp(maxPairs, 1, MaxCapturePairs);
    movegen_core::WithVariant(variant, [&](auto v) {
        constexpr TGameType V = decltype(v)::value;
        using G = typename movegen_core::TGenerator<V, 0>::G;
        const TBitPosition p = BitPositionOf<G>(board);
        TRecordSink sink(list, board, G::SquareOfBit.data());
        if (side == 0)
            movegen_core::TGenerator<V, 0>::Generate(p, sink, maxPairs);
        else
            movegen_core::TGenerator<V, 1>::Generate(p, sink, maxPairs);
    });
}

void FindUniqueMoves(const TBoard& board, int side, TMoveList& list, TGameType variant) {
    FindMoves(board, side, list, variant);
    // Plain moves never coincide, and a list holds either plain moves or captures.
    if (list.size() > 1 && list[0].captures != 0) RemoveDuplicateMoves(list, board, variant);
}

// Every square of the record lies on the board: a damaged stored node may not write outside it.
bool FitsBoard(const TMove& m, int squares) {
    auto on = [&](int s) { return s >= 1 && s <= squares; };
    if (!on(m.from) || m.captures > MaxCapturePairs) return false;
    const int used = m.captures ? 2 * m.captures : 1;
    for (int i = 0; i < used; ++i)
        if (!on(m.squares[i])) return false;
    return true;
}

void MakeMove(const TMove& m, TBoard& board, TGameType variant) {
    const int squares = SquaresOf(variant);
    const int perRow = SquaresPerRow(variant);
    const bool promoteOnTheWay = VariantTraits(variant).promoteDuringCapture;
    if (!FitsBoard(m, squares)) return;
    if (m.captures == 0) {
        const int to = m.squares[0];
        board[to] = board[m.from];
        board[m.from] = 0;
        Promote(board[to], to, squares, perRow);
        return;
    }
    const int n = m.captures;
    int prev = m.from;
    for (int k = 1; k <= n; ++k) {
        const int c = m.Captured(k), l = m.Landing(k);
        const std::int8_t piece = board[prev];
        board[c] = 0;
        board[prev] = 0;
        board[l] = piece;
        if (promoteOnTheWay || k == n) Promote(board[l], l, squares, perRow);
        prev = l;
    }
}

void RemoveDuplicateMoves(TMoveList& list, const TBoard& board, TGameType variant) {
    // Only captures can reach one position in two ways, and only with the same number taken.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].captures == 0) continue;
        TBoard after = board;
        MakeMove(list[i], after, variant);
        for (std::size_t j = i + 1; j < list.size();) {
            bool same = false;
            if (list[j].captures == list[i].captures) {
                TBoard other = board;
                MakeMove(list[j], other, variant);
                same = other == after;
            }
            if (same) {
                list[j] = list.back();
                list.pop_back();
            } else {
                ++j;
            }
        }
    }
}

int KingCaptureWeight(const TMove& m, const TBoard& board) {
    // A damaged stored node may name squares off the board: those are not read.
    int weight = m.from <= MaxSquares && IsKing(board[m.from]) ? 1 : 0;
    const int n = std::min<int>(m.captures, MaxCapturePairs);
    for (int k = 1; k <= n; ++k)
        weight += m.Captured(k) <= MaxSquares && IsKing(board[m.Captured(k)]) ? 1 : 0;
    return weight;
}

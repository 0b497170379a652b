#include "app/core/board_geometry.h"

#include "app/core/shell_state.h"
#include "rules/notation.h"

#include <algorithm>

namespace {

// Where the numbers stand beside the playing squares of each edge: right of the square's left
// side (top and bottom rows) or below its top (left and right columns), in picture pixels.
struct TLabelOffsets {
    int top, bottom, side;
};
TLabelOffsets LabelOffsets(const TVariantTraits& t) {
    if (t.boardSize == 10) return {30, 30, 25};
    if (t.orientation == TBoardOrientation::Mirrored) return {45, 35, 35};
    return {40, 45, 35};
}

// The numbers of the edge squares on all four sides, as the variant's moves write them.
std::vector<TBoardLabel> NumberLabels(TGameType v, bool rev) {
    const TVariantTraits& t = VariantTraits(v);
    const int far = BoardMargin + (t.boardSize - 1) * SquarePixels(v);
    struct TEdgeSquare {
        int at, number;
        bool operator<(const TEdgeSquare& o) const { return at < o.at; }
    };
    std::vector<TEdgeSquare> top, bottom, right, left;
    for (int sq = 1; sq <= t.squares; ++sq) {
        const TSquareCells c = SquareCells(sq, v, rev);
        const int number = DisplayedSquareNumber(sq, v);
        if (c.y == BoardMargin) top.push_back({c.darkX, number});
        if (c.y == far) bottom.push_back({c.darkX, number});
        if (c.darkX == far) right.push_back({c.y, number});
        if (c.darkX == BoardMargin) left.push_back({c.y, number});
    }
    for (auto* edge : {&top, &bottom, &right, &left})
        std::sort(edge->begin(), edge->end());
    const TLabelOffsets o = LabelOffsets(t);
    std::vector<TBoardLabel> out;
    auto add = [&](int x, int y, int n) { out.push_back({x, y, std::to_string(n), 18}); };
    const std::size_t perEdge = std::min({top.size(), bottom.size(), right.size(), left.size()});
    for (std::size_t k = 0; k < perEdge; ++k) {
        add(top[k].at + o.top, 5, top[k].number);
        add(bottom[k].at + o.bottom, 845, bottom[k].number);
        add(848, right[k].at + o.side, right[k].number);
        add(5, left[k].at + o.side, left[k].number);
    }
    return out;
}

} // namespace

std::vector<TBoardLabel> BoardLabels(TGameType v, bool rev) {
    // A number outside the table gets the algebraic frame.
    if (IsValidVariant(v) && !UsesAlgebraicNotation(v)) return NumberLabels(v, rev);
    // Rank digits on the left, file letters at the bottom.
    std::vector<TBoardLabel> out;
    for (int k = 1; k <= 8; ++k) {
        out.push_back({10, 100 * k - 30, std::to_string(rev ? k : 9 - k), 22});
        out.push_back({100 * k - 20, 845, std::string(1, "ABCDEFGH"[rev ? 8 - k : k - 1]), 22});
    }
    return out;
}

TSquareCells SquareCells(int square, TGameType v, bool reversed) {
    const TVariantTraits& t = VariantTraits(v);
    const bool mirrored = t.orientation == TBoardOrientation::Mirrored;
    const int perRow = t.boardSize / 2;
    const int last = t.boardSize - 1;
    const int s = SquarePixels(v);
    const int i = square - 1;
    int col = i % perRow;
    int row = last - i / perRow;
    if (reversed) {
        row = last - row;
        col = perRow - 1 - col;
    }
    if (mirrored) col = perRow - 1 - col;
    const int a = (2 * col + 1) * s + BoardMargin;
    const int b = 2 * col * s + BoardMargin;
    bool aDark = row % 2 == 0;
    if (mirrored) aDark = !aDark;
    return {aDark ? a : b, aDark ? b : a, row * s + BoardMargin, s};
}

int PiecePictureOf(int value, TGameType v) {
    if (!SideIsWhite(0, v)) value = -value; // the pictures are by colour, the values by side
    switch (value) {
    case -2:
        return pcBlackKing;
    case -1:
        return pcBlackMan;
    case 1:
        return pcWhiteMan;
    case 2:
        return pcWhiteKing;
    default:
        return -1;
    }
}

std::array<bool, MaxSquares + 1> HighlightFlags(const TGame& g, int node) {
    std::array<bool, MaxSquares + 1> flags{};
    if (node < 1 || node > MaxNodes) return flags;
    const TMove& m = g.nodes[node];
    auto flag = [&](int sq) {
        if (sq >= 1 && sq <= MaxSquares) // a damaged node must not write past the table
            flags[sq] = true;
    };
    flag(m.from);
    if (m.captures == 0) flag(m.squares[0]);
    for (int k = 1; k <= m.captures && k <= MaxCapturePairs; ++k)
        flag(m.Landing(k));
    return flags;
}

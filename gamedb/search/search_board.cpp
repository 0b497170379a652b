/*
 * Converts between the pixels of the pattern picture and square numbers, and steps a square's
 * value on each click. PatternSquareAt and PatternSquareCells share GeometryOf, so a 10-row board
 * uses 16-pixel cells and an 8-row board uses 20-pixel cells, both filling the 160-pixel extent.
 * Row 0 is the bottom row.
 */
#include "gamedb/search/search_board.h"

namespace {

struct TKindGeometry {
    int rows, cell, inset;
};

TKindGeometry GeometryOf(TSearchBoard kind) {
    return IsBoard100(kind) ? TKindGeometry{10, 16, 1} : TKindGeometry{8, 20, 3};
}

} // namespace

int PatternSquareAt(TSearchBoard kind, int x, int y) {
    x -= SearchBoardMargin;
    y -= SearchBoardMargin;
    // A click on the margin or past the cells hits no square.
    if (x < 0 || y < 0 || x >= SearchBoardExtent || y >= SearchBoardExtent) return 0;
    const TKindGeometry g = GeometryOf(kind);
    const int c = x / g.cell;
    // Flips y so that row 0 is the bottom row. For b64 at pixel (28, 8): c = 1 and r = 7, and (7 +
    // 1) is even, so the square is 7 * 4 + 0 + 1 = 29.
    const int r = g.rows - 1 - y / g.cell;
    const bool mirrored = kind == TSearchBoard::b64i;
    // Mirrored columns put the dark squares where (r + c) is odd.
    if ((r + c) % 2 != (mirrored ? 1 : 0)) return 0;
    const int perRow = g.rows / 2;
    return r * perRow + (mirrored ? 7 - c : c) / 2 + 1;
}

std::int8_t NextPatternValue(std::int8_t value, TPatternButton button) {
    int v = value;
    switch (button) {
    case TPatternButton::Left:
        v = v == sqAny ? 1 : v + 1;
        break;
    case TPatternButton::Right:
        v = v == sqAny ? -1 : v - 1;
        break;
    case TPatternButton::Middle:
        v = v == sqAny ? 0 : sqAny;
        break;
    }
    // Wraps out-of-range steps: right from -2 gives -3, which becomes sqAny.
    if (v > sqAny) v = -2;
    if (v < -2) v = sqAny;
    return static_cast<std::int8_t>(v);
}

TPatternCells PatternSquareCells(TSearchBoard kind, int square) {
    const TKindGeometry g = GeometryOf(kind);
    const int perRow = g.rows / 2;
    const int r = (square - 1) / perRow;
    const int half = (square - 1) % perRow;
    // Inverts PatternSquareAt. For b64 square 29: r = 7 and half = 0, so dark = 1 and light = 0,
    // giving darkX = 28 and y = 8.
    int dark = 2 * half + r % 2;
    int light = 2 * half + 1 - r % 2;
    if (kind == TSearchBoard::b64i) {
        dark = 7 - dark;
        light = 7 - light;
    }
    TPatternCells c;
    c.darkX = SearchBoardMargin + dark * g.cell;
    c.lightX = SearchBoardMargin + light * g.cell;
    c.y = SearchBoardMargin + (g.rows - 1 - r) * g.cell;
    c.cell = g.cell;
    c.inset = g.inset;
    return c;
}

std::int8_t ShownPatternValue(TSearchBoard kind, std::int8_t value) {
    // The stored value stays unswapped, so the comparison never sees the swap.
    if (kind != TSearchBoard::b64e || value == sqAny) return value;
    return static_cast<std::int8_t>(-value);
}

TSidePhrases SideCaptionPhrases(TSearchBoard kind) {
    return kind == TSearchBoard::b64e ? TSidePhrases{129, 128} : TSidePhrases{128, 129};
}

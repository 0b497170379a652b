/*
 * Turns stored square indices into the text of each variant's notation. Algebraic variants name a
 * square by column letter and row digit; the others renumber it with SquareNumber and may zero-pad
 * it. Move texts are built from the from square, To(), and the pair accessors Landing(k) and
 * Captured(k).
 */
#include "rules/notation.h"

namespace {
// The column gives the letter counted from 'a', the row the digit counted from '1'.
std::string AlgebraicName(int square) {
    const TSquareXY xy = SquareToXY(square, 1);
    return std::string(1, static_cast<char>('a' + xy.x)) + static_cast<char>('1' + xy.y);
}
} // namespace

// Example on 8x8 (perRow 4): square 5 gives 8 when RowsMirrored, 28 when Reversed on 32 squares,
// and 25 when RowsReversed. Any other numbering value falls through to RowsReversed.
int SquareNumber(int square, TGameType variant) {
    const TVariantTraits& t = VariantTraits(variant);
    const int perRow = t.boardSize / 2;
    const int n = square - 1;
    switch (t.numbering) {
    case TSquareNumbering::RowsMirrored:
        return perRow * (n / perRow) + perRow - n % perRow;
    case TSquareNumbering::Reversed:
        return t.squares + 1 - square;
    case TSquareNumbering::RowsReversed:
    default:
        return perRow * (t.boardSize - 1 - n / perRow) + n % perRow + 1;
    }
}

int DisplayedSquareNumber(int square, TGameType variant) {
    // A number outside the table shows the square as it is stored.
    if (!IsValidVariant(variant) || UsesAlgebraicNotation(variant)) return square;
    return SquareNumber(square, variant);
}

std::string SquareToText(int square, TGameType variant, bool full) {
    if (UsesAlgebraicNotation(variant)) return AlgebraicName(square);
    const int number = DisplayedSquareNumber(square, variant);
    std::string text = std::to_string(number);
    // Padding keeps numbered texts two digits wide, so 9 becomes "09".
    if (full && number < 10) text = "0" + text;
    return text;
}

std::string MoveToText(const TMove& m, TGameType variant, bool full, const std::string& takeSeparator) {
    std::string sep = m.captures ? takeSeparator : "-";
    if (UsesAlgebraicNotation(variant)) {
        if (full) return AlgebraicName(m.from) + sep + AlgebraicName(m.To());
        // The short algebraic form keeps only the from column and drops the "-" of a plain move,
        // giving "cd4" or "c:e5".
        if (!m.captures) sep.clear();
        return AlgebraicName(m.from).substr(0, 1) + sep + AlgebraicName(m.To());
    }
    return SquareToText(m.from, variant, full) + sep + SquareToText(m.To(), variant, full);
}

std::string MoveToFullText(const TMove& m, TGameType variant, bool full, const std::string& takeSeparator) {
    if (!m.captures) return MoveToText(m, variant, full, takeSeparator);
    auto name = [&](int sq) {
        return UsesAlgebraicNotation(variant) ? AlgebraicName(sq) : SquareToText(sq, variant, full);
    };
    std::string text = name(m.from);
    for (int k = 1; k <= m.captures; ++k)
        text += takeSeparator + name(m.Landing(k));
    return text;
}

std::string MoveToCaptureText(const TMove& m, TGameType variant) {
    if (!m.captures) return MoveToText(m, variant, true, "x");
    std::string text = SquareToText(m.from, variant, false) + "x" + SquareToText(m.To(), variant, false);
    for (int k = 1; k <= m.captures; ++k)
        text += "x" + SquareToText(m.Captured(k), variant, false);
    return text;
}

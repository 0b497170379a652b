/*
 * Computes static evaluations from piece-square material. For each side, every man adds 100 plus
 * its table entry and every king a base plus its entry, summed over the board's piece sets.
 * MakeMaterial builds the tables at compile time, with side 1 reading them mirrored. The
 * flying-king family returns the clamped difference plus fixed pattern bonuses. The short-king and
 * international families return the difference as a share of all material, scaled and rounded half
 * to even. Evaluate picks the family from the variant table.
 */
#include "rules/evaluation.h"

#include "rules/square_sets.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::int16_t ManTable64[33] = {0,  4,  28, 24, 27, 8,  31, 17, 7,  8,  21, 26, 12, 14, 13, 17, 5,
                                         15, 30, 28, 26, 40, 32, 30, 30, 61, 64, 70, 87, 0,  0,  0,  0};
constexpr std::int16_t KingTable64[33] = {0, 80, 20, 0,  40, 83, 20, 40, 40, 20, 85, 45, 40, 20, 90, 45, 0,
                                          0, 45, 90, 20, 40, 45, 85, 20, 40, 40, 20, 83, 40, 0,  20, 80};
constexpr std::int16_t ManTable100[51] = {0,  0,  17, 15, 15, 16, 5,  15, 20, 8,  5,  3,  9,  10, 10, 8,  13,
                                          10, 13, 12, -5, 5,  10, 10, 7,  5,  10, 21, 20, 18, 0,  13, 16, 17,
                                          19, 20, 23, 25, 28, 30, 28, 30, 33, 35, 38, 8,  0,  0,  0,  0,  0};
constexpr std::int16_t KingTable100[51] = {
    0,  70, 30, 0,  10, 50, 70, 30, 10, 50, 55, 35, 70, 35, 50, 55, 35, 75, 55, 55, 10, 0,  40, 80, 60, 10,
    10, 55, 80, 35, 0,  10, 50, 60, 75, 30, 50, 55, 40, 70, 30, 50, 55, 10, 35, 70, 55, 10, 0,  35, 70};

// Material of a piece on each square, [side][square]: side 1 reads the tables from the other end.
struct TMaterialTable {
    // Entries run by square from 1; entry 0 and squares past the table's board stay 0.
    std::array<std::array<std::int16_t, MaxSquares + 1>, 2> man{}, king{};
};

// For side 1, square s reads entry squares + 1 - s: on 32 squares, square 1 takes entry 32 and
// square 32 entry 1. A null king table gives every king kingBase alone.
constexpr TMaterialTable MakeMaterial(const std::int16_t* men, const std::int16_t* kings, int squares,
                                      int kingBase) {
    TMaterialTable t;
    for (int s = 1; s <= squares; ++s) {
        t.man[0][s] = static_cast<std::int16_t>(100 + men[s]);
        t.man[1][s] = static_cast<std::int16_t>(100 + men[squares + 1 - s]);
        t.king[0][s] = static_cast<std::int16_t>(kingBase + (kings ? kings[s] : 0));
        t.king[1][s] = static_cast<std::int16_t>(kingBase + (kings ? kings[squares + 1 - s] : 0));
    }
    return t;
}

constexpr TMaterialTable FlyingKings64 = MakeMaterial(ManTable64, KingTable64, 32, 300);
// Short kings are worth a flat 200. Flying kings and the 50-square kings get 300 plus their entry.
constexpr TMaterialTable ShortKings64 = MakeMaterial(ManTable64, nullptr, 32, 200);
constexpr TMaterialTable Material100 = MakeMaterial(ManTable100, KingTable100, 50, 300);

// S0 and S1 of a table, and the number of pieces.
struct TMaterial {
    int s0 = 0, s1 = 0, pieces = 0;
};

// Clearing the lowest set bit each turn makes each piece add its square's value once and count
// once.
void AddOver(TSquareSet set, const std::array<std::int16_t, MaxSquares + 1>& values, int& sum, int& pieces) {
    for (; set; set &= set - 1) {
        sum += values[LowestSquare(set)];
        ++pieces;
    }
}

// Men and kings of both sides go into one piece count.
TMaterial MaterialOf(const TPieceSets& p, const TMaterialTable& t) {
    TMaterial m;
    AddOver(p.men[0], t.man[0], m.s0, m.pieces);
    AddOver(p.kings[0], t.king[0], m.s0, m.pieces);
    AddOver(p.men[1], t.man[1], m.s1, m.pieces);
    AddOver(p.kings[1], t.king[1], m.s1, m.pieces);
    return m;
}

// Takes 64 bits, so a sum or ratio beyond the int16 range is clamped before it is narrowed.
std::int16_t Clamp(std::int64_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -MaxStaticScore, MaxStaticScore));
}

// (S0 - S1) / (S0 + S1) x scale x 100 from the view of `side`, rounded; 0 for an empty board.
std::int16_t MaterialShare(int side, int s0, int s1, int scale) {
    // Zero or negative total material returns before the division.
    if (s0 + s1 <= 0) return 0;
    const std::int64_t diff = side == 0 ? s0 - s1 : s1 - s0;
    // With S0 1300, S1 1000 and scale 10, 300 x 10 x 100 / 2300 = 130.4 rounds to 130.
    return Clamp(RoundRatioHalfEven(diff * scale * 100, s0 + s1));
}

} // namespace

std::int64_t RoundRatioHalfEven(std::int64_t num, std::int64_t den) {
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    // C++ division truncates toward zero. For -5 / 2 this gives q -2 and r -1, which is corrected
    // to q -3 and r 1.
    if (r < 0) { // floor division
        --q;
        r += den;
    }
    // On a tie, q moves only when odd: -5 / 2 ends at -2, and 7 / 2 at 4.
    if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
    return q;
}

std::int16_t EvaluateFlyingKings(int side, const TBoard& b) {
    const TMaterial m = MaterialOf(PieceSetsOf(b, 32), FlyingKings64);
    int s0 = m.s0, s1 = m.s1;
    // The bonuses go into each side's sum before the difference. A man of side 0 on 25 with 29
    // empty, or of side 1 on 8 with 4 empty, adds 100.
    if (b[25] == sqMan0 && b[29] == sqEmpty) s0 += 100;
    if (b[8] == sqMan1 && b[4] == sqEmpty) s1 += 100;
    // These four patterns compare raw square values 1 and -1. Each adds 45 when its named corner
    // square is 0, and 30 otherwise.
    if (b[17] == -1 && (b[21] == -1 || b[18] == -1) && b[9] == 1 && b[13] == 1 && b[10] == 1)
        s1 += b[1] == 0 ? 45 : 30;
    if (b[16] == 1 && (b[12] == 1 || b[15] == 1) && b[24] == -1 && b[20] == -1 && b[23] == -1)
        s0 += b[32] == 0 ? 45 : 30;
    if (b[16] == -1 && b[20] == -1 && b[24] == -1 && b[15] == 1 && b[12] == 1 && b[11] == 1 && b[7] == 1)
        s1 += b[4] == 0 ? 45 : 30;
    if (b[17] == 1 && b[13] == 1 && b[9] == 1 && b[18] == -1 && b[21] == -1 && b[26] == -1 && b[22] == -1)
        s0 += b[29] == 0 ? 45 : 30;
    return Clamp(side == 0 ? s0 - s1 : s1 - s0);
}

std::int16_t EvaluateShortKings(int side, const TBoard& b) {
    const TMaterial m = MaterialOf(PieceSetsOf(b, 32), ShortKings64);
    // The scale is the piece count. Eight pieces with S0 1000 and S1 800 give 200 x 8 x 100 / 1800
    // = 88.9, returned as 89.
    return MaterialShare(side, m.s0, m.s1, m.pieces);
}

std::int16_t EvaluateInternational(int side, const TBoard& b) {
    const TMaterial m = MaterialOf(PieceSetsOf(b, 50), Material100);
    // Each piece counts twice in the multiplier.
    return MaterialShare(side, m.s0, m.s1, 2 * m.pieces);
}

std::int16_t Evaluate(int side, const TBoard& board, int /*ply*/, TGameType variant) {
    // Any family value not listed falls back to the flying-king evaluation.
    switch (VariantTraits(variant).evaluation) {
    case TEvaluationFamily::ShortKings:
        return EvaluateShortKings(side, board);
    case TEvaluationFamily::International:
        return EvaluateInternational(side, board);
    case TEvaluationFamily::FlyingKings:
    default:
        return EvaluateFlyingKings(side, board);
    }
}

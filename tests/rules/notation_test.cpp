/*
 * Tests the conversion of board squares and move records into text for each game variant: square
 * names, short and full move forms, the capture listing, and the square numbering each variant
 * uses. Table rows are checked one by one, and SCOPED_TRACE names the failing row.
 */
#include "rules/notation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Builds a non-capturing record: the destination goes in squares[0], and nothing else beyond
// `from` is set.
TMove Plain(int from, int to) {
    TMove m;
    m.from = static_cast<std::uint8_t>(from);
    m.squares[0] = static_cast<std::uint8_t>(to);
    return m;
}

// Each pair is (captured, landing), stored in consecutive slots 2k and 2k+1. The number of pairs
// becomes `captures`, so {{14, 19}, {23, 26}} gives captures 2 and squares 14, 19, 23, 26.
TMove Capture(int from, std::initializer_list<std::pair<int, int>> pairs) {
    TMove m;
    m.from = static_cast<std::uint8_t>(from);
    int k = 0;
    for (auto [c, l] : pairs) {
        m.squares[2 * k] = static_cast<std::uint8_t>(c);
        m.squares[2 * k + 1] = static_cast<std::uint8_t>(l);
        ++k;
    }
    m.captures = static_cast<std::uint8_t>(k);
    return m;
}
} // namespace

// The `full` flag pads one-digit numbers in the numbering variants, so English 1 is "4" or "04".
// Algebraic names are unchanged by it: Russian 1 is "a1" either way.
TEST(Notation, SquareNames) {
    struct Row {
        int square;
        TGameType variant;
        bool full;
        const char* text;
    } rows[] = {
        {1, gtRussian, false, "a1"},       {1, gtRussian, true, "a1"},
        {5, gtBrazilian, false, "b2"},     {32, gtCzech, false, "h8"},
        {1, gtEnglish, false, "4"},        {1, gtEnglish, true, "04"},
        {32, gtEnglish, false, "29"},      {32, gtPool, false, "29"},
        {5, gtPool, false, "8"},           {1, gtItalian, false, "32"},
        {32, gtItalian, false, "1"},       {32, gtItalian, true, "01"},
        {1, gtInternational, false, "46"}, {50, gtInternational, false, "5"},
        {50, gtInternational, true, "05"}, {6, gtInternational, false, "41"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.square << " in variant " << int(r.variant));
        EXPECT_EQ(SquareToText(r.square, r.variant, r.full), r.text);
    }
}

// MoveToText keeps only the from square and the final landing, so jump2 in Russian is "c3:c7".
// MoveToFullText names every landing: "c3:e5:c7". With full false, algebraic variants drop the
// from row: "cd4".
TEST(Notation, MoveTexts) {
    // c3 is internal 10 on 8x8 (row 2, column 2); d4 is 14; e5 is 19; c7 is 26.
    const TMove plain = Plain(10, 14);
    const TMove jump = Capture(10, {{14, 19}});
    const TMove jump2 = Capture(10, {{14, 19}, {23, 26}});
    struct Row {
        const TMove* move;
        TGameType variant;
        bool full;
        const char* sep;
        const char* text;
        const char* fullText;
    } rows[] = {
        {&plain, gtRussian, true, ":", "c3-d4", "c3-d4"},
        {&plain, gtRussian, false, ":", "cd4", "cd4"},
        {&jump, gtRussian, true, ":", "c3:e5", "c3:e5"},
        {&jump, gtCzech, false, ":", "c:e5", "c3:e5"},
        {&jump, gtBrazilian, false, "x", "cxe5", "c3xe5"},
        {&jump2, gtRussian, true, ":", "c3:c7", "c3:e5:c7"},
        {&jump2, gtRussian, false, "x", "cxc7", "c3xe5xc7"},
        {&plain, gtEnglish, false, "x", "11-15", "11-15"},
        {&plain, gtItalian, true, "x", "23-19", "23-19"},
        {&jump2, gtEnglish, false, "x", "11x27", "11x18x27"},
        {&jump2, gtPool, false, ":", "11:27", "11:18:27"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "variant " << int(r.variant) << " " << r.text);
        EXPECT_EQ(MoveToText(*r.move, r.variant, r.full, r.sep), r.text);
        EXPECT_EQ(MoveToFullText(*r.move, r.variant, r.full, r.sep), r.fullText);
    }
    // Leading zeros in the full form of the numbering variants.
    const TMove low = Plain(1, 6); // English 4-7
    EXPECT_EQ(MoveToText(low, gtEnglish, false, "x"), "4-7");
    EXPECT_EQ(MoveToText(low, gtEnglish, true, "x"), "04-07");
    EXPECT_EQ(MoveToFullText(Capture(1, {{6, 10}}), gtEnglish, true, "x"), "04x11");
    // International reverses the rows: internal 16 is 31, internal 21 is 26.
    EXPECT_EQ(MoveToText(Plain(16, 21), gtInternational, false, "-"), "31-26");
}

// Lists the from square, the final landing, then each captured square. In English, Capture(1, {{6,
// 10}, {15, 19}}) gives from 4, landing 18, then taken 7 and 14. Captures are not padded here, but
// plain moves are.
TEST(Notation, CaptureTextListsCapturedSquares) {
    const TMove jump = Capture(22, {{18, 15}}); // internal 22 = 23, 18 = 19, 15 = 14
    EXPECT_EQ(MoveToCaptureText(jump, gtEnglish), "23x14x19");
    EXPECT_EQ(MoveToCaptureText(Plain(1, 6), gtEnglish), "04-07") << "plain moves use the full form";
    EXPECT_EQ(MoveToCaptureText(Capture(1, {{6, 10}, {15, 19}}), gtEnglish), "4x18x7x14");
    EXPECT_EQ(MoveToCaptureText(Capture(10, {{14, 19}}), gtRussian), "c3xe5xd4");
}

// The FEN reader turns a number back into a square with the same numbering: every variant's
// numbering must name each square of its board once and be its own inverse. The Russian FEN numbers
// run from the far row back (a1 is 29, h8 is 4).
TEST(Notation, EveryNumberingNamesEachSquareOnceAndIsItsOwnInverse) {
    // Variant numbers run from 1 to VariantCount. Each must give a bijection on its own squares
    // that is its own inverse.
    for (int v = 1; v <= VariantCount; ++v) {
        SCOPED_TRACE(VariantTraits(v).name);
        const TGameType variant = static_cast<TGameType>(v);
        // Index 0 is never set, because square numbers start at 1.
        std::vector<bool> named(static_cast<std::size_t>(SquaresOf(variant)) + 1, false);
        for (int s = 1; s <= SquaresOf(variant); ++s) {
            const int n = SquareNumber(s, variant);
            ASSERT_GE(n, 1);
            ASSERT_LE(n, SquaresOf(variant));
            EXPECT_FALSE(named[static_cast<std::size_t>(n)]) << "number " << n << " twice";
            named[static_cast<std::size_t>(n)] = true;
            // Applying the numbering twice must return the internal square.
            EXPECT_EQ(SquareNumber(n, variant), s);
        }
    }
    // These pin the Russian direction: the numbers run from the far row, so internal 1 is 29.
    EXPECT_EQ(SquareNumber(1, gtRussian), 29);
    EXPECT_EQ(SquareNumber(32, gtRussian), 4);
}

#include "rules/board.h"
#include "rules/variant_traits.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The table agrees with the boards it describes: its square count, board size and pieces per side
// are those of the variant's start position.
TEST(VariantTraits, AgreeWithTheStartPositions) {
    for (int v = 1; v <= VariantCount; ++v) {
        SCOPED_TRACE(v);
        const TVariantTraits& t = VariantTraits(v);
        EXPECT_EQ(t.variant, v);
        EXPECT_EQ(t.squares, t.boardSize * t.boardSize / 2);
        EXPECT_EQ(t.geometry, t.boardSize == 8 ? 1 : 2);
        TPieceCount count;
        CountPieces(StartPositionOf(static_cast<TGameType>(v)), count);
        EXPECT_EQ(count.pieces0, t.piecesPerSide);
        EXPECT_EQ(count.pieces1, t.piecesPerSide);
        // The start position fills the first rows of each side, perRow squares a row.
        EXPECT_EQ(StartPositionOf(static_cast<TGameType>(v))[t.squares], sqMan1);
        EXPECT_EQ(StartPositionOf(static_cast<TGameType>(v))[t.squares + 1 - SquaresPerRow(v)], sqMan1);
    }
    // A damaged variant byte still answers with a board of 32 squares.
    for (int bad : {0, 8, 255, -1}) {
        EXPECT_EQ(VariantTraits(bad).squares, 32);
        EXPECT_EQ(SquaresOf(static_cast<TGameType>(bad)), 32);
    }
}

// Published facts: the PDN standard's game-type numbers, and who moves first (Black in English
// checkers and Pool, White elsewhere).
TEST(VariantTraits, PublishedNumbersAndColours) {
    struct TCase {
        TGameType variant;
        int pdn;
        bool side0White;
    };
    const TCase cases[] = {{gtRussian, 25, true}, {gtEnglish, 21, false}, {gtBrazilian, 26, true},
                           {gtPool, 23, false},   {gtItalian, 22, true},  {gtInternational, 20, true},
                           {gtCzech, 29, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(VariantTraits(c.variant).name);
        EXPECT_EQ(VariantTraits(c.variant).pdnGameType, c.pdn);
        EXPECT_EQ(SideIsWhite(0, c.variant), c.side0White);
        EXPECT_EQ(SideIsWhite(1, c.variant), !c.side0White);
        EXPECT_NE(ColourOfSide(0, c.variant), ColourOfSide(1, c.variant));
    }
}

// The names a variant's things have on disk: the settings file's keys, the endgame database a user
// installs and the book a first start offers. Installed files and saved settings use them, so a
// changed row would lose a user's database or settings without a word.
TEST(VariantTraits, NamesOnDiskStayAsInstalled) {
    struct TCase {
        TGameType variant;
        const char* name;
        const char* edbFile;
        const char* book;
    };
    const TCase cases[] = {
        {gtRussian, "Russian", "pos5rus.edb", "Books/Russian.cbk"},
        {gtEnglish, "English", "pos5eng.edb", "Books/English.cbk"},
        {gtBrazilian, "Brazilian", "pos5bra.edb", "Books/Brazilian.cbk"},
        {gtPool, "Pool", "pos5pool.edb", "Books/Russian.cbk"},
        {gtItalian, "Italian", "pos5ita.edb", "Books/Italian.cbk"},
        {gtInternational, "International", "pos5int.edb", "Books/International.cbk"},
        {gtCzech, "Czech", "pos5che.edb", "Books/Czech.cbk"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(VariantTraits(c.variant).name, c.name);
        EXPECT_STREQ(VariantTraits(c.variant).edbFile, c.edbFile);
        EXPECT_STREQ(VariantTraits(c.variant).book, c.book);
    }
}

// A row copied for a new variant and not wholly changed would open another variant's endgame
// database (wrong results, not missing ones), tick another variant's menu item or caption another
// page: the names the program finds a variant's things by are its own. (The default book may be
// shared: Pool starts with the Russian one.)
TEST(VariantTraits, EachVariantHasItsOwnNamesFilesAndControls) {
    std::set<std::string> names, edbFiles, controls;
    std::set<int> pdnNumbers, phrases;
    for (int v = 1; v <= VariantCount; ++v) {
        const TVariantTraits& t = VariantTraits(v);
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(names.insert(t.name).second);
        EXPECT_TRUE(edbFiles.insert(t.edbFile).second);
        EXPECT_TRUE(pdnNumbers.insert(t.pdnGameType).second);
        EXPECT_TRUE(phrases.insert(t.phrase).second);
        EXPECT_GE(t.phrase, 0);
        for (const char* c :
             {t.controls.menuItem, t.controls.engineList, t.controls.engineLabel, t.controls.bookLabel}) {
            EXPECT_NE(std::string(c), "");
            EXPECT_TRUE(controls.insert(c).second) << c;
        }
        EXPECT_EQ(std::string(t.book).rfind("Books/", 0), 0u) << t.book;
    }
    // A number outside the table has no phrase, file or book.
    for (int bad : {0, VariantCount + 1, 255}) {
        EXPECT_EQ(VariantTraits(bad).phrase, -1);
        EXPECT_STREQ(VariantTraits(bad).edbFile, "");
    }
}

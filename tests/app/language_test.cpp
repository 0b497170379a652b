/*
 * Checks the phrase table, a flat array with six slots per phrase number, where slots for
 * languages 1 to kLanguageCount hold texts and the sixth stays empty. PhraseText reads one slot by
 * phrase and language, and PhraseTextCp1251 gives the same text in CP1251. SetCurrentLanguage sets
 * the language that Phrase, PhraseCp1251 and CurrentLanguage then read. The tests cover missing
 * and stray texts, the blanks a split sentence needs, the CP1251 conversion, and what out-of-range
 * numbers give.
 */
#include "app/core/language.h"
#include "platform/codepage.h"
#include "rules/variant_traits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {
// Phrase numbers with no text in any language: rows that must stay empty and that the translation
// comparison skips.
const std::set<int> kUnused = {41, 52, 66, 67, 132, 133, 134, 158, 159};

// Restores English so the order of tests does not matter.
struct LanguageTest : testing::Test {
    void TearDown() override { SetCurrentLanguage(langEnglish); }
};
} // namespace

TEST(PhraseTable, TellingRows) {
    struct Row {
        int phrase, language;
        std::string_view text;
    };
    // Phrases 26 and 42 are both "minutes" in English but differ in Russian, so a lookup that
    // swapped them would fail here.
    const Row rows[] = {
        {8, langEnglish, "American Pool"},
        {8, langPortuguese, "American Pool"},
        {8, langFrench, "Polonais"},
        {8, langItalian, "American Pool"},
        {26, langEnglish, "minutes"},
        {42, langEnglish, "minutes"},
        {26, langRussian, "минут"},
        {42, langRussian, "минуты"},
        {54, langRussian, "Чёрные выиграли!"},
        {55, langRussian, "Белые выиграли!"},
        {143, langEnglish, "Replace game No "},
        {144, langEnglish, " with the current one?"},
        {143, langPortuguese, "Replace game No "},
        {144, langPortuguese, " with the current one?"},
        {147, langEnglish, "Draw"},
        {147, langRussian, "Ничья"},
        {147, langPortuguese, "Draw"},
        {147, langFrench, "Draw"},
        {147, langItalian, "Draw"},
        {86, langEnglish, "Database not opened."},
        {140, langEnglish, "Short (cd4; 4-8)"},
        {141, langEnglish, "Full (c3-d4; 04-08)"},
        {0, langEnglish, "Game"},
        {157, langEnglish, "Select colors"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.phrase) + "/" + std::to_string(r.language));
        EXPECT_EQ(PhraseText(r.phrase, r.language), r.text);
        // Slot index is 6 * phrase + language - 1, so phrase 8 in language 4 is slot 51; this
        // checks that PhraseText reads that same slot.
        EXPECT_EQ(PhraseTable[6 * r.phrase + r.language - 1], r.text);
    }
}

TEST(PhraseTable, BlanksOfTheSplitQuestionAreKeptInEveryLanguage) {
    for (int l = 1; l <= kLanguageCount; ++l) {
        SCOPED_TRACE(l);
        const std::string_view before = PhraseText(143, l), after = PhraseText(144, l);
        ASSERT_FALSE(before.empty());
        ASSERT_FALSE(after.empty());
        // The two halves are joined around a game number, as in "Replace game No " + "12" + " with
        // the current one?", so every translation must keep the blank at each joint.
        EXPECT_EQ(before.back(), ' ');
        EXPECT_EQ(after.front(), ' ');
    }
}

TEST(PhraseTable, UsedPhrasesHaveEveryLanguageAndTheRestIsEmpty) {
    for (int k = 0; k < kPhraseCount; ++k) {
        SCOPED_TRACE(k);
        // Index 6k+5 is past the languages' slots and is expected to hold nothing.
        EXPECT_TRUE(PhraseTable[6 * k + 5].empty()); // the sixth column
        for (int l = 1; l <= kLanguageCount; ++l) {
            const std::string_view s = PhraseTable[6 * k + l - 1];
            // A text must be empty exactly when k is in kUnused, so both a missing translation and
            // a stray text in an unused row fail.
            EXPECT_EQ(s.empty(), kUnused.count(k) == 1) << "language " << l;
            // No accidental surrounding blanks except the two halves of the question.
            if (!s.empty() && k != 143 && k != 144) {
                EXPECT_NE(s.front(), ' ');
                EXPECT_NE(s.back(), ' ');
            }
        }
    }
}

// The menu, the variant label, the engine options' pages and the about box name each variant by
// its phrase: one with a text in every language, and none for a number outside the variant table.
TEST(PhraseTable, EachVariantIsNamedInEveryLanguage) {
    for (int v = 1; v <= VariantCount; ++v)
        for (int l = 1; l <= kLanguageCount; ++l)
            EXPECT_FALSE(PhraseText(VariantPhrase(v), l).empty()) << "variant " << v << " language " << l;
    EXPECT_EQ(PhraseText(VariantPhrase(gtPool), langEnglish), "American Pool");
    EXPECT_EQ(PhraseText(VariantPhrase(gtCzech), langEnglish), "Czech");
    // VariantPhrase gives -1 for numbers below, just above and well above the variant range.
    for (int bad : {0, VariantCount + 1, 255})
        EXPECT_EQ(VariantPhrase(bad), -1);
}

TEST(PhraseTable, TranslationsDifferFromEnglishExceptWhereMeant) {
    // Texts a language writes like English on purpose; any other equal text is a forgotten row.
    const std::set<std::pair<int, int>> same = {
        {langPortuguese, 8},  {langPortuguese, 143}, {langPortuguese, 144}, {langPortuguese, 147},
        {langPortuguese, 72}, {langPortuguese, 138}, {langFrench, 147},     {langFrench, 26},
        {langFrench, 42},     {langFrench, 32},      {langFrench, 120},     {langFrench, 127},
        {langFrench, 138},    {langFrench, 139},     {langItalian, 8},      {langItalian, 147},
        {langItalian, 36},    {langItalian, 43},     {langItalian, 60},
    };
    for (int k = 0; k < kPhraseCount; ++k) {
        if (kUnused.count(k)) continue;
        // Starting at langRussian compares each translation against English but never English
        // against itself.
        for (int l = langRussian; l <= kLanguageCount; ++l) {
            SCOPED_TRACE(std::to_string(k) + "/" + std::to_string(l));
            // Equal texts must match the listed pairs exactly, so a listed pair that is actually
            // translated also fails.
            EXPECT_EQ(PhraseText(k, l) == PhraseText(k, langEnglish), same.count({l, k}) == 1);
        }
    }
}

TEST(PhraseTable, RussianRoundTripsThroughCp1251) {
    for (int k = 0; k < kPhraseCount; ++k) {
        SCOPED_TRACE(k);
        bool ok = false;
        // ok says whether every character fits CP1251; converting back must then give the UTF-8
        // text unchanged, and PhraseTextCp1251 must give the same bytes.
        const std::string cp = Utf8ToCp1251(PhraseText(k, langRussian), &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(Cp1251ToUtf8(cp), PhraseText(k, langRussian));
        EXPECT_EQ(PhraseTextCp1251(k, langRussian), cp);
    }
    // Pins the bytes of one phrase directly, apart from the converter pair tested above.
    EXPECT_EQ(PhraseTextCp1251(147, langRussian), "\xCD\xE8\xF7\xFC\xFF");
}

TEST(PhraseTable, PhrasesThatBecomeModelTextFitCp1251InEveryLanguage) {
    // Side names and the name of a new game are stored in games and databases.
    for (int k : {56, 57, 58})
        for (int l = 1; l <= kLanguageCount; ++l) {
            SCOPED_TRACE(std::to_string(k) + "/" + std::to_string(l));
            bool ok = false;
            // Only ok matters here; the converted text is discarded.
            Utf8ToCp1251(PhraseText(k, l), &ok);
            EXPECT_TRUE(ok);
        }
}

TEST(PhraseTable, APhraseTurnedToCp1251LosesNoLetterOutright) {
    // French 86 is "Aucune base de données ouverte.": its accent is beyond CP1251, its letter is not.
    EXPECT_EQ(PhraseTextCp1251(86, langFrench), "Aucune base de donnees ouverte.");
    for (int k = 0; k < kPhraseCount; ++k)
        for (int l = 1; l <= kLanguageCount; ++l) {
            SCOPED_TRACE(std::to_string(k) + "/" + std::to_string(l));
            const std::string_view utf8 = PhraseText(k, l);
            const std::string cp = PhraseTextCp1251(k, l);
            // Conversion may drop an accent but must not turn a letter into '?', so the count of
            // '?' must match the question marks the text already has.
            EXPECT_EQ(std::count(cp.begin(), cp.end(), '?'), std::count(utf8.begin(), utf8.end(), '?'));
        }
}

TEST(PhraseTable, OutOfRangeNumbersGiveEnglishOrNothing) {
    // ValidLanguage maps each of these to English, so the lookups below read the English slot.
    for (int l : {0, 6, 9, -1, 255}) {
        SCOPED_TRACE(l);
        EXPECT_EQ(ValidLanguage(l), langEnglish);
        EXPECT_EQ(PhraseText(0, l), "Game");
        // Phrase 159 is unused, so empty text is expected even when a bad language is given.
        EXPECT_EQ(PhraseText(159, l), ""); // the last phrase, not a read past the table
    }
    // Phrase numbers out of range at either end give empty text in any language.
    EXPECT_EQ(PhraseText(-1, langEnglish), "");
    EXPECT_EQ(PhraseText(160, langItalian), "");
    EXPECT_EQ(PhraseTextCp1251(1000, langRussian), "");
}

TEST_F(LanguageTest, CurrentLanguageFallsBackToEnglish) {
    // SetCurrentLanguage returns the language it actually set, and Phrase then reads that
    // language.
    EXPECT_EQ(SetCurrentLanguage(langFrench), langFrench);
    EXPECT_EQ(Phrase(8), "Polonais");
    for (int l : {0, 9}) {
        // Russian is set first so that the English afterwards comes from the fallback and not from
        // a leftover setting.
        SetCurrentLanguage(langRussian);
        EXPECT_EQ(SetCurrentLanguage(l), langEnglish);
        EXPECT_EQ(CurrentLanguage(), langEnglish);
        EXPECT_EQ(Phrase(147), "Draw");
    }
    SetCurrentLanguage(langRussian);
    EXPECT_EQ(Phrase(26), "минут");
    EXPECT_EQ(PhraseCp1251(42), Utf8ToCp1251("минуты"));
}

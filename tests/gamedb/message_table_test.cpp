// The program's own messages: every one in every language, with the arguments each language puts
// where its word order wants them.

#include "gamedb/store/game_database.h"
#include "gamedb/text/message_table.h"
#include "tests/support/language_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace {

// The array is indexed by language number for the traces; slot 0 is empty so that langRussian
// through langItalian index it directly, like loanwords below.
const char* const LanguageNames[] = {"", "English", "Russian", "Portuguese", "French", "Italian"};

// The %k a text holds.
std::multiset<char> Placeholders(std::string_view t) {
    std::multiset<char> found;
    // Each %1 to %9 is counted with repeats, so "%1 of %1" gives two 1s; a '%' followed by
    // anything else, or ending the text, is not a placeholder.
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] == '%' && t[i + 1] >= '1' && t[i + 1] <= '9') found.insert(t[i + 1]);
    return found;
}

// Its words of four or more Latin letters, lower case, the system's own texts left out.
std::set<std::string> LongWords(std::string_view t) {
    std::set<std::string> words;
    for (const std::string& w : test_support::LatinWords(std::string(t)))
        if (w.size() >= 4) {
            std::string lower = w;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            words.insert(lower);
        }
    return words;
}

bool HasCyrillic(std::string_view t) {
    // Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0..0xD3.
    return std::any_of(t.begin(), t.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        // One such byte is enough for the text to count as holding Cyrillic.
        return b >= 0xD0 && b <= 0xD3;
    });
}

TEST(MessageTable, EveryMessageIsSaidInEveryLanguageWithAllItsArguments) {
    // Words the other languages take over from English as their own.
    const std::set<std::string> loanwords[6] = {{},
                                                {},
                                                {},
                                                {"pipe", "bytes"},
                                                {"journal", "place", "page", "index", "copies"},
                                                {"database", "file", "record", "byte", "pipe"}};
    // Every message id from 0 to kMessageCount - 1 is checked, and its English template is the
    // reference that each other language is compared with.
    for (int k = 0; k < kMessageCount; ++k) {
        const auto id = static_cast<TMsg>(k);
        const std::string_view english = MessageTemplate(id, langEnglish);
        SCOPED_TRACE("message " + std::to_string(k) + " \"" + std::string(english) + "\"");
        ASSERT_FALSE(english.empty());
        const std::set<std::string> englishWords = LongWords(english);
        // hasWords looks at all Latin words, not just long ones, so a template made only of
        // arguments and punctuation skips the word checks and may equal the English.
        const bool hasWords = !test_support::LatinWords(std::string(english)).empty();
        for (int language = langRussian; language <= langItalian; ++language) {
            SCOPED_TRACE(LanguageNames[language]);
            const std::string_view text = MessageTemplate(id, language);
            ASSERT_FALSE(text.empty());
            // A translation that drops or adds an argument loses a file name or a count.
            EXPECT_EQ(Placeholders(text), Placeholders(english)) << text;
            if (!hasWords) continue; // punctuation around arguments only
            // A text with words must differ from the English; Russian must in addition hold
            // Cyrillic and no Latin word at all.
            EXPECT_NE(text, english);
            if (language == langRussian) {
                EXPECT_TRUE(HasCyrillic(text)) << text;
                EXPECT_EQ(test_support::LatinWords(std::string(text)), std::vector<std::string>{}) << text;
            }
            // For the other languages, any long word shared with English fails unless it is on
            // that language's loanword list: "file" passes in Italian (index 5) but not in French
            // (index 4).
            for (const std::string& w : LongWords(text))
                EXPECT_FALSE(englishWords.count(w) && !loanwords[language].count(w))
                    << "\"" << w << "\" left in English: " << text;
        }
    }
}

TEST(MessageTable, ArgumentsGoWhereTheLanguagePutsThem) {
    struct TCase {
        const char* name;
        TMsg id;
        int language;
        std::initializer_list<TMsgArg> args;
        std::string expected;
    };
    // Each case gives the exact text that MessageText must build from the template, the language
    // and the arguments.
    const TCase cases[] = {
        {"text and numbers",
         TMsg::PdnImported,
         langEnglish,
         {12, "/b/x.vqb", 10},
         "12 games imported into /b/x.vqb, 10 read whole."},
        {"another order",
         TMsg::PdnImported,
         langRussian,
         {12, "/b/x.vqb", 10},
         "Импортировано партий в /b/x.vqb: 12, из них прочитано полностью: 10."},
        {"a 64-bit count",
         TMsg::ChbPartialRecord,
         langEnglish,
         {std::int64_t{5'000'000'000}},
         "The file ends in a partial record of 5000000000 bytes, which was not read."},
        {"an argument that looks like a placeholder stays as given",
         TMsg::CannotOpenFile,
         langEnglish,
         {"/b/%2%1.pdn"},
         "Cannot open /b/%2%1.pdn"},
        {"a missing argument leaves its place as written",
         TMsg::CannotOpenFileWhy,
         langFrench,
         {"/b/x.pdn"},
         "Impossible d'ouvrir /b/x.pdn : %2"},
        {"a language outside 1..5 is English",
         TMsg::CopyCancelled,
         9,
         {},
         "Copying cancelled: nothing was copied."},
        {"the system's own text stays",
         TMsg::CreateNewQuestion,
         langItalian,
         {"/b/y.vqb"},
         "Il database /b/y.vqb non esiste. Create new?"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The Russian case shows arguments placed by number, not in the order given: the path (%2)
        // comes before 12. The "/b/%2%1.pdn" case shows that substituted text is not scanned
        // again.
        EXPECT_EQ(MessageText(c.id, c.language, c.args), c.expected);
    }
}

TEST(MessageTable, MessagesAndStatusesFollowTheCurrentLanguage) {
    // Outside any language scope, Msg gives English.
    EXPECT_EQ(Msg(TMsg::CopyCancelled), "Copying cancelled: nothing was copied.");
    {
        // The scope switches the current language for this block only; after it, DbStatusMessage
        // gives English again, as the last check shows.
        test_support::TLanguageScope russian(langRussian);
        EXPECT_EQ(Msg(TMsg::CopyCancelled), "Копирование отменено: ничего не скопировано.");
        // DbStatusMessage follows the current language, while DbStatusText keeps the English text
        // below.
        EXPECT_EQ(DbStatusMessage(TDbStatus::ReadOnly), "база данных открыта только для чтения");
        // Logs and tools keep the English status.
        EXPECT_STREQ(DbStatusText(TDbStatus::ReadOnly), "database opened read-only");
    }
    EXPECT_EQ(DbStatusMessage(TDbStatus::IoError), "file error");
}

} // namespace

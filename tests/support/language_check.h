#pragma once
// Tests of what the program says in the user's language: the language set for a scope, and the
// English words left in a text.

#include "gamedb/text/language.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Sets the language for its lifetime, then puts the one before back.
class TLanguageScope {
  public:
    explicit TLanguageScope(int language) : m_before(CurrentLanguage()) { SetCurrentLanguage(language); }
    ~TLanguageScope() { SetCurrentLanguage(m_before); }
    TLanguageScope(const TLanguageScope&) = delete;
    TLanguageScope& operator=(const TLanguageScope&) = delete;

  private:
    int m_before;
};

// The words of three or more letters, all Latin, in `text` once the system's own English texts, words
// holding a "/" (file names) and the texts in `keep` are taken out: in a Russian text, the English
// that is left.
inline std::vector<std::string> LatinWords(std::string text, const std::vector<std::string>& keep = {}) {
    std::vector<std::string> remove = keep;
    for (const char* own :
         {"Error Opening database", "Wrong database type", "Create new?", "ERROR!!!", "CHB", "PDN"})
        remove.emplace_back(own);
    for (const std::string& r : remove)
        for (std::size_t at; !r.empty() && (at = text.find(r)) != std::string::npos;)
            text.replace(at, r.size(), " ");
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \n\t", i), text.size());
        const std::string_view token(text.data() + i, end - i);
        if (token.find('/') == std::string_view::npos) {
            // A word is a run of letters; one with a letter beyond ASCII ("importée") is no
            // English word.
            std::string run;
            bool latin = true;
            for (std::size_t k = 0; k <= token.size(); ++k) {
                const auto c = k < token.size() ? static_cast<unsigned char>(token[k]) : 0;
                if (std::isalpha(c) || c >= 0x80) {
                    run += static_cast<char>(c);
                    latin = latin && c < 0x80;
                    continue;
                }
                if (latin && run.size() >= 3) words.push_back(run);
                run.clear();
                latin = true;
            }
        }
        i = end + 1;
    }
    return words;
}

} // namespace test_support

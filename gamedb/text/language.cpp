#include "gamedb/text/language.h"

#include <atomic>

// Relaxed: the language is a lone value that publishes no other data; a reader that sees the old one
// for a moment shows one phrase in the old language.
namespace {
std::atomic<int> g_language{langEnglish};
}

int CurrentLanguage() {
    return g_language.load(std::memory_order_relaxed);
}

int SetCurrentLanguage(int language) {
    const int valid = ValidLanguage(language);
    g_language.store(valid, std::memory_order_relaxed);
    return valid;
}

std::string_view Phrase(int phrase) {
    return PhraseText(phrase, CurrentLanguage());
}

std::string PhraseCp1251(int phrase) {
    return PhraseTextCp1251(phrase, CurrentLanguage());
}

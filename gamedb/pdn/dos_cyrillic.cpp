#include "gamedb/pdn/dos_cyrillic.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace {

// Per byte: 1 a CP866 letter, 2 a CP1251 letter (3 for both).
constexpr std::array<std::uint8_t, 256> LetterKinds = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 128; c < 256; ++c) {
        if ((c >= 128 && c <= 175) || (c >= 224 && c <= 241)) t[std::size_t(c)] |= 1;
        if (c >= 192 || c == 168 || c == 184) t[std::size_t(c)] |= 2;
    }
    return t;
}();

} // namespace

bool IsDosCyrillic(std::string_view text) {
    // Counted by table, eight ASCII bytes passed at once: every comment of an import is asked.
    int dos = 0, win = 0;
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            if ((w & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const std::size_t stop = std::min(n, i + 8);
        for (; i < stop; ++i) {
            const std::uint8_t kind = LetterKinds[static_cast<unsigned char>(text[i])];
            dos += kind & 1;
            win += kind >> 1;
        }
    }
    return win < dos;
}

void DosToWinCyrillic(std::string& text) {
    DosToWinCyrillic(text.data(), text.size());
}

void DosToWinCyrillic(char* data, std::size_t size) {
    if (!IsDosCyrillic(std::string_view(data, size))) return;
    // Byte by byte, not through Unicode: a byte that is no CP866 letter stays, so a CP1251 part of
    // a mixed name keeps what it can.
    for (char& ch : std::span<char>(data, size)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 128 && c <= 175)
            ch = static_cast<char>(c + 64);
        else if (c >= 224 && c <= 239)
            ch = static_cast<char>(c + 16);
        else if (c == 240)
            ch = static_cast<char>(168);
        else if (c == 241)
            ch = static_cast<char>(184);
    }
}

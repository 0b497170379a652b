/*
 * Reads PDN tag values into a game header, and writes some of them back. It maps result tokens to
 * codes and back, GameType numbers to variants, and dates and rounds to bounded numbers. It maps
 * glyph numbers to move and position marks packed into an annotation word and back, maps "!"/"?"
 * signs to a move mark, and converts tag text to CP1251. ParsePdnHeader dispatches on the key.
 * TPdnHeaderState carries what spans the tags of one game: whether Result was seen, a time loss
 * from Termination, and the FEN start or its error. Termination counts only when it comes before
 * Result.
 */
#include "gamedb/pdn/pdn_tags.h"

#include "gamedb/pdn/dos_cyrillic.h"
#include "gamedb/pdn/fen.h"
#include "gamedb/pdn/pdn_trim.h"
#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

struct TResultText {
    std::string_view text;
    int code;
};
// Written without blanks; ResultCode removes blanks around the separator first.
constexpr TResultText kResults[] = {
    {"1-0", 1},       {"1:0", 1},     {"2-0", 1},
    {"2:0", 1},       {"1/2-1/2", 2}, {"1/2:1/2", 2},
    {"1-1", 2},       {"1:1", 2},     {"\xC2\xBD-\xC2\xBD", 2},
    {"\xBD-\xBD", 2}, // "½-½" in UTF-8, Latin-1
    {"0-1", 3},       {"0:1", 3},     {"0-2", 3},
    {"0:2", 3},       {"1-0t", 4},    {"1:0t", 4},
    {"0-1t", 5},      {"0:1t", 5},    {"*", 0},
    {"0-0", 0},       {"0:0", 0},
};

// Returns -1 for no result, so 0 is a valid code. The cheap tests reject, for example, "22-17": it
// has length 5 and its first byte passes, but its last byte '7' fails.
int ResultCodeOf(std::string_view s) {
    // Every move token is asked: most are rejected by their length, first or last byte ("22-17",
    // "c3-d4" have the length of "1-0t" and "1/2-1/2").
    if (s.size() != 1 && s.size() != 3 && s.size() != 4 && s.size() != 5 && s.size() != 7) return -1;
    const char c = s[0];
    if (c != '0' && c != '1' && c != '2' && c != '*' && c != '\xC2' && c != '\xBD') return -1;
    const char e = s.back();
    if (e != '0' && e != '1' && e != '2' && e != '*' && e != 't' && e != '\xBD') return -1;
    for (const TResultText& r : kResults)
        if (r.text == s) return r.code;
    return -1;
}

bool IsUnknownPart(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c == '?'; });
}

// The move mark takes the low four bits and the position mark the next four; `mark` is not masked,
// so it must fit in four bits. For example, 0x0035 with move mark 2 gives 0x0032.
std::uint16_t WithMoveMark(std::uint16_t annotation, int mark) {
    return static_cast<std::uint16_t>((annotation & ~0x000F) | mark);
}
std::uint16_t WithPositionMark(std::uint16_t annotation, int mark) {
    return static_cast<std::uint16_t>((annotation & ~0x00F0) | mark << 4);
}

bool ContainsTime(std::string_view v) {
    std::string lower(v);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("time") != std::string::npos;
}

} // namespace

// The packed retry runs only when a blank was removed, so "1 - 0" becomes "1-0" and gives code 1,
// while an unmatched value without blanks is not tested twice.
int PdnResultCode(std::string_view value) {
    value = TrimSpaceAndControls(value);
    if (const int code = ResultCodeOf(value); code >= 0) return code;
    // "1 - 0", "1/2 : 1/2": blanks around the separator.
    std::string packed;
    for (char c : value)
        if (c != ' ' && c != '\t') packed += c;
    return packed.size() < value.size() ? ResultCodeOf(packed) : -1;
}

bool IsPdnResultToken(std::string_view token) {
    return ResultCodeOf(token) >= 0;
}

// Time-loss codes are written as the plain win, so the "t" form is never written back; any other
// code, unknown ones included, gives "*".
const char* PdnResultText(int result) {
    switch (result) {
    case grWhiteWins:
    case grWhiteOnTime:
        return "1-0";
    case grDraw:
        return "1/2-1/2";
    case grBlackWins:
    case grBlackOnTime:
        return "0-1";
    default:
        return "*";
    }
}

// Reads the number before the first comma, or the whole value when there is none. When no
// variant's pdnGameType equals it, the result is 0.
TGameType PdnGameTypeVariant(std::string_view value) {
    value = TrimSpaceAndControls(value);
    const std::size_t comma = value.find(',');
    const std::int64_t n = PdnNumber(value.substr(0, comma));
    for (int v = 1; v <= VariantCount; ++v)
        if (VariantTraits(v).pdnGameType == n) return static_cast<TGameType>(v);
    return 0;
}

// Any non-digit makes the whole value 0 ("12a" gives 0). The cap at 1,000,000,000 keeps n from
// overflowing, so "99999999999" gives 1000000000.
std::int64_t PdnNumber(std::string_view value) {
    value = TrimSpaceAndControls(value);
    if (value.empty()) return 0;
    std::int64_t n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return 0;
        n = std::min<std::int64_t>(n * 10 + (c - '0'), 1'000'000'000);
    }
    return n;
}

TPdnDate ParsePdnDate(std::string_view value) {
    value = TrimSpaceAndControls(value);
    // Takes up to three parts split at '.' if the value has one, else at '-'; text after a third
    // separator is dropped.
    const char sep = value.find('.') != std::string_view::npos ? '.' : '-';
    std::array<std::string_view, 3> parts;
    int count = 0;
    for (std::size_t start = 0; count < 3;) {
        const std::size_t p = value.find(sep, start);
        parts[count++] = TrimSpaceAndControls(
            value.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    auto number = [&](int i) { return i < count && !IsUnknownPart(parts[i]) ? PdnNumber(parts[i]) : 0; };
    std::int64_t day = 0, month = 0, year = 0;
    if (count == 1) {
        year = number(0);
    } else {
        month = number(1);
        const std::int64_t a = number(0);
        // A first part of four characters, or of value 32 or more, is the year (year-month-day);
        // otherwise the order is day-month-year. A lone part is the year, and "?" parts read as 0.
        if (parts[0].size() != 4 && a < 32) {
            day = a;
            year = number(2);
        } else {
            year = a;
            day = number(2);
        }
    }
    TPdnDate d;
    // Out-of-range values become 0 (month over 12, day over 31); the year is capped at 2100.
    d.year = static_cast<int>(std::min<std::int64_t>(year, 2100));
    d.month = month <= 12 ? static_cast<int>(month) : 0;
    d.day = day <= 31 ? static_cast<int>(day) : 0;
    return d;
}

void ParsePdnRound(std::string_view value, std::uint8_t& round, std::uint8_t& subround) {
    value = TrimSpaceAndControls(value);
    const std::size_t dot = value.find('.');
    auto byte = [](std::string_view s) {
        const std::int64_t n = PdnNumber(s);
        return static_cast<std::uint8_t>(n <= 255 ? n : 0);
    };
    round = byte(value.substr(0, dot));
    // Without a dot, `subround` keeps its value. A part over 255, or with a non-digit, gives 0, so
    // "3.2.1" sets round 3 and subround 0.
    if (dot != std::string_view::npos) subround = byte(value.substr(dot + 1));
}

std::string PdnDateText(int day, int month, int year) {
    // Each part "?" for unknown, else zero-padded to its width ("%0*d"); a longer number is whole.
    auto part = [](std::string& out, int v, int width) {
        if (v == 0) {
            out.append(static_cast<std::size_t>(width), '?');
            return;
        }
        char digits[16];
        // The negation is taken in long long so that INT_MIN does not overflow. The sign counts
        // toward the width, so -5 at width 2 gives "-5".
        char* end = std::to_chars(digits, digits + sizeof digits, v < 0 ? -static_cast<long long>(v) : v).ptr;
        if (v < 0) out += '-';
        const int shown = static_cast<int>(end - digits) + (v < 0 ? 1 : 0);
        if (shown < width) out.append(static_cast<std::size_t>(width - shown), '0');
        out.append(digits, end);
    };
    std::string out;
    part(out, year, 4);
    out += '.';
    part(out, month, 2);
    out += '.';
    part(out, day, 2);
    return out;
}

// Glyphs 1..6 set the move mark; glyphs 10 and 13..19 set the position mark; any other glyph
// leaves `annotation` unchanged. MoveMarkGlyph and PositionMarkGlyph invert these tables, but
// glyphs 16 and 17 are written back as 18 and 19.
void ApplyPdnGlyph(std::int64_t glyph, std::uint16_t& annotation) {
    static constexpr int moveMarks[] = {0, 2, 5, 1, 6, 3, 4}; // glyph 1..6 -> mark
    if (glyph >= 1 && glyph <= 6) {
        annotation = WithMoveMark(annotation, moveMarks[glyph]);
        return;
    }
    int mark = 0;
    switch (glyph) {
    case 10:
        mark = 3;
        break;
    case 13:
        mark = 7;
        break;
    case 14:
        mark = 2;
        break;
    case 15:
        mark = 4;
        break;
    case 16:
    case 18:
        mark = 1;
        break;
    case 17:
    case 19:
        mark = 5;
        break;
    default:
        return;
    }
    annotation = WithPositionMark(annotation, mark);
}

int MoveMarkGlyph(int mark) {
    static constexpr int glyphs[] = {0, 3, 1, 5, 6, 2, 4}; // mark 1..6 -> glyph
    return mark >= 1 && mark <= 6 ? glyphs[mark] : 0;
}

int PositionMarkGlyph(int mark) {
    // Position mark 6 has no glyph and gives 0.
    static constexpr int glyphs[] = {0, 18, 14, 10, 15, 19, 0, 13};
    return mark >= 1 && mark <= 7 ? glyphs[mark] : 0;
}

// Matches greedily, two characters before one, and the last group wins: "!?" gives 3, "!!?" gives
// "!!" then "?", so 5. Any unmatched character gives 0, as does an empty string.
int MoveMarkOfSigns(std::string_view signs) {
    static constexpr std::string_view texts[] = {"", "!!", "!", "!?", "?!", "?", "??"};
    int mark = 0;
    for (std::size_t i = 0; i < signs.size();) {
        int found = 0;
        for (std::size_t len : {2u, 1u}) {
            if (i + len > signs.size()) continue;
            for (int m = 1; m <= 6 && !found; ++m)
                if (texts[m] == signs.substr(i, len)) found = m;
            if (found) {
                i += len;
                break;
            }
        }
        if (!found) return 0;
        mark = found;
    }
    return mark;
}

namespace {

// memcpy reads eight bytes at any alignment, and one mask tests the high bit of all eight at once.
bool AllAscii(std::string_view text) {
    // Eight bytes at a time: comments make up most of an import's text.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        if (w & 0x8080808080808080u) return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

} // namespace

std::string PdnTextToCp1251(std::string_view text) {
    std::string out;
    AppendPdnTextAsCp1251(out, text);
    return out;
}

// Pure ASCII is appended unchanged and skips the conversion. Well-formed UTF-8 is converted with
// best fit, and any other bytes are kept as they are. DosToWinCyrillic then runs on the appended
// part only, starting at `at`, so the earlier contents of `out` are left alone.
void AppendPdnTextAsCp1251(std::string& out, std::string_view text) {
    if (AllAscii(text)) {
        out += text;
        return;
    }
    const std::size_t at = out.size();
    // Most such texts are CP1251 already: find out before converting.
    if (IsWellFormedUtf8(text))
        out += Utf8ToCp1251BestFit(text);
    else
        out += text;
    DosToWinCyrillic(out.data() + at, out.size() - at);
}

void ParsePdnHeader(std::string_view key, const std::string& value, TGame& g, TPdnHeaderState& state) {
    const TGameType variant = g.header.variant;
    TGameIndexRecord& h = g.header;
    // In a variant where side 0 is not White, the White and Black tags fill the opposite names.
    const bool side0Black = !SideIsWhite(0, variant);
    if (key == "Event") {
        // A "?" value leaves the earlier text in place.
        if (value != "?") g.tournament = value;
    } else if (key == "Site") {
        if (value != "?") g.site = value;
    } else if (key == "White") {
        (side0Black ? g.black : g.white) = value;
    } else if (key == "Black") {
        (side0Black ? g.white : g.black) = value;
    } else if (key == "Result") {
        int code = PdnResultCode(value);
        if (code < 0) code = grNone;
        // A time loss applies only when Termination came before this tag, since Termination is
        // ignored once `resultTag` is set.
        if (state.timeLoss && code == grWhiteWins) code = grWhiteOnTime;
        if (state.timeLoss && code == grBlackWins) code = grBlackOnTime;
        h.result = static_cast<std::uint8_t>(code);
        state.resultTag = true;
    } else if (key == "Termination") {
        if (!state.resultTag && ContainsTime(value)) state.timeLoss = true;
    } else if (key == "Day") {
        const std::int64_t n = PdnNumber(value);
        h.day = static_cast<std::uint8_t>(n <= 31 ? n : 0);
    } else if (key == "Month") {
        const std::int64_t n = PdnNumber(value);
        h.month = static_cast<std::uint8_t>(n <= 12 ? n : 0);
    } else if (key == "Year") {
        h.year = static_cast<std::uint16_t>(std::min<std::int64_t>(PdnNumber(value), 2100));
    } else if (key == "Date") {
        const TPdnDate d = ParsePdnDate(value);
        h.day = static_cast<std::uint8_t>(d.day);
        h.month = static_cast<std::uint8_t>(d.month);
        h.year = static_cast<std::uint16_t>(d.year);
    } else if (key == "Round") {
        ParsePdnRound(value, h.round, h.subround);
    } else if (key == "FEN") {
        TBoard board;
        int side = 0;
        std::string why;
        // The variant comes from g.header, which this function never sets, so the caller sets it
        // before a FEN tag is parsed. A failed FEN keeps any earlier start and records only the
        // message.
        if (ParseFen(value, board, side, variant, &why)) {
            state.start = board;
            state.startSide = side;
            state.fenError = false;
        } else {
            state.fenError = true;
            state.fenMessage = "FEN \"" + value + "\": " + why;
        }
    }
}

void ParsePdnHeader(const std::string& line, TGame& g, TPdnHeaderState& state) {
    std::string key, value;
    // A line that ParsePdnTag does not accept is ignored. The value is converted to CP1251 before
    // dispatch.
    if (ParsePdnTag(line, key, value)) ParsePdnHeader(key, PdnTextToCp1251(value), g, state);
}

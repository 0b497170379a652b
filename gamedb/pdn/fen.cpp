/*
 * Reads and writes the two text forms a game's start needs in PDN: tag lines such as [FEN "..."]
 * and the FEN value itself. A tag line is split by SplitPdnTag into views of its key and its
 * still-escaped value, and ParsePdnTag then unescapes the value into strings. ParseFen splits the
 * value at ':' into colour parts and each part at ',' into entries. It builds the position on a
 * copy and writes it to the caller only when every entry was read, so one bad entry changes
 * nothing. FenValue goes the other way, writing each side's pieces from the board.
 */
#include "gamedb/pdn/fen.h"

#include "gamedb/pdn/pdn_trim.h"
#include "rules/notation.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Calls f(part) for each part of `s` between the separators, empty parts too, in order; stops at the
// first f that returns false, and returns false then.
template <class F> bool ForEachPart(std::string_view s, char sep, F f) {
    // An empty `s` still makes one call with an empty part, and "a,,b" gives "a", "" and "b". The
    // caller's lambdas skip empty parts.
    for (;;) {
        const std::size_t p = s.find(sep);
        // find gives npos for the last part, and substr(0, npos) then takes the whole rest.
        if (!f(s.substr(0, p))) return false;
        if (p == std::string_view::npos) return true;
        s.remove_prefix(p + 1);
    }
}

bool ReadNumber(std::string_view s, int& n);

// The internal squares an entry names (a number, a range "31-50", or an algebraic square in the
// variants written that way); false with `why` for anything else.
bool EntrySquares(std::string_view entry, TGameType variant, std::vector<int>& squares, std::string& why) {
    squares.clear();
    // Only an exact two-character entry is tried as algebraic. Anything else, such as "c3 " before
    // trimming or "i1", falls through to the number rules and fails there.
    if (UsesAlgebraicNotation(variant) && entry.size() == 2 && entry[0] >= 'a' && entry[0] <= 'h' &&
        entry[1] >= '1' && entry[1] <= '8') {
        const int sq = XYToSquare(entry[0] - 'a', entry[1] - '1', 1);
        if (sq == 0) {
            why = "\"" + std::string(entry) + "\" is a light square";
            return false;
        }
        squares.push_back(sq);
        return true;
    }
    // A dash makes a range whose two ends may have blanks around them: "31 - 50" reads the same as
    // "31-50".
    const std::size_t dash = entry.find('-');
    int first = 0, last = 0;
    if (dash == std::string_view::npos) {
        if (!ReadNumber(entry, first)) {
            why = "not a square number: \"" + std::string(entry) + "\"";
            return false;
        }
        last = first;
    } else if (!ReadNumber(TrimSpaceAndControls(entry.substr(0, dash)), first) ||
               !ReadNumber(TrimSpaceAndControls(entry.substr(dash + 1)), last) || last < first) {
        why = "not a range of squares: \"" + std::string(entry) + "\"";
        return false;
    }
    // Each number is checked on its own, so "30-33" on a 32-square board fails at 33 after 30..32
    // were pushed. The caller then drops the whole text.
    for (int n = first; n <= last; ++n) {
        const int sq = FenSquareToInternal(n, variant);
        if (sq == 0) {
            why = "square " + std::to_string(n) + " is not on the board";
            return false;
        }
        squares.push_back(sq);
    }
    return true;
}

// A decimal number of at most four digits; false for anything else.
bool ReadNumber(std::string_view s, int& n) {
    // The four-digit limit keeps `n` at 9999 or less, so it cannot overflow. "0" passes here, and
    // FenSquareToInternal then refuses it.
    if (s.empty() || s.size() > 4) return false;
    n = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

} // namespace

bool SplitPdnTag(std::string_view rawLine, std::string_view& key, std::string_view& value) {
    // Treats every byte up to ' ' as blank, including tabs and control bytes such as a leftover
    // '\r'.
    const auto trim = [](std::string_view v) {
        while (!v.empty() && static_cast<unsigned char>(v.front()) <= ' ')
            v.remove_prefix(1);
        while (!v.empty() && static_cast<unsigned char>(v.back()) <= ' ')
            v.remove_suffix(1);
        return v;
    };
    const std::string_view line = trim(rawLine);
    // Both outputs are cleared first, so on false the caller gets empty views rather than the old
    // ones.
    key = {};
    value = {};
    const std::size_t quote = line.find('"');
    if (quote != std::string_view::npos) {
        // The key starts after the first character, which is normally '['. For `[FEN "x"]` the
        // quote is at 5, so the key is line[1..4], "FEN". When the quote is at 0 or 1 the key is
        // empty.
        key = line.substr(1 < quote ? 1 : quote, quote > 1 ? quote - 1 : 0);
        // The last quote before the line's last character closes the value.
        const std::size_t limit = line.size() >= 1 ? line.size() - 1 : 0;
        std::size_t close = std::string_view::npos;
        // The loop tests i > quote + 1 before it decrements, so it scans from size - 2 down to
        // quote + 1 and never looks at the last character. For `[Event "A "B""]` the quote before
        // ']' closes, so the value is `A "B"`. With no closing quote the value stays empty.
        for (std::size_t i = limit; i-- > quote + 1;)
            if (line[i] == '"') {
                close = i;
                break;
            }
        if (close != std::string_view::npos) value = line.substr(quote + 1, close - quote - 1);
    } else {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) return false;
        key = line.substr(1 < blank ? 1 : blank, blank > 1 ? blank - 1 : 0);
        // The blank form drops the first and last characters as brackets too: `[Round 3]` gives
        // key "Round" and value "3".
        if (blank + 1 < line.size()) value = line.substr(blank + 1, line.size() - 1 - (blank + 1));
    }
    key = trim(key);
    value = trim(value);
    // Handles tags written as `[Event= "x"]`. The second trim removes a blank that stood before
    // the '='.
    if (!key.empty() && key.back() == '=') key.remove_suffix(1);
    key = trim(key);
    return true;
}

std::string UnescapePdnTagValue(std::string_view v) {
    // Most values hold no backslash and are copied without the loop.
    if (v.find('\\') == std::string_view::npos) return std::string(v);
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size() && (v[i + 1] == '"' || v[i + 1] == '\\')) ++i;
        out += v[i];
    }
    return out;
}

bool ParsePdnTag(const std::string& line, std::string& key, std::string& value) {
    std::string_view k, v;
    // The outputs are assigned even when the split failed, so they are then empty.
    const bool split = SplitPdnTag(line, k, v);
    key.assign(k);
    value = UnescapePdnTagValue(v);
    return split;
}

std::string EscapePdnTagValue(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

int FenSquareToInternal(int n, TGameType variant) {
    // The range is checked first, so SquareNumber only ever sees 1..32 or 1..50.
    if (n < 1 || n > SquaresOf(variant)) return 0;
    return SquareNumber(n, variant); // every numbering is its own inverse
}

bool ParseFen(const std::string& text, TBoard& board, int& side, TGameType variant, std::string* error) {
    const auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!IsValidVariant(variant)) return fail("unknown variant");
    // True when the first side to move is not White (English and Pool, going by the header), so
    // White's pieces are side 1's.
    const bool whiteIsSide1 = !SideIsWhite(0, variant);
    TBoard b = EmptyBoard;
    int s = side;
    // Only the first two characters decide who moves; any other start leaves `side` as the caller
    // set it.
    if (text.compare(0, 2, whiteIsSide1 ? "W:" : "B:") == 0) s = 1;
    const std::string_view rest = text.size() > 2 ? std::string_view(text).substr(2) : std::string_view();
    std::vector<int> squares;
    std::string why;
    const bool read = ForEachPart(rest, ':', [&](std::string_view part) {
        if (!part.empty() && part.back() == '.') part.remove_suffix(1);
        if (part.empty() || (part[0] != 'W' && part[0] != 'B')) return true;
        const bool white = part[0] == 'W';
        // A man's value depends on the colour's side: a "W" part is side 0's men unless White is
        // side 1 in this variant.
        const int man = (white != whiteIsSide1) ? sqMan0 : sqMan1;
        return ForEachPart(part.substr(1), ',', [&](std::string_view entry) {
            entry = TrimSpaceAndControls(entry);
            if (entry.empty()) return true; // an empty list, or a trailing comma
            int value = man;
            if (entry[0] == 'K') {
                // A king is stored as twice the man's value of its side.
                value = 2 * man;
                entry = TrimSpaceAndControls(entry.substr(1));
            }
            // EntrySquares refills `squares` on each entry, and its `why` becomes the message when
            // ForEachPart stops here.
            if (!EntrySquares(entry, variant, squares, why)) return false;
            for (int sq : squares)
                b[sq] = static_cast<std::int8_t>(value);
            return true;
        });
    });
    if (!read) return fail(why);
    board = b;
    side = s;
    return true;
}

std::string FenSquareNumber(int square, TGameType variant) {
    return std::to_string(SquareNumber(square, variant));
}

std::string FenValue(const TBoard& board, int side, TGameType variant) {
    // The first two characters name the colour to move, from `side` in the variant's sense.
    std::string text = SideIsWhite(side, variant) ? "W:" : "B:";
    for (int s = 0; s < 2; ++s) {
        // In the order of the FEN numbers: n for a man, n + 100 for a king after the men.
        std::vector<int> pieces;
        for (int sq = 1; sq <= SquaresOf(variant); ++sq) {
            // board[sq] is read for internal squares 1..SquaresOf(variant) only.
            const int v = board[sq];
            if (v != 0 && PieceSide(v) == s)
                pieces.push_back(std::stoi(FenSquareNumber(sq, variant)) + (IsKing(v) ? 100 : 0));
        }
        std::sort(pieces.begin(), pieces.end());
        // The ':' is written only between the two sides. A side with no pieces still gets its
        // letter, as in "W:W29:B."
        if (s == 1) text += ':';
        text += SideIsWhite(s, variant) ? 'W' : 'B';
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i) text += ',';
            if (pieces[i] > 100) text += 'K';
            text += std::to_string(pieces[i] % 100);
        }
    }
    return text + '.';
}

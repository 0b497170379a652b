#include "gamedb/pdn/pdn_moves.h"

#include "rules/notation.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace {

// The most digits a number of a move text has: two from and two final digits written together.
constexpr std::size_t MaxJoinedDigits = 4;

// One square of a token: an algebraic name ("c3"), a lone file letter (the short form's "c"), or a
// number with the digits it was written with.
// No member initializers: a token holds room for 42 of them and uses a few, so ReadToken sets every
// field of each item it adds.
struct TItem {
    enum Kind : std::uint8_t { Name, File, Num } kind;
    std::uint8_t square; // internal square; 0 when the text names none on the board
    std::uint8_t file;   // Name and File: the column 0..7
    bool leadingZero;
    int value;          // Num: the number, -1 when it has more than MaxJoinedDigits digits
    std::size_t digits; // Num: digits written, however many

    bool Full() const { return kind == Num && digits == 2; }   // "09", "14"
    bool Short() const { return kind == Num && !leadingZero; } // "9", "14"
};

constexpr int MaxItems = 2 * MaxCapturePairs + 2;

// A token read once: squares and the separators between them ('-', 'x', ':' or 0 for none).
struct TToken {
    std::array<TItem, MaxItems> items; // items[0..count)
    std::array<char, MaxItems> seps;   // seps[0..count)
    int count = 0;
    bool valid = false;
    // What every move of a list is compared with, found once: every item Full, every item Short,
    // every item an algebraic name, every separator "x", every separator ":".
    bool allFull = false, allShort = false, allNames = false, sepsX = false, sepsColon = false;

    // All separators equal to `sep`.
    bool SepsAre(char sep) const {
        if (sep == 'x') return sepsX;
        if (sep == ':') return sepsColon;
        for (int i = 0; i + 1 < count; ++i)
            if (seps[i] != sep) return false;
        return true;
    }
};

// Internal square of each displayed number of a numbering variant (0 where none).
struct TNumberTable {
    std::array<std::array<std::uint8_t, 51>, VariantCount + 1> square{};
    TNumberTable() {
        for (int v = 1; v <= VariantCount; ++v)
            for (int s = 1; s <= SquaresOf(static_cast<TGameType>(v)); ++s)
                square[v][DisplayedSquareNumber(s, static_cast<TGameType>(v))] = static_cast<std::uint8_t>(s);
    }
};
const TNumberTable& Numbers() {
    static const TNumberTable table;
    return table;
}

bool IsSep(char c) {
    return c == '-' || c == 'x' || c == ':';
}

void ReadToken(std::string_view t, TGameType variant, TToken& tok) {
    tok.count = 0;
    tok.valid = false;
    const bool alg = UsesAlgebraicNotation(variant);
    std::size_t i = 0;
    bool wantItem = true; // at the start and after a separator
    while (i < t.size()) {
        const char c = t[i];
        if (IsSep(c)) {
            if (wantItem || tok.count == 0) return; // a separator with no square before it
            tok.seps[tok.count - 1] = c;
            wantItem = true;
            ++i;
            continue;
        }
        if (tok.count == MaxItems) return;
        TItem item{TItem::Num, 0, 0, false, -1, 0};
        if (alg) {
            if (c < 'a' || c > 'h') return;
            item.file = static_cast<std::uint8_t>(c - 'a');
            if (i + 1 < t.size() && t[i + 1] >= '1' && t[i + 1] <= '8') {
                item.kind = TItem::Name;
                // XYToSquare on the 8x8 board: a light square is none.
                const int x = c - 'a', y = t[i + 1] - '1';
                item.square = static_cast<std::uint8_t>((x + y) % 2 == 0 ? y * 4 + x / 2 + 1 : 0);
                i += 2;
            } else {
                item.kind = TItem::File;
                ++i;
            }
        } else {
            if (c < '0' || c > '9') return;
            item.kind = TItem::Num;
            item.leadingZero = c == '0';
            const std::size_t start = i;
            while (i < t.size() && t[i] >= '0' && t[i] <= '9')
                ++i;
            item.digits = i - start;
            // A longer number is no square and no pair of them, whatever its digits.
            if (item.digits <= MaxJoinedDigits) {
                item.value = 0;
                for (std::size_t k = start; k < i; ++k)
                    item.value = item.value * 10 + (t[k] - '0');
            }
            if (item.digits <= 2 && item.value >= 1 && item.value <= 50)
                item.square = Numbers().square[variant][static_cast<std::size_t>(item.value)];
        }
        tok.items[tok.count] = item;
        tok.seps[tok.count] = 0;
        ++tok.count;
        wantItem = false;
    }
    tok.valid = tok.count > 0 && !wantItem;
    tok.allFull = tok.allShort = tok.allNames = tok.sepsX = tok.sepsColon = true;
    for (int k = 0; k < tok.count; ++k) {
        const TItem& item = tok.items[k];
        tok.allFull = tok.allFull && item.Full();
        tok.allShort = tok.allShort && item.Short();
        tok.allNames = tok.allNames && item.kind == TItem::Name;
        if (k + 1 < tok.count) {
            tok.sepsX = tok.sepsX && tok.seps[k] == 'x';
            tok.sepsColon = tok.sepsColon && tok.seps[k] == ':';
        }
    }
}

int DecimalDigits(int n) {
    return n >= 10 ? 2 : 1;
}

// The token's squares are the move's from square, then `squares` in order.
template <typename F> bool SquaresMatch(const TToken& t, const TMove& m, int n, F square) {
    if (t.items[0].square != m.from) return false;
    for (int k = 1; k <= n; ++k)
        if (t.items[k].square != square(k)) return false;
    return true;
}

bool FromFinal(const TToken& t, const TMove& m) {
    return t.count == 2 && t.items[0].square == m.from && t.items[1].square == m.To();
}

bool AllItems(const TToken& t, bool (TItem::*test)() const) {
    if (test == &TItem::Full) return t.allFull;
    if (test == &TItem::Short) return t.allShort;
    for (int i = 0; i < t.count; ++i)
        if (!(t.items[i].*test)()) return false;
    return true;
}

bool AllNames(const TToken& t) {
    return t.allNames;
}

// Every landing square after the from square, separated by `sep`.
bool Landings(const TToken& t, const TMove& m, char sep) {
    return t.count == m.captures + 1 && t.SepsAre(sep) &&
           SquaresMatch(t, m, m.captures, [&](int k) { return m.Landing(k); });
}

// From, final, then every captured square, separated by "x".
bool CaptureList(const TToken& t, const TMove& m) {
    if (t.count != m.captures + 2 || !t.SepsAre('x')) return false;
    if (t.items[0].square != m.from || t.items[1].square != m.To()) return false;
    for (int k = 1; k <= m.captures; ++k)
        if (t.items[k + 1].square != m.Captured(k)) return false;
    return true;
}

// The short file-letter form of the algebraic variants: "cd4", "c:e5".
bool FileForm(const TToken& t, const TMove& m, char sep) {
    return t.count == 2 && t.items[0].kind == TItem::File && t.items[1].kind == TItem::Name &&
           t.seps[0] == sep && t.items[0].file == SquareToXY(m.from, 1).x && t.items[1].square == m.To();
}

bool NameForm(const TToken& t, const TMove& m, char sep) {
    return t.count == 2 && AllNames(t) && t.seps[0] == sep && FromFinal(t, m);
}

bool AlgebraicPass(int pass, const TToken& t, const TMove& m) {
    const char take = m.captures ? 'x' : '-';
    switch (pass) {
    case 1:
        return NameForm(t, m, take);
    case 2:
        return FileForm(t, m, m.captures ? 'x' : 0);
    case 3:
        return m.captures ? AllNames(t) && Landings(t, m, 'x') : FileForm(t, m, 0);
    default:
        // A plain move's capture text and every-landing texts are its standard full form; the
        // forms with a named separator have it between the squares, plain moves too ("c3:d4",
        // "c3d4", "c-d4").
        return (m.captures && AllNames(t) &&
                (CaptureList(t, m) || Landings(t, m, 'x') || Landings(t, m, ':'))) ||
               NameForm(t, m, '-') || NameForm(t, m, ':') || NameForm(t, m, 0) || FileForm(t, m, ':') ||
               FileForm(t, m, '-') || FileForm(t, m, 0);
    }
}

bool NumberForm(const TToken& t, const TMove& m, char sep, bool full) {
    return t.count == 2 && t.seps[0] == sep &&
           (full ? AllItems(t, &TItem::Full) : AllItems(t, &TItem::Short)) && FromFinal(t, m);
}

// The from and final numbers written together without a separator ("0914" full, "914" short).
bool Joined(const TToken& t, const TMove& m, TGameType v, bool full) {
    if (t.count != 1 || t.items[0].kind != TItem::Num) return false;
    const int from = DisplayedSquareNumber(m.from, v), to = DisplayedSquareNumber(m.To(), v);
    const TItem& item = t.items[0];
    if (full) return item.digits == 4 && item.value == from * 100 + to;
    return !item.leadingZero &&
           item.digits == static_cast<std::size_t>(DecimalDigits(from) + DecimalDigits(to)) &&
           item.value == from * (to >= 10 ? 100 : 10) + to;
}

bool NumberPass(int pass, const TToken& t, const TMove& m, TGameType v) {
    const char take = m.captures ? 'x' : '-';
    switch (pass) {
    case 1:
        return NumberForm(t, m, take, true);
    case 2:
        return NumberForm(t, m, take, false);
    case 3:
        return m.captures ? AllItems(t, &TItem::Short) && Landings(t, m, 'x') : NumberForm(t, m, '-', false);
    default:
        // As for the algebraic forms: plain moves too ("09:13", "0913", "913").
        return (m.captures && AllItems(t, &TItem::Short) && (CaptureList(t, m) || Landings(t, m, ':'))) ||
               (m.captures && AllItems(t, &TItem::Full) && (Landings(t, m, 'x') || Landings(t, m, ':'))) ||
               NumberForm(t, m, '-', true) || NumberForm(t, m, ':', true) || Joined(t, m, v, true) ||
               NumberForm(t, m, ':', false) || NumberForm(t, m, '-', false) || Joined(t, m, v, false);
    }
}

} // namespace

namespace {

// The first pass for the token most files hold, the standard full form ("c3-d4", "09x14"): the
// moves from its first square to its second with "-" for a plain move and "x" for a capture. Reads
// the five characters directly; -1 when the token has another shape (the passes then read it).
// The squares of a token of the standard full form: false for another shape, a square 0 when it
// is off the board or a light one.
bool FullFormSquares(std::string_view token, TGameType variant, int& from, int& to, bool& capture) {
    if (token.size() != 5 || (token[2] != '-' && token[2] != 'x')) return false;
    const auto square = [&](char a, char b) {
        if (UsesAlgebraicNotation(variant)) {
            if (a < 'a' || a > 'h' || b < '1' || b > '8') return -1;
            // XYToSquare on the 8x8 board: a light square is none.
            const int x = a - 'a', y = b - '1';
            return (x + y) % 2 == 0 ? y * 4 + x / 2 + 1 : 0;
        }
        if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
        const int n = (a - '0') * 10 + (b - '0');
        return n >= 1 && n <= 50 ? int(Numbers().square[variant][std::size_t(n)]) : 0;
    };
    from = square(token[0], token[1]);
    to = square(token[3], token[4]);
    capture = token[2] == 'x';
    return from >= 0 && to >= 0;
}

int FullFormPass(std::string_view token, const TMoveList& moves, TGameType variant,
                 std::vector<int>* candidates) {
    int from, to;
    bool capture;
    if (!FullFormSquares(token, variant, from, to, capture)) return -1;
    int first = 0;
    if (from > 0 && to > 0)
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const TMove& m = moves[i];
            if (m.from != from || (m.captures != 0) != capture || m.To() != to) continue;
            if (!first) first = static_cast<int>(i) + 1;
            if (!candidates) break;
            candidates->push_back(static_cast<int>(i) + 1);
        }
    // No move of that form: the other passes may still name one.
    return first ? first : -1;
}

} // namespace

bool PlainFullFormSquares(std::string_view token, TGameType variant, int& from, int& to) {
    bool capture = true;
    return IsValidVariant(variant) && FullFormSquares(token, variant, from, to, capture) && !capture &&
           from > 0 && to > 0;
}

int MatchPdnMove(std::string_view token, const TMoveList& moves, TGameType variant,
                 std::vector<int>* candidates) {
    if (candidates) candidates->clear();
    if (!IsValidVariant(variant) || token.empty()) return 0;
    if (const int k = FullFormPass(token, moves, variant, candidates); k > 0) return k;
    TToken t;
    ReadToken(token, variant, t);
    if (!t.valid) return 0;
    const bool alg = UsesAlgebraicNotation(variant);
    // With two squares or more every numbered form names the move's from square first, and so does
    // every algebraic form that begins with a square name (not a file letter).
    const int from = alg ? (t.items[0].kind == TItem::Name ? t.items[0].square : -1)
                         : (t.count >= 2 ? t.items[0].square : -1);
    if (from == 0) return 0;
    for (int pass = 1; pass <= 4; ++pass) {
        int first = 0;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            if (from > 0 && moves[i].from != from) continue;
            const bool match =
                alg ? AlgebraicPass(pass, t, moves[i]) : NumberPass(pass, t, moves[i], variant);
            if (!match) continue;
            if (!first) first = static_cast<int>(i) + 1;
            if (!candidates) break;
            candidates->push_back(static_cast<int>(i) + 1);
        }
        if (first) return first;
    }
    return 0;
}

int MatchPdnMove(std::string_view token, const TBoard& board, int side, TGameType variant) {
    if (!IsValidVariant(variant)) return 0;
    TMoveList moves;
    FindMoves(board, side, moves, variant);
    return MatchPdnMove(token, moves, variant);
}

std::string ShortenMoveToken(std::string_view token) {
    const std::size_t first = token.find_first_of("-x:");
    if (first == std::string_view::npos) return std::string(token);
    const std::size_t last = token.find_last_of("-x:");
    return std::string(token.substr(0, first)) + "-" + std::string(token.substr(last + 1));
}

namespace {

// SquareToText in the full form at `at`: "c3", or the displayed number with two digits at least.
// Returns the end.
char* PutSquare(char* at, int square, TGameType variant) {
    if (UsesAlgebraicNotation(variant)) {
        const TSquareXY xy = SquareToXY(square, 1);
        *at++ = static_cast<char>('a' + xy.x);
        *at++ = static_cast<char>('1' + xy.y);
        return at;
    }
    const int number = DisplayedSquareNumber(square, variant);
    if (number >= 0 && number < 100) {
        *at++ = static_cast<char>('0' + number / 10);
        *at++ = static_cast<char>('0' + number % 10);
        return at;
    }
    if (number < 10) *at++ = '0';
    return std::to_chars(at, at + 12, number).ptr;
}

} // namespace

void AppendPdnMoveToken(std::string& out, const TMove& move, const TMoveList* legal, TGameType variant) {
    bool landings = false;
    if (legal && move.captures)
        for (const TMove& m : *legal) {
            if (m.from != move.from || m.To() != move.To()) continue;
            landings = !m.SameMove(move);
            break;
        }
    // At most 14 characters a square (a sign and ten digits, "0" before a negative number).
    char text[(1 + 2 * MaxCapturePairs) * 15];
    char* end = PutSquare(text, move.from, variant);
    if (landings) {
        // MoveToFullText: every landing square.
        for (int k = 1; k <= move.captures && k <= MaxCapturePairs; ++k) {
            *end++ = 'x';
            end = PutSquare(end, move.Landing(k), variant);
        }
    } else {
        // MoveToText, full form.
        *end++ = move.captures ? 'x' : '-';
        end = PutSquare(end, move.To(), variant);
    }
    out.append(text, end);
}

std::string PdnMoveToken(const TMove& move, const TMoveList& legal, TGameType variant) {
    std::string token;
    AppendPdnMoveToken(token, move, &legal, variant);
    return token;
}

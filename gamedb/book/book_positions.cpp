#include "gamedb/book/book_positions.h"

#include "gamedb/book/book_record.h"
#include "gamedb/store/game_block.h"
#include "rules/movegen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

// Low 8 bits of TBookEntry::lo: side, result and mark.
constexpr int PayloadBits = 7;

// The position part of an entry: key bytes 0..8 in `hi`, 9..16 in `lo`, 7 bits each. A key byte is
// the sum of its three squares' digits times 1, 5 and 25 and never carries into the next, so the
// code of a board is the sum of one term per square, and a move changes the terms of the squares it
// touches only.
struct TPositionCode {
    std::uint64_t hi = 0, lo = 0;
};

struct TSquareTerms {
    std::array<std::array<TPositionCode, 5>, MaxSquares + 1> of{}; // [square][value + 2]
    TPositionCode extra;                                           // the 51st digit, always empty
    TSquareTerms() {
        auto term = [](int square, int digit) {
            const int k = (square - 1) / 3, j = (square - 1) % 3;
            const std::uint64_t v = static_cast<std::uint64_t>(digit) * (j == 0 ? 1 : j == 1 ? 5 : 25);
            TPositionCode c;
            if (k <= 8)
                c.hi = v << (7 * (8 - k));
            else
                c.lo = v << (7 * (16 - k));
            return c;
        };
        for (int s = 1; s <= MaxSquares; ++s)
            for (int d = 0; d < 5; ++d)
                of[std::size_t(s)][std::size_t(d)] = term(s, d);
        extra = term(51, 2);
    }
    const TPositionCode& Of(int square, int value) const {
        return of[std::size_t(square)][std::size_t(value + 2)];
    }
};
const TSquareTerms& SquareTerms() {
    static const TSquareTerms terms;
    return terms;
}

TPositionCode CodeOf(const TBoard& b) {
    const TSquareTerms& t = SquareTerms();
    TPositionCode c = t.extra;
    for (int s = 1; s <= MaxSquares; ++s) {
        c.hi += t.Of(s, b[s]).hi;
        c.lo += t.Of(s, b[s]).lo;
    }
    return c;
}

// The code after a move from `before` to `after` that changed no square but `m`'s.
TPositionCode CodeAfter(TPositionCode c, const TMove& m, const TBoard& before, const TBoard& after) {
    const TSquareTerms& t = SquareTerms();
    std::uint64_t seen = 0;
    auto square = [&](int s) {
        if (s < 1 || s > MaxSquares || ((seen >> s) & 1)) return;
        seen |= std::uint64_t{1} << s;
        if (before[s] == after[s]) return;
        c.hi += t.Of(s, after[s]).hi - t.Of(s, before[s]).hi;
        c.lo += t.Of(s, after[s]).lo - t.Of(s, before[s]).lo;
    };
    square(m.from);
    if (m.captures == 0) {
        square(m.squares[0]);
    } else {
        for (int i = 0; i < 2 * std::min<int>(m.captures, MaxCapturePairs); ++i)
            square(m.squares[std::size_t(i)]);
    }
    return c;
}

TBookEntry Pack(const TPositionCode& c, int side, int result, int mark) {
    TBookEntry e;
    e.hi = c.hi;
    e.lo = (c.lo << 1) | static_cast<std::uint64_t>(side & 1);
    e.lo = (e.lo << PayloadBits) | static_cast<std::uint64_t>((result << 3) | mark);
    return e;
}

// The digits of an entry, most significant first: key bytes 0..16 (7 bits each), then side and
// payload (8 bits).
constexpr int LastDigit = 17;

// Sorts src[0..n) as BookEntryLess orders them, the digits before d being equal, most significant digit
// first, into `dst` (toDst) or back into `src`, the other array being the scratch: millions of
// positions a run, most of them sharing their first key bytes, where a comparison sort spends its
// time on equal words. Each level moves the entries once, from one array to the other.
void RadixSort(TBookEntry* src, TBookEntry* dst, std::size_t n, int d, bool toDst) {
    constexpr std::size_t Small = 64;
    const auto done = [&] {
        if (toDst) std::memcpy(static_cast<void*>(dst), src, n * sizeof(TBookEntry));
    };
    if (n <= Small) {
        // Insertion sort: the entries of a small bucket share their first digits.
        for (std::size_t i = 1; i < n; ++i) {
            const TBookEntry e = src[i];
            std::size_t j = i;
            for (; j > 0 && BookEntryLess(e, src[j - 1]); --j)
                src[j] = src[j - 1];
            src[j] = e;
        }
        return done();
    }
    // Digit d is (word >> shift) & mask of one of the two words.
    bool high = true;
    int shift = 0;
    unsigned mask = 0x7F;
    const auto place = [&] {
        high = d <= 8;
        shift = d <= 8 ? 7 * (8 - d) : d <= 16 ? 8 + 7 * (16 - d) : 0;
        mask = d <= 16 ? 0x7F : 0xFF;
    };
    const auto digit = [&](const TBookEntry& e) {
        return static_cast<unsigned>((high ? e.hi : e.lo) >> shift) & mask;
    };
    std::array<std::uint32_t, 256> count;
    for (;;) {
        place();
        // The histogram of digit d, and where the entries differ from the first at all.
        count.fill(0);
        std::uint64_t hi = 0, lo = 0;
        const std::uint64_t hi0 = src[0].hi, lo0 = src[0].lo;
        if (high) {
            for (std::size_t i = 0; i < n; ++i) {
                ++count[(src[i].hi >> shift) & mask];
                hi |= src[i].hi ^ hi0;
                lo |= src[i].lo ^ lo0;
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                ++count[(src[i].lo >> shift) & mask];
                hi |= src[i].hi ^ hi0;
                lo |= src[i].lo ^ lo0;
            }
        }
        if (count[digit(src[0])] < n) break;
        if (hi == 0 && lo == 0) return done(); // all equal
        // One bucket: straight to the first digit where they differ (a position of many games is
        // many equal entries).
        const int first = hi ? (std::countl_zero(hi) - 1) / 7
                             : (std::countl_zero(lo) < 56 ? 9 + std::countl_zero(lo) / 7 : LastDigit);
        d = std::max(d + 1, first);
    }
    std::array<std::uint32_t, 256> at;
    std::uint32_t sum = 0;
    for (std::size_t b = 0; b <= mask; ++b) {
        at[b] = sum;
        sum += count[b];
    }
    if (high)
        for (std::size_t i = 0; i < n; ++i)
            dst[at[(src[i].hi >> shift) & mask]++] = src[i];
    else
        for (std::size_t i = 0; i < n; ++i)
            dst[at[(src[i].lo >> shift) & mask]++] = src[i];
    // The entries are in dst now: each bucket sorted from there, to where the caller wants them.
    std::size_t start = 0;
    for (std::size_t b = 0; b <= mask; ++b) {
        if (count[b] == 1 && !toDst) src[start] = dst[start];
        if (count[b] > 1) RadixSort(dst + start, src + start, count[b], d + 1, !toDst);
        start += count[b];
    }
}

} // namespace

void BookEntryKey(const TBookEntry& e, TPositionKey& key, int& side) {
    std::uint64_t lo = e.lo >> PayloadBits;
    side = static_cast<int>(lo & 1);
    lo >>= 1;
    for (int k = 16; k >= 9; --k, lo >>= 7)
        key[k] = static_cast<std::uint8_t>(lo & 0x7F);
    std::uint64_t hi = e.hi;
    for (int k = 8; k >= 0; --k, hi >>= 7)
        key[k] = static_cast<std::uint8_t>(hi & 0x7F);
}

void TBookWalker::Walk(const TGame& g, std::vector<TBookEntry>& out) {
    const TGameType variant = g.header.variant;
    if (!IsValidVariant(variant)) return;
    TBoard start;
    if (g.startKey == StandardKeyOf(variant))
        start = StartPositionOf(variant); // most games: no key to check and unpack
    else if (!IsValidKey(g.startKey, SquaresOf(variant)) || !KeyToPosition(g.startKey, start))
        return;
    const int result = g.header.result >= grWhiteWins && g.header.result <= grBlackWins ? g.header.result : 0;

    // Children of each node, in node order: one pass instead of a scan per node.
    const int count = std::min<int>(g.header.nodeCount, MaxNodes);
    m_first.assign(count + 1, 0);
    m_next.assign(count + 1, 0);
    for (int n = count; n >= 1; --n) {
        const TMove& m = g.nodes[n];
        if (m.free || m.parent > count) continue;
        m_next[n] = m_first[m.parent];
        m_first[m.parent] = static_cast<std::uint16_t>(n);
    }
    // Depth first from the root; every node has one parent, so each is reached at most once.
    m_stack.clear();
    const TPositionCode root = CodeOf(start);
    m_stack.push_back({0, true, g.header.startSide ? 1 : 0, start, root.hi, root.lo});
    while (!m_stack.empty()) {
        const TStep step = m_stack.back();
        m_stack.pop_back();
        if (step.node != 0) {
            const int mark = BookMarkFromMoveMark(MoveMarkOf(g.nodes[step.node].annotation));
            out.push_back(Pack({step.hi, step.lo}, step.side, step.counting ? result : 0, mark));
        }
        for (int c = m_first[step.node]; c != 0; c = m_next[c]) {
            const TMove& m = g.nodes[c];
            TStep child{c, step.counting && m.mainLine != 0, step.side ^ 1, step.board, 0, 0};
            MakeMove(m, child.board, variant);
            const TPositionCode code = CodeAfter({step.hi, step.lo}, m, step.board, child.board);
            child.hi = code.hi;
            child.lo = code.lo;
            m_stack.push_back(child);
        }
    }
}

void SortBookEntries(TBookEntry* data, TBookEntry* scratch, std::size_t n) {
    RadixSort(data, scratch, n, 0, false);
}

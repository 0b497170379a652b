#include "sets_movegen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace reference_sets {

namespace {

// ---- the neighbour tables, as they were

// Diagonal directions: 1 up-right, 2 down-right, 3 down-left, 4 up-left ("up" is towards the row
// where side 1 starts). Index 0 of the per-direction arrays is unused.
constexpr int OppositeDirection(int d) {
    return d <= 2 ? d + 2 : d - 2;
}
// Side 0 moves up (directions 1 and 4), side 1 down (2 and 3).
constexpr bool IsForwardDirection(int d, int side) {
    return side == 0 ? (d == 1 || d == 4) : (d == 2 || d == 3);
}

struct TJumpPair {
    std::uint8_t jumped = 0; // 0 when the landing square is off the board
    std::uint8_t landing = 0;
};

struct TRay {
    std::uint8_t length = 0;
    std::array<std::uint8_t, 9> squares{}; // nearest first
};

struct TNeighbourTables {
    int size = 0;    // 8 or 10 squares a side
    int squares = 0; // 32 or 50
    // step[s][side]: the squares one step forward, increasing; 0 where the board ends.
    std::array<std::array<std::array<std::uint8_t, 2>, 2>, 51> step{};
    std::array<std::array<TJumpPair, 5>, 51> jump{};
    std::array<std::array<TRay, 5>, 51> ray{};
};

namespace neighbour_detail {
constexpr int DeltaX(int d) {
    return d == 1 || d == 2 ? 1 : -1;
}
constexpr int DeltaY(int d) {
    return d == 1 || d == 4 ? 1 : -1;
}

constexpr TNeighbourTables Build(int size) {
    TNeighbourTables t;
    const int perRow = size / 2;
    t.size = size;
    t.squares = size * perRow;
    auto square = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= size || y >= size) return 0;
        return y * perRow + x / 2 + 1;
    };
    for (int s = 1; s <= t.squares; ++s) {
        const int y = (s - 1) / perRow;
        const int x = 2 * ((s - 1) % perRow) + (y % 2);
        for (int d = 1; d <= 4; ++d) {
            TRay& r = t.ray[s][d];
            for (int k = 1;; ++k) {
                const int n = square(x + k * DeltaX(d), y + k * DeltaY(d));
                if (n == 0) break;
                r.squares[r.length++] = static_cast<std::uint8_t>(n);
            }
            if (r.length >= 2) t.jump[s][d] = {r.squares[0], r.squares[1]};
        }
        for (int side = 0; side < 2; ++side) {
            // Up-left / down-left comes first: its square number is the lower one.
            const int first = side == 0 ? 4 : 3, second = side == 0 ? 1 : 2;
            int k = 0;
            for (int d : {first, second})
                if (t.ray[s][d].length > 0) t.step[s][side][k++] = t.ray[s][d].squares[0];
        }
    }
    return t;
}
} // namespace neighbour_detail

inline constexpr TNeighbourTables NeighbourTables64 = neighbour_detail::Build(8);
inline constexpr TNeighbourTables NeighbourTables100 = neighbour_detail::Build(10);

// 1 for the 8x8 board, 2 for the 10x10 board.
constexpr const TNeighbourTables& NeighbourTablesOf(int geometry) {
    return geometry == 2 ? NeighbourTables100 : NeighbourTables64;
}

// ---- the square sets, as they were

using TSquareSet = std::uint64_t;

constexpr TSquareSet SquareBit(int s) {
    return TSquareSet{1} << (s - 1);
}
// The lowest and the highest square of a non-empty set.
constexpr int LowestSquare(TSquareSet set) {
    return std::countr_zero(set) + 1;
}
constexpr int HighestSquare(TSquareSet set) {
    return 64 - std::countl_zero(set);
}
// Up-right and up-left lead to higher squares, down-right and down-left to lower ones.
constexpr bool LeadsUp(int d) {
    return d == 1 || d == 4;
}
// The square of `set` nearest to the start of a ray in direction d.
constexpr int NearestSquare(TSquareSet set, int d) {
    return LeadsUp(d) ? LowestSquare(set) : HighestSquare(set);
}

// One diagonal step of every square of a set: the squares of row parity A move by shiftA, those of
// parity B by shiftB (negative: towards lower squares); squares without a neighbour are not in
// either mask.
struct TSetStep {
    TSquareSet maskA = 0;
    int shiftA = 0;
    TSquareSet maskB = 0;
    int shiftB = 0;
};

constexpr TSquareSet ShiftBy(TSquareSet set, int shift) {
    return shift >= 0 ? set << shift : set >> -shift;
}
constexpr TSquareSet StepAll(TSquareSet set, const TSetStep& s) {
    return ShiftBy(set & s.maskA, s.shiftA) | ShiftBy(set & s.maskB, s.shiftB);
}

struct TSquareSetTables {
    int squares = 0;
    int perRow = 0;
    TSquareSet all = 0;
    TSquareSet farRow[2] = {};      // where a man of each side is crowned: the top row for side 0
    std::array<TSetStep, 5> step{}; // [direction]
    // ray[s][d]: the squares from s to the edge in direction d; step[s][side]: the forward steps.
    std::array<std::array<TSquareSet, 5>, MaxSquares + 1> ray{};
    std::array<std::array<TSquareSet, 2>, MaxSquares + 1> forward{};
    // The neighbour of s in direction d, 0 at the edge.
    std::array<std::array<std::uint8_t, 5>, MaxSquares + 1> next{};
};

namespace square_set_detail {
constexpr TSquareSetTables Build(const TNeighbourTables& nt) {
    TSquareSetTables t;
    t.squares = nt.squares;
    t.perRow = nt.size / 2;
    for (int s = 1; s <= nt.squares; ++s) {
        t.all |= SquareBit(s);
        if (s > nt.squares - t.perRow) t.farRow[0] |= SquareBit(s);
        if (s <= t.perRow) t.farRow[1] |= SquareBit(s);
        for (int d = 1; d <= 4; ++d) {
            const TRay& r = nt.ray[s][d];
            for (int i = 0; i < r.length; ++i)
                t.ray[s][d] |= SquareBit(r.squares[i]);
            if (r.length == 0) continue;
            const int n = r.squares[0];
            t.next[s][d] = static_cast<std::uint8_t>(n);
            TSetStep& st = t.step[d];
            // Two distances per direction, one for each row parity.
            if (st.maskA == 0 || st.shiftA == n - s) {
                st.shiftA = n - s;
                st.maskA |= SquareBit(s);
            } else {
                st.shiftB = n - s;
                st.maskB |= SquareBit(s);
            }
        }
        for (int side = 0; side < 2; ++side)
            for (std::uint8_t f : nt.step[s][side])
                if (f != 0) t.forward[s][side] |= SquareBit(f);
    }
    return t;
}
} // namespace square_set_detail

inline constexpr TSquareSetTables SquareSets64 = square_set_detail::Build(NeighbourTables64);
inline constexpr TSquareSetTables SquareSets100 = square_set_detail::Build(NeighbourTables100);

// 1 for the 8x8 board, 2 for the 10x10 board.
constexpr const TSquareSetTables& SquareSetTablesOf(int geometry) {
    return geometry == 2 ? SquareSets100 : SquareSets64;
}

// The men and kings of each side, [0] side 0 and [1] side 1.
struct TPieceSets {
    TSquareSet men[2] = {0, 0};
    TSquareSet kings[2] = {0, 0};
};

TPieceSets PieceSetsOf(const TBoard& board, int squares) {
    TPieceSets p;
    int s = 1;
#ifdef __SSE2__
    // Sixteen squares a load: squares 1..32, then 33..48.
    const __m128i man0 = _mm_set1_epi8(sqMan0), king0 = _mm_set1_epi8(sqKing0), man1 = _mm_set1_epi8(sqMan1),
                  king1 = _mm_set1_epi8(sqKing1);
    auto bits = [](__m128i eq, int shift) {
        return TSquareSet(static_cast<unsigned>(_mm_movemask_epi8(eq))) << shift;
    };
    for (; s + 15 <= squares; s += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&board.sq[s]));
        p.men[0] |= bits(_mm_cmpeq_epi8(v, man0), s - 1);
        p.kings[0] |= bits(_mm_cmpeq_epi8(v, king0), s - 1);
        p.men[1] |= bits(_mm_cmpeq_epi8(v, man1), s - 1);
        p.kings[1] |= bits(_mm_cmpeq_epi8(v, king1), s - 1);
    }
#endif
    for (; s <= squares; ++s) {
        switch (board[s]) {
        case sqMan0:
            p.men[0] |= SquareBit(s);
            break;
        case sqKing0:
            p.kings[0] |= SquareBit(s);
            break;
        case sqMan1:
            p.men[1] |= SquareBit(s);
            break;
        case sqKing1:
            p.kings[1] |= SquareBit(s);
            break;
        default:
            break;
        }
    }
    return p;
}

// ---- the variant rules, as they were (the columns of the variant table the generator read)

struct TVariantRules {
    int geometry;
    bool flyingKings, menCaptureBackward, menTakeKings, promoteDuringCapture;
    TCaptureChoice captureChoice;
};
constexpr TVariantRules VariantRules[8] = {
    {1, true, true, true, false, TCaptureChoice::Any},                  // a number outside 1..7
    {1, true, true, true, true, TCaptureChoice::Any},                   // Russian
    {1, false, false, true, false, TCaptureChoice::Any},                // English
    {1, true, true, true, false, TCaptureChoice::Majority},             // Brazilian
    {1, true, true, true, false, TCaptureChoice::Any},                  // Pool
    {1, false, false, false, false, TCaptureChoice::MajorityThenKings}, // Italian
    {2, true, true, true, false, TCaptureChoice::Majority},             // International
    {1, true, false, true, false, TCaptureChoice::KingsFirst},          // Czech
};
constexpr int SquaresOfVariant(TGameType v) {
    return VariantRules[IsValidVariant(v) ? v : 0].geometry == 2 ? 50 : 32;
}
constexpr int PerRowOfVariant(TGameType v) {
    return VariantRules[IsValidVariant(v) ? v : 0].geometry == 2 ? 5 : 4;
}

// ---- the generator, as it was

// What sets the variants apart, as the generator applies it: the variant's traits with its
// neighbour tables.
struct TRules {
    const TSquareSetTables* sets;
    bool flyingKings;
    bool menCaptureBackward;
    bool menTakeKings;
    bool promoteDuringCapture;
    TCaptureChoice filter;
};

constexpr TRules MakeRules(int v) {
    const TVariantRules& t = VariantRules[v];
    return {&SquareSetTablesOf(t.geometry), t.flyingKings,  t.menCaptureBackward, t.menTakeKings,
            t.promoteDuringCapture,         t.captureChoice};
}

// Entry 0 answers for a number outside 1..7, as the traits table does.
constexpr TRules AllRules[8] = {MakeRules(0), MakeRules(1), MakeRules(2), MakeRules(3),
                                MakeRules(4), MakeRules(5), MakeRules(6), MakeRules(7)};

const TRules& RulesOf(TGameType v) {
    return AllRules[IsValidVariant(v) ? v : 0];
}

// A piece of side 0 on the far row, or of side 1 on the first row, becomes a king.
inline void Promote(std::int8_t& piece, int square, int squares, int perRow) {
    if (piece == sqMan0 && square > squares - perRow)
        piece = sqKing0;
    else if (piece == sqMan1 && square <= perRow)
        piece = sqKing1;
}

// The pieces of a board as sets, seen from the side to move.
struct TPieces {
    TSquareSet ownMen = 0, ownKings = 0, oppMen = 0, oppKings = 0;
};

TPieces PiecesOf(const TBoard& board, int side, int squares) {
    const TPieceSets p = PieceSetsOf(board, squares);
    return {p.men[side], p.kings[side], p.men[1 - side], p.kings[1 - side]};
}

// The squares from which a piece of `movers` can jump over a piece of `victims` in direction d
// onto an empty square.
TSquareSet JumpersInDirection(const TSquareSetTables& t, int d, TSquareSet movers, TSquareSet victims,
                              TSquareSet empty) {
    const TSetStep& back = t.step[OppositeDirection(d)];
    return StepAll(StepAll(empty, back) & victims, back) & movers;
}

// Collects moves on the stack and hands them to the list in blocks: the list's growth is paid once
// a block, not once a move. The block is raw storage, so a generation does not clear it first.
class TMoveSink {
  public:
    explicit TMoveSink(TMoveList& list) : m_list(list) {}
    TMoveSink(const TMoveSink&) = delete;
    TMoveSink& operator=(const TMoveSink&) = delete;

    void Add(const TMove& m) {
        if (m_count == Block) Flush();
        std::memcpy(m_block + m_count * sizeof(TMove), &m, sizeof(TMove));
        ++m_count;
    }
    // A plain move, written in place: a zero record, then its two squares. (Filling a record on the
    // stack first and copying it would read back bytes just written one at a time.)
    void AddPlain(int from, int to) {
        if (m_count == Block) Flush();
        unsigned char* at = m_block + m_count * sizeof(TMove);
        std::memset(at, 0, sizeof(TMove));
        at[offsetof(TMove, from)] = static_cast<unsigned char>(from);
        at[offsetof(TMove, squares)] = static_cast<unsigned char>(to);
        ++m_count;
    }
    // Every move added so far is in the list.
    void Flush() {
        const TMove* first = reinterpret_cast<const TMove*>(m_block);
        m_list.insert(m_list.end(), first, first + m_count);
        m_count = 0;
    }
    bool Empty() const { return m_count == 0 && m_list.empty(); }

  private:
    static constexpr int Block = 96;
    TMoveList& m_list;
    int m_count = 0;
    alignas(TMove) unsigned char m_block[Block * sizeof(TMove)];
};

struct TCandidate {
    std::uint8_t jumped, landing, direction;
};

// The recursive capture search over sets. The moving piece has left its square; pieces taken on
// the way stay on the board until the move ends (they block rays and cannot be taken twice), so
// they count with the mover's own pieces as `blockers`. The move under construction keeps zeros
// beyond the pair being sought, so every listed record has a clean tail.
class TCaptureSearch {
  public:
    TCaptureSearch(const TRules& rules, int side, int maxPairs, TMoveSink& out)
        : m_r(rules), m_t(*rules.sets), m_side(side), m_maxPairs(maxPairs), m_out(out) {}

    void Run(int from, bool king, TSquareSet blockers, TSquareSet opp, TSquareSet oppKings) {
        m_oppKings = oppKings;
        m_move.from = static_cast<std::uint8_t>(from);
        Search(from, king, blockers, opp, 0, 1);
    }

  private:
    // True when at least one capture was possible from s.
    bool Search(int s, bool king, TSquareSet blockers, TSquareSet opp, int forbidden, int depth) {
        // A king finds at most 8 landing squares in each direction.
        std::array<TCandidate, 4 * 9> cands;
        int n = 0;
        const TSquareSet occupied = blockers | opp;
        const TSquareSet empty = m_t.all & ~occupied;
        if (king && m_r.flyingKings) {
            for (int d = 1; d <= 4; ++d) {
                const TSquareSet ray = m_t.ray[s][d];
                const TSquareSet hit = ray & occupied;
                if (!hit) continue;
                const int j = NearestSquare(hit, d);
                if (!(opp & SquareBit(j))) continue;
                // The empty squares beyond the taken piece, up to the next piece or the edge.
                TSquareSet run = m_t.ray[j][d];
                if (const TSquareSet next = run & occupied) {
                    const int stop = NearestSquare(next, d);
                    run &= ~(SquareBit(stop) | m_t.ray[stop][d]);
                }
                while (run) {
                    const int l = NearestSquare(run, d);
                    run &= ~SquareBit(l);
                    cands[n++] = {static_cast<std::uint8_t>(j), static_cast<std::uint8_t>(l),
                                  static_cast<std::uint8_t>(d)};
                }
            }
        } else {
            const TSquareSet victims = king || m_r.menTakeKings ? opp : opp & ~m_oppKings;
            for (int d = 1; d <= 4; ++d) {
                if (!king && (d == forbidden || (!m_r.menCaptureBackward && !IsForwardDirection(d, m_side))))
                    continue;
                const int j = m_t.next[s][d];
                if (j == 0 || !(victims & SquareBit(j))) continue;
                const int l = m_t.next[j][d];
                if (l == 0 || !(empty & SquareBit(l))) continue;
                cands[n++] = {static_cast<std::uint8_t>(j), static_cast<std::uint8_t>(l),
                              static_cast<std::uint8_t>(d)};
            }
        }
        if (n == 0) return false;

        bool continuing[5] = {};
        const int pair = 2 * depth - 2;
        for (int c = 0; c < n; ++c) {
            const TCandidate& cd = cands[c];
            m_move.squares[pair] = cd.jumped;
            m_move.squares[pair + 1] = cd.landing;
            // A move holds at most 20 pairs: a set-up with more pieces stops deepening there.
            if (depth >= m_maxPairs) continue;
            const TSquareSet taken = SquareBit(cd.jumped);
            const bool crowned =
                king || (m_r.promoteDuringCapture && (m_t.farRow[m_side] & SquareBit(cd.landing)));
            if (Search(cd.landing, crowned, blockers | taken, opp & ~taken, OppositeDirection(cd.direction),
                       depth + 1))
                continuing[cd.direction] = true;
        }
        for (int c = 0; c < n; ++c) {
            const TCandidate& cd = cands[c];
            if (continuing[cd.direction]) continue;
            m_move.captures = static_cast<std::uint8_t>(depth);
            m_move.squares[pair] = cd.jumped;
            m_move.squares[pair + 1] = cd.landing;
            m_out.Add(m_move);
        }
        m_move.squares[pair] = 0;
        m_move.squares[pair + 1] = 0;
        m_move.captures = 0;
        return true;
    }

    const TRules& m_r;
    const TSquareSetTables& m_t;
    int m_side;
    int m_maxPairs;
    TMoveSink& m_out;
    TSquareSet m_oppKings = 0;
    TMove m_move; // zero apart from `from` between searches
};

// Every capture sequence, by from square.
void AddCaptures(const TRules& r, const TPieces& p, int side, int maxPairs, TMoveSink& out) {
    const TSquareSetTables& t = *r.sets;
    const TSquareSet own = p.ownMen | p.ownKings, opp = p.oppMen | p.oppKings;
    const TSquareSet empty = t.all & ~(own | opp);
    // Pieces that can take at once: men (and one-step kings) by whole-board steps; flying kings
    // are few and searched each.
    const TSquareSet menVictims = r.menTakeKings ? opp : p.oppMen;
    TSquareSet from = r.flyingKings ? p.ownKings : 0;
    for (int d = 1; d <= 4; ++d) {
        if (r.menCaptureBackward || IsForwardDirection(d, side))
            from |= JumpersInDirection(t, d, p.ownMen, menVictims, empty);
        if (!r.flyingKings) from |= JumpersInDirection(t, d, p.ownKings, opp, empty);
    }
    if (!from) return;
    TCaptureSearch search(r, side, maxPairs, out);
    while (from) {
        const int s = LowestSquare(from);
        from &= from - 1;
        const TSquareSet bit = SquareBit(s);
        search.Run(s, (p.ownKings & bit) != 0, own & ~bit, opp, p.oppKings);
    }
}

void ApplyFilter(const TRules& r, const TBoard& board, TMoveList& list) {
    switch (r.filter) {
    case TCaptureChoice::Any:
        return;
    case TCaptureChoice::Majority:
    case TCaptureChoice::MajorityThenKings: {
        int most = 0;
        for (const TMove& m : list)
            most = std::max<int>(most, m.captures);
        std::erase_if(list, [&](const TMove& m) { return m.captures != most; });
        if (r.filter == TCaptureChoice::MajorityThenKings) {
            int heaviest = 0;
            for (const TMove& m : list)
                heaviest = std::max(heaviest, KingCaptureWeight(m, board));
            std::erase_if(list, [&](const TMove& m) { return KingCaptureWeight(m, board) != heaviest; });
        }
        return;
    }
    case TCaptureChoice::KingsFirst: {
        const bool anyKing =
            std::any_of(list.begin(), list.end(), [&](const TMove& m) { return IsKing(board[m.from]); });
        if (anyKing) std::erase_if(list, [&](const TMove& m) { return !IsKing(board[m.from]); });
        return;
    }
    }
}

// Plain moves by from square: a man's forward steps in increasing square order; a king's
// directions 1..4, each from near to far (one square for a one-step king).
void AddPlainMoves(const TRules& r, const TPieces& p, int side, TMoveSink& out) {
    const TSquareSetTables& t = *r.sets;
    const TSquareSet empty = t.all & ~(p.ownMen | p.ownKings | p.oppMen | p.oppKings);
    for (TSquareSet pieces = p.ownMen | p.ownKings; pieces; pieces &= pieces - 1) {
        const int s = LowestSquare(pieces);
        if (p.ownMen & SquareBit(s)) {
            for (TSquareSet to = t.forward[s][side] & empty; to; to &= to - 1)
                out.AddPlain(s, LowestSquare(to));
            continue;
        }
        for (int d = 1; d <= 4; ++d) {
            if (!r.flyingKings) {
                const int to = t.next[s][d];
                if (to != 0 && (empty & SquareBit(to))) out.AddPlain(s, to);
                continue;
            }
            TSquareSet run = t.ray[s][d];
            if (const TSquareSet hit = run & ~empty) {
                const int stop = NearestSquare(hit, d);
                run &= ~(SquareBit(stop) | t.ray[stop][d]);
            }
            while (run) {
                const int to = NearestSquare(run, d);
                run &= ~SquareBit(to);
                out.AddPlain(s, to);
            }
        }
    }
}

} // namespace

void FindMoves(const TBoard& board, int side, TMoveList& list, TGameType variant) {
    FindMovesWithPairLimit(board, side, list, variant, MaxCapturePairs);
}

void FindMovesWithPairLimit(const TBoard& board, int side, TMoveList& list, TGameType variant, int maxPairs) {
    list.clear();
    maxPairs = std::clamp(maxPairs, 1, MaxCapturePairs);
    const TRules& r = RulesOf(variant);
    const TPieces pieces = PiecesOf(board, side, r.sets->squares);
    TMoveSink out(list);
    AddCaptures(r, pieces, side, maxPairs, out);
    if (!out.Empty()) {
        out.Flush();
        ApplyFilter(r, board, list);
        return;
    }
    AddPlainMoves(r, pieces, side, out);
    out.Flush();
}

void FindUniqueMoves(const TBoard& board, int side, TMoveList& list, TGameType variant) {
    FindMoves(board, side, list, variant);
    // Plain moves never coincide, and a list holds either plain moves or captures.
    if (list.size() > 1 && list[0].captures != 0) RemoveDuplicateMoves(list, board, variant);
}

namespace {
// Every square of the record lies on the board: a damaged stored node may not write outside it.
bool FitsBoard(const TMove& m, int squares) {
    auto on = [&](int s) { return s >= 1 && s <= squares; };
    if (!on(m.from) || m.captures > MaxCapturePairs) return false;
    const int used = m.captures ? 2 * m.captures : 1;
    for (int i = 0; i < used; ++i)
        if (!on(m.squares[i])) return false;
    return true;
}
} // namespace

void MakeMove(const TMove& m, TBoard& board, TGameType variant) {
    const int squares = SquaresOfVariant(variant);
    const int perRow = PerRowOfVariant(variant);
    const bool promoteOnTheWay = VariantRules[IsValidVariant(variant) ? variant : 0].promoteDuringCapture;
    if (!FitsBoard(m, squares)) return;
    if (m.captures == 0) {
        const int to = m.squares[0];
        board[to] = board[m.from];
        board[m.from] = 0;
        Promote(board[to], to, squares, perRow);
        return;
    }
    const int n = m.captures;
    int prev = m.from;
    for (int k = 1; k <= n; ++k) {
        const int c = m.Captured(k), l = m.Landing(k);
        const std::int8_t piece = board[prev];
        board[c] = 0;
        board[prev] = 0;
        board[l] = piece;
        if (promoteOnTheWay || k == n) Promote(board[l], l, squares, perRow);
        prev = l;
    }
}

void RemoveDuplicateMoves(TMoveList& list, const TBoard& board, TGameType variant) {
    // Only captures can reach one position in two ways, and only with the same number taken.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].captures == 0) continue;
        TBoard after = board;
        MakeMove(list[i], after, variant);
        for (std::size_t j = i + 1; j < list.size();) {
            bool same = false;
            if (list[j].captures == list[i].captures) {
                TBoard other = board;
                MakeMove(list[j], other, variant);
                same = other == after;
            }
            if (same) {
                list[j] = list.back();
                list.pop_back();
            } else {
                ++j;
            }
        }
    }
}

int KingCaptureWeight(const TMove& m, const TBoard& board) {
    // A damaged stored node may name squares off the board: those are not read.
    int weight = m.from <= MaxSquares && IsKing(board[m.from]) ? 1 : 0;
    const int n = std::min<int>(m.captures, MaxCapturePairs);
    for (int k = 1; k <= n; ++k)
        weight += m.Captured(k) <= MaxSquares && IsKing(board[m.Captured(k)]) ? 1 : 0;
    return weight;
}

// ---- perft, as it was

namespace {
struct TOptions {
    TGameType variant;
    bool unique;
};

class TPerft {
  public:
    TPerft(const TOptions& o, int depth) : m_o(o), m_lists(depth > 0 ? depth : 0) {}

    std::uint64_t Count(const TBoard& b, int side, int depth) {
        if (depth == 0) return 1;
        TMoveList& list = m_lists[depth - 1];
        Generate(b, side, list);
        // The last ply only needs the number of moves.
        if (depth == 1) return list.size();
        std::uint64_t total = 0;
        for (const TMove& m : list) {
            TBoard next = b;
            MakeMove(m, next, m_o.variant);
            total += Count(next, 1 - side, depth - 1);
        }
        return total;
    }

    void Generate(const TBoard& b, int side, TMoveList& list) {
        if (m_o.unique)
            FindUniqueMoves(b, side, list, m_o.variant);
        else
            FindMoves(b, side, list, m_o.variant);
    }

  private:
    TOptions m_o;
    std::vector<TMoveList> m_lists; // one per remaining depth
};
} // namespace

std::uint64_t Perft(const TBoard& board, int side, int depth, TGameType variant, bool unique) {
    TPerft p({variant, unique}, depth);
    return p.Count(board, side, depth);
}

} // namespace reference_sets

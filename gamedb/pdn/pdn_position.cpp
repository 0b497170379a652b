/*
 * Keeps the position of a line of PDN moves as bit sets and converts between the move generator's
 * bit numbers and the board's square numbers. PdnPositionOf converts a board once. FindPdnMoves
 * runs the generator of the side to move into TRecordSink, which writes full records in square
 * numbers. PlayPdnMove turns such a record back into a compact move and plays it. FindPdnPlainMove
 * matches a non-capture by its two squares among compact moves. Each entry picks the variant's
 * generator type through WithVariant.
 */
#include "gamedb/pdn/pdn_position.h"

#include "rules/movegen_core.h"

#include <array>

namespace {

// Indexed by square number; index 0 and any square past G::Squares stay 0, and the 51 entries hold
// boards of up to 50 squares.
template <class G> struct TSquareBits {
    // The bit of each square 1..Squares.
    static constexpr std::array<std::uint8_t, 51> Of = [] {
        std::array<std::uint8_t, 51> t{};
        for (int s = 1; s <= G::Squares; ++s)
            t[std::size_t(s)] = static_cast<std::uint8_t>(G::BitOf(s));
        return t;
    }();
};

// FindMoves' records, squares numbered as the board numbers them; the capture choice reads the
// kings of the position before the move.
template <class G> class TRecordSink {
  public:
    static constexpr bool WantsPath = true;
    explicit TRecordSink(TMoveList& list) : m_list(list) {}

    void Plain(int from, int to, std::uint8_t) {
        TMove& m = m_list.emplace_back();
        m.from = G::SquareOfBit[std::size_t(from)];
        m.squares[0] = G::SquareOfBit[std::size_t(to)];
    }
    // `path` holds 2 * captures bit numbers, each turned into a square through SquareOfBit and
    // kept in the same order in `squares`.
    void Capture(int from, int, TBits, int captures, std::uint8_t, const std::uint8_t* path) {
        TMove& m = m_list.emplace_back();
        m.captures = static_cast<std::uint8_t>(captures);
        m.from = G::SquareOfBit[std::size_t(from)];
        for (int i = 0; i < 2 * captures; ++i)
            m.squares[std::size_t(i)] = G::SquareOfBit[path[i]];
    }
    bool Empty() const { return m_list.empty(); }
    // The records hold square numbers, so each one is mapped back to a bit to test `kings`. For
    // example, a man taking three pieces, two of them kings, yields facts {3, false, 2}.
    template <TCaptureChoice Choice> void KeepChosen(TBits kings) {
        const auto king = [kings](int square) {
            return ((kings >> TSquareBits<G>::Of[std::size_t(square)]) & 1) != 0;
        };
        movegen_core::KeepChosenCaptures<Choice>(m_list, [&](const TMove& m) {
            int taken = 0;
            for (int k = 1; k <= m.captures; ++k)
                taken += king(m.Captured(k));
            return movegen_core::TCaptureFacts{m.captures, king(m.from), taken};
        });
    }

  private:
    TMoveList& m_list;
};

} // namespace

// Only the geometry of G matters here, so the side-0 generator's G serves every side, here and
// below.
TPdnPosition PdnPositionOf(const TBoard& board, int side, TGameType variant) {
    TPdnPosition p;
    p.side = side;
    movegen_core::WithVariant(variant, [&](auto v) {
        using G = typename movegen_core::TGenerator<decltype(v)::value, 0>::G;
        p.bits = BitPositionOf<G>(board);
    });
    return p;
}

void FindPdnMoves(const TPdnPosition& p, TGameType variant, TMoveList& list) {
    list.clear();
    movegen_core::WithVariant(variant, [&](auto v) {
        constexpr TGameType V = decltype(v)::value;
        using G = typename movegen_core::TGenerator<V, 0>::G;
        TRecordSink<G> sink(list);
        // Any side other than 0 runs the side-1 generator.
        if (p.side == 0)
            movegen_core::TGenerator<V, 0>::Generate(p.bits, sink, MaxCapturePairs);
        else
            movegen_core::TGenerator<V, 1>::Generate(p.bits, sink, MaxCapturePairs);
    });
}

TPdnPosition PlayPdnMove(const TPdnPosition& p, const TMove& move, TGameType variant) {
    TPdnPosition after;
    after.side = p.side ^ 1;
    movegen_core::WithVariant(variant, [&](auto v) {
        constexpr TGameType V = decltype(v)::value;
        using G = typename movegen_core::TGenerator<V, 0>::G;
        const auto& bitOf = TSquareBits<G>::Of;
        TCompactMove c;
        c.from = bitOf[move.from];
        c.to = bitOf[std::size_t(move.To())];
        for (int k = 1; k <= move.captures; ++k)
            c.taken |= TBits{1} << bitOf[std::size_t(move.Captured(k))];
        const TBits farRow = G::FarRow[p.side];
        // A king's move is flagged as such and needs no crowning test.
        if ((p.bits.kings >> c.from) & 1) {
            c.flags = CompactByKing;
        } else {
            // A man is crowned on the far row at the end of its move, or, where it goes on as a king,
            // on any square of the far row it lands on.
            bool crowned = (farRow >> c.to) & 1;
            // Only the landings 1 .. captures-1 are tested; the last landing is To(), already
            // checked. For example, with 3 captures, landings 1 and 2 are tested.
            if (VariantTraits(V).promoteDuringCapture)
                for (int k = 1; k < move.captures && !crowned; ++k)
                    crowned = (farRow >> bitOf[std::size_t(move.Landing(k))]) & 1;
            if (crowned) c.flags = CompactCrowns;
        }
        after.bits = PlayCompact(p.bits, c, p.side);
    });
    return after;
}

bool FindPdnPlainMove(const TPdnPosition& p, TGameType variant, int from, int to, TCompactMoveList& scratch,
                      TMove& move, TPdnPosition& after) {
    bool found = false;
    movegen_core::WithVariant(variant, [&](auto v) {
        constexpr TGameType V = decltype(v)::value;
        using G = typename movegen_core::TGenerator<V, 0>::G;
        // Out-of-range squares give false before any generation, which also keeps the table index
        // within its 51 entries.
        if (from < 1 || from > G::Squares || to < 1 || to > G::Squares) return;
        scratch.Clear();
        movegen_core::TCompactSink sink(scratch);
        if (p.side == 0)
            movegen_core::TGenerator<V, 0>::Generate(p.bits, sink, MaxCapturePairs);
        else
            movegen_core::TGenerator<V, 1>::Generate(p.bits, sink, MaxCapturePairs);
        const auto fromBit = TSquareBits<G>::Of[std::size_t(from)],
                   toBit = TSquareBits<G>::Of[std::size_t(to)];
        for (const TCompactMove& c : scratch) {
            // Only non-captures match, so when the generator lists captures alone nothing matches
            // and false is returned.
            if (c.captures != 0 || c.from != fromBit || c.to != toBit) continue;
            // The record is built here rather than through TRecordSink: only `from` and the single
            // target square are set.
            move = TMove{};
            move.from = static_cast<std::uint8_t>(from);
            move.squares[0] = static_cast<std::uint8_t>(to);
            after.bits = PlayCompact(p.bits, c, p.side);
            after.side = p.side ^ 1;
            found = true;
            // This leaves the lambda only; `found` carries the result out.
            return;
        }
    });
    return found;
}

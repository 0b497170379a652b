/*
 * Counts move paths (perft). Perft turns the board into a bit-set position once and passes it to a
 * TPerft, whose Count recurses with the side to move as a template parameter, flipping it at each
 * ply. Each remaining depth reuses one compact move list. With unique set, captures that reach the
 * same position are pruned at every node. PerftDivide generates the root moves with the full
 * generator, plays each one on a board copy and runs Perft one ply shallower for the other side.
 */
#include "rules/perft.h"

#include "rules/movegen.h"
#include "rules/movegen_core.h"

namespace {
// Counts over the position as bit sets and compact moves, one list per remaining depth.
template <TGameType V> class TPerft {
  public:
    // A depth of zero or less builds no lists, so Count must never be called then, because it
    // indexes depth - 1.
    TPerft(int depth, bool unique) : m_lists(depth > 0 ? depth : 0), m_unique(unique) {}

    template <int S> std::uint64_t Count(const TBitPosition& p, int depth) {
        // The parent's list at depth + 1 is still being iterated, so every depth needs its own
        // list or the child would overwrite it.
        TCompactMoveList& list = m_lists[depth - 1];
        list.Clear();
        movegen_core::TCompactSink sink(list);
        movegen_core::TGenerator<V, S>::Generate(p, sink, MaxCapturePairs);
        if (m_unique) RemoveDuplicates<S>(p, list);
        // The last ply only needs the number of moves.
        if (depth == 1) return list.size();
        std::uint64_t total = 0;
        for (const TCompactMove& m : list)
            total += Count<1 - S>(PlayCompact(p, m, S), depth - 1);
        return total;
    }

  private:
    // As RemoveDuplicateMoves: a capture that leads to the position of an earlier one goes, the
    // last move taking its place.
    template <int S> static void RemoveDuplicates(const TBitPosition& p, TCompactMoveList& list) {
        // Captures are compulsory, so a non-capture first move means no move captures, and
        // non-captures are never pruned.
        if (list.size() < 2 || list[0].captures == 0) return;
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            const TBitPosition after = PlayCompact(p, list[i], S);
            for (std::size_t j = i + 1; j < list.size();) {
                if (list[j].captures == list[i].captures && PlayCompact(p, list[j], S) == after) {
                    // The last move is swapped in without advancing j, so that moved entry is
                    // checked next. Order is not kept: in a,b,c,d, if b duplicates a, the result
                    // is a,d,c.
                    list[j] = list[list.size() - 1];
                    list.Truncate(list.size() - 1);
                } else {
                    ++j;
                }
            }
        }
    }

    std::vector<TCompactMoveList> m_lists;
    bool m_unique;
};
} // namespace

std::uint64_t Perft(const TBoard& board, int side, int depth, const TPerftOptions& options) {
    if (depth <= 0) return 1;
    return movegen_core::WithVariant(options.variant, [&](auto v) -> std::uint64_t {
        constexpr TGameType V = decltype(v)::value;
        using G = typename movegen_core::TGenerator<V, 0>::G;
        const TBitPosition p = BitPositionOf<G>(board);
        TPerft<V> perft(depth, options.unique);
        return side == 0 ? perft.template Count<0>(p, depth) : perft.template Count<1>(p, depth);
    });
}

std::vector<TPerftDivide> PerftDivide(const TBoard& board, int side, int depth,
                                      const TPerftOptions& options) {
    std::vector<TPerftDivide> out;
    if (depth < 1) return out;
    TMoveList root;
    if (options.unique)
        FindUniqueMoves(board, side, root, options.variant);
    else
        FindMoves(board, side, root, options.variant);
    for (const TMove& m : root) {
        TBoard next = board;
        MakeMove(m, next, options.variant);
        out.push_back({m, Perft(next, 1 - side, depth - 1, options)});
    }
    return out;
}

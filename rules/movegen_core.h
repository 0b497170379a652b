#pragma once
// The move generator of every variant, instantiated per variant and side so that the board's
// shifts and the variant's rules (from the variant table) are constants. It hands each move to a
// sink: the compact sink of the search and perft, or the sink of FindMoves that also writes the
// full records. The capture rules, their order and the variants' capture choice live here alone.
//
// Order: moves by from square. A man's plain moves in increasing square order, a king's by
// direction 1..4, each from near to far. Captures: at each step the candidates by direction 1..4
// (a flying king's landing squares from near to far); the longer sequences of every candidate come
// first, then the candidates that end there, except in a direction where some landing square lets
// the capture go on. Pieces taken stay on the board until the move ends: they block rays and are
// not taken twice. Re-entrant; all state is the caller's.

#include "rules/move.h"
#include "rules/movegen_compact.h"
#include "rules/variant_traits.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace movegen_core {

template <class F> constexpr void ForEachDirection(F&& f) {
    f(std::integral_constant<int, 1>{});
    f(std::integral_constant<int, 2>{});
    f(std::integral_constant<int, 3>{});
    f(std::integral_constant<int, 4>{});
}

// Side 0 moves up (directions 1 and 4), side 1 down (2 and 3).
constexpr bool IsForward(int d, int side) {
    return side == 0 ? (d == 1 || d == 4) : (d == 2 || d == 3);
}

// What the capture choice looks at, for either kind of move record.
struct TCaptureFacts {
    int captures;
    bool byKing;
    int kingsTaken;
};

// Keeps the captures a side may choose under `choice`, in their order. `facts(move)` gives a
// move's TCaptureFacts.
template <TCaptureChoice Choice, class TList, class TFacts>
void KeepChosenCaptures(TList& list, TFacts facts) {
    auto keepIf = [&](auto keep) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (keep(list[i])) {
                if (n != i) list[n] = list[i];
                ++n;
            }
        if constexpr (requires { list.resize(n); })
            list.resize(n);
        else
            list.Truncate(n);
    };
    if constexpr (Choice == TCaptureChoice::Majority || Choice == TCaptureChoice::MajorityThenKings) {
        int most = 0;
        for (const auto& m : list)
            most = std::max(most, facts(m).captures);
        keepIf([&](const auto& m) { return facts(m).captures == most; });
        if constexpr (Choice == TCaptureChoice::MajorityThenKings) {
            // The weight: 1 for a capture by a king, and 1 for each king taken.
            auto weight = [&](const auto& m) {
                const TCaptureFacts f = facts(m);
                return (f.byKing ? 1 : 0) + f.kingsTaken;
            };
            int heaviest = 0;
            for (const auto& m : list)
                heaviest = std::max(heaviest, weight(m));
            keepIf([&](const auto& m) { return weight(m) == heaviest; });
        }
    } else if constexpr (Choice == TCaptureChoice::KingsFirst) {
        bool anyKing = false;
        for (const auto& m : list)
            anyKing = anyKing || facts(m).byKing;
        if (anyKing) keepIf([&](const auto& m) { return facts(m).byKing; });
    }
}

// The sink of the search and perft: compact moves only.
class TCompactSink {
  public:
    static constexpr bool WantsPath = false;
    explicit TCompactSink(TCompactMoveList& list) : m_list(list) {}

    void Plain(int from, int to, std::uint8_t flags) {
        m_list.Add({0, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0, flags, 0});
    }
    void Capture(int from, int to, TBits taken, int captures, std::uint8_t flags, const std::uint8_t*) {
        m_list.Add({taken, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                    static_cast<std::uint8_t>(captures), flags, 0});
    }
    bool Empty() const { return m_list.empty(); }
    template <TCaptureChoice Choice> void KeepChosen(TBits kings) {
        KeepChosenCaptures<Choice>(m_list, [kings](const TCompactMove& m) {
            return TCaptureFacts{m.captures, (m.flags & CompactByKing) != 0, std::popcount(m.taken & kings)};
        });
    }

  private:
    TCompactMoveList& m_list;
};

template <TGameType V, int S> class TGenerator {
  public:
    static constexpr TVariantTraits Rules = VariantTraits(V);
    using G = TBitGeometry<Rules.boardSize>;

    template <class TSink> static void Generate(const TBitPosition& p, TSink& sink, int maxPairs) {
        if (const TBits from = CaptureFrom(p)) {
            TCaptureSearch<TSink> search(p, sink, maxPairs);
            for (TBits rest = from; rest; rest &= rest - 1)
                search.Run(std::countr_zero(rest));
            if (!sink.Empty()) {
                sink.template KeepChosen<Rules.captureChoice>(p.kings);
                return;
            }
        }
        AddPlainMoves(p, sink);
    }

    static bool HasCapture(const TBitPosition& p) { return CaptureFrom(p) != 0; }

  private:
    // The pieces of `movers` that can jump in direction D over a piece of `victims` onto an empty
    // square.
    template <int D> static TBits Jumpers(TBits movers, TBits victims, TBits empty) {
        return G::template StepBack<D>(G::template StepBack<D>(empty) & victims) & movers;
    }
    // The flying kings that can take in direction D: those whose ray reaches, over empty
    // squares, a victim with an empty square behind it.
    template <int D> static TBits FlyingJumpers(TBits kings, TBits victims, TBits empty) {
        TBits before = G::template StepBack<D>(G::template StepBack<D>(empty) & victims);
        TBits found = before & kings;
        for (before &= empty; before; before &= empty) {
            before = G::template StepBack<D>(before);
            found |= before & kings;
        }
        return found;
    }

    // The squares of the pieces that can take.
    static TBits CaptureFrom(const TBitPosition& p) {
        const TBits own = p.pieces[S], opp = p.pieces[1 - S];
        const TBits empty = G::All & ~(own | opp);
        const TBits kings = own & p.kings, men = own & ~p.kings;
        const TBits menVictims = Rules.menTakeKings ? opp : opp & ~p.kings;
        TBits from = 0;
        ForEachDirection([&](auto d) {
            constexpr int D = decltype(d)::value;
            if (Rules.menCaptureBackward || IsForward(D, S)) from |= Jumpers<D>(men, menVictims, empty);
        });
        if (kings) {
            ForEachDirection([&](auto d) {
                constexpr int D = decltype(d)::value;
                if constexpr (Rules.flyingKings)
                    from |= FlyingJumpers<D>(kings, opp, empty);
                else
                    from |= Jumpers<D>(kings, opp, empty);
            });
        }
        return from;
    }

    template <class TSink> static void AddPlainMoves(const TBitPosition& p, TSink& sink) {
        const TBits own = p.pieces[S];
        const TBits empty = G::All & ~(own | p.pieces[1 - S]);
        const TBits kings = own & p.kings, men = own & ~p.kings;
        // A man's two steps, the lower square first.
        constexpr int A = S == 0 ? 4 : 3, B = S == 0 ? 1 : 2;
        const TBits stepA = G::template StepBack<A>(empty), stepB = G::template StepBack<B>(empty);
        TBits movers = men & (stepA | stepB);
        if (kings)
            movers |= kings & (G::template StepBack<1>(empty) | G::template StepBack<2>(empty) |
                               G::template StepBack<3>(empty) | G::template StepBack<4>(empty));
        for (; movers; movers &= movers - 1) {
            const int f = std::countr_zero(movers);
            const TBits bit = movers & (~movers + 1);
            if (men & bit) {
                if (stepA & bit) AddManStep(sink, f, f + G::Delta[A]);
                if (stepB & bit) AddManStep(sink, f, f + G::Delta[B]);
                continue;
            }
            ForEachDirection([&](auto d) {
                constexpr int D = decltype(d)::value;
                TBits to = G::template Step<D>(bit) & empty;
                if constexpr (Rules.flyingKings) {
                    for (; to; to = G::template Step<D>(to) & empty)
                        sink.Plain(f, std::countr_zero(to), CompactByKing);
                } else {
                    if (to) sink.Plain(f, std::countr_zero(to), CompactByKing);
                }
            });
        }
    }
    template <class TSink> static void AddManStep(TSink& sink, int from, int to) {
        sink.Plain(from, to, (G::FarRow[S] >> to) & 1 ? CompactCrowns : 0);
    }

    // The recursive search of one piece's captures.
    template <class TSink> class TCaptureSearch {
      public:
        TCaptureSearch(const TBitPosition& p, TSink& sink, int maxPairs)
            : m_sink(sink), m_maxPairs(maxPairs), m_opp(p.pieces[1 - S]),
              m_oppMen(p.pieces[1 - S] & ~p.kings), m_kings(p.kings),
              m_emptyAtStart(G::All & ~(p.pieces[0] | p.pieces[1])) {}

        void Run(int from) {
            const TBits bit = TBits{1} << from;
            m_from = from;
            // The mover has left its square: a king may cross it or land on it again.
            m_empty = m_emptyAtStart | bit;
            m_byKing = (m_kings & bit) != 0;
            if (m_byKing)
                Search<true>(from, 0, 1);
            else
                Search<false>(from, 0, 1);
        }

      private:
        struct TCandidate {
            std::uint8_t jumped, landing, direction;
        };

        // The captures from s with `taken` already taken, as the depth-th pair of the move. True
        // when at least one capture was possible.
        template <bool King> bool Search(int s, TBits taken, int depth) {
            // A flying king finds at most 8 landing squares in each direction.
            TCandidate cands[4 * 9];
            int n = 0;
            const TBits at = TBits{1} << s;
            if constexpr (King && Rules.flyingKings) {
                const TBits victims = m_opp & ~taken;
                ForEachDirection([&](auto d) {
                    constexpr int D = decltype(d)::value;
                    TBits t = G::template Step<D>(at);
                    while (t & m_empty)
                        t = G::template Step<D>(t);
                    if (!(t & victims)) return;
                    const auto j = static_cast<std::uint8_t>(std::countr_zero(t));
                    for (t = G::template Step<D>(t) & m_empty; t; t = G::template Step<D>(t) & m_empty)
                        cands[n++] = {j, static_cast<std::uint8_t>(std::countr_zero(t)), D};
                });
            } else {
                const TBits victims = (King || Rules.menTakeKings ? m_opp : m_oppMen) & ~taken;
                ForEachDirection([&](auto d) {
                    constexpr int D = decltype(d)::value;
                    if constexpr (!King && !Rules.menCaptureBackward && !IsForward(D, S)) return;
                    const TBits j = G::template Step<D>(at) & victims;
                    const TBits l = G::template Step<D>(j) & m_empty;
                    if (l)
                        cands[n++] = {static_cast<std::uint8_t>(std::countr_zero(j)),
                                      static_cast<std::uint8_t>(std::countr_zero(l)), D};
                });
            }
            if (n == 0) return false;

            bool continuing[5] = {};
            const int pair = 2 * depth - 2;
            if (depth < m_maxPairs) {
                for (int c = 0; c < n; ++c) {
                    const TCandidate& cd = cands[c];
                    if constexpr (TSink::WantsPath) {
                        m_path[pair] = cd.jumped;
                        m_path[pair + 1] = cd.landing;
                    }
                    const TBits next = taken | TBits{1} << cd.jumped;
                    bool more;
                    if constexpr (King)
                        more = Search<true>(cd.landing, next, depth + 1);
                    else if (Rules.promoteDuringCapture && ((G::FarRow[S] >> cd.landing) & 1))
                        more = Search<true>(cd.landing, next, depth + 1);
                    else
                        more = Search<false>(cd.landing, next, depth + 1);
                    continuing[cd.direction] |= more;
                }
            }
            for (int c = 0; c < n; ++c) {
                const TCandidate& cd = cands[c];
                if (continuing[cd.direction]) continue;
                if constexpr (TSink::WantsPath) {
                    m_path[pair] = cd.jumped;
                    m_path[pair + 1] = cd.landing;
                }
                std::uint8_t flags = m_byKing ? CompactByKing : 0;
                if (!m_byKing && (King || ((G::FarRow[S] >> cd.landing) & 1))) flags |= CompactCrowns;
                m_sink.Capture(m_from, cd.landing, taken | TBits{1} << cd.jumped, depth, flags, m_path);
            }
            return true;
        }

        TSink& m_sink;
        int m_maxPairs;
        TBits m_opp, m_oppMen, m_kings, m_emptyAtStart;
        TBits m_empty = 0;
        int m_from = 0;
        bool m_byKing = false;
        std::uint8_t m_path[2 * MaxCapturePairs] = {}; // jumped and landing bits, pair by pair
    };
};

// Calls f(std::integral_constant<TGameType, V>) for the variant v, trying the rows of the variant
// table from V on; a number outside the table gives the rules of its entry 0 (Pool's rules), as the
// table answers for it.
template <TGameType V = 1, class F> decltype(auto) WithVariant(TGameType v, F&& f) {
    if constexpr (V > VariantCount) {
        return f(std::integral_constant<TGameType, 0>{});
    } else {
        if (v == V) return f(std::integral_constant<TGameType, V>{});
        return WithVariant<static_cast<TGameType>(V + 1)>(v, std::forward<F>(f));
    }
}

} // namespace movegen_core

/*
 * Builds, at compile time, one TCompactRules for each variant number from 0 to VariantCount by
 * instantiating the generator templates for both sides. It then hands out the entry for a variant;
 * a number that IsValidVariant rejects gets entry 0.
 */
#include "rules/compact_rules.h"

#include "rules/movegen_core.h"

#include <array>
#include <utility>

namespace {

template <TGameType V, int S> void Generate(const TBitPosition& p, TCompactMoveList& list, int maxPairs) {
    list.Clear();
    movegen_core::TCompactSink sink(list);
    movegen_core::TGenerator<V, S>::Generate(p, sink, maxPairs);
}

template <TGameType V> constexpr TCompactRules MakeRules() {
    using G = typename movegen_core::TGenerator<V, 0>::G;
    // Index 0 or 1 of generate and hasCapture is the template argument S; positionOf and
    // squareOfBit come from the G type of TGenerator<V, 0>.
    return {{Generate<V, 0>, Generate<V, 1>},
            {movegen_core::TGenerator<V, 0>::HasCapture, movegen_core::TGenerator<V, 1>::HasCapture},
            BitPositionOf<G>,
            G::SquareOfBit.data()};
}

// One entry per row of the variant table; entry 0 answers for a number outside it, as the table does.
template <std::size_t... V>
constexpr std::array<TCompactRules, sizeof...(V)> MakeAllRules(std::index_sequence<V...>) {
    return {MakeRules<static_cast<TGameType>(V)>()...};
}
constexpr auto AllRules = MakeAllRules(std::make_index_sequence<VariantCount + 1>{});

} // namespace

const TCompactRules& CompactRulesOf(TGameType variant) {
    return AllRules[IsValidVariant(variant) ? variant : 0];
}

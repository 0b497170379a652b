#include "rules/compact_rules.h"

#include "rules/movegen_core.h"

namespace {

template <TGameType V, int S> void Generate(const TBitPosition& p, TCompactMoveList& list, int maxPairs) {
    list.Clear();
    movegen_core::TCompactSink sink(list);
    movegen_core::TGenerator<V, S>::Generate(p, sink, maxPairs);
}

template <TGameType V> constexpr TCompactRules MakeRules() {
    using G = typename movegen_core::TGenerator<V, 0>::G;
    return {{Generate<V, 0>, Generate<V, 1>},
            {movegen_core::TGenerator<V, 0>::HasCapture, movegen_core::TGenerator<V, 1>::HasCapture},
            BitPositionOf<G>,
            G::SquareOfBit.data()};
}

// Entry 0 answers for a number outside 1..7, as the variant table does.
constexpr TCompactRules AllRules[8] = {
    MakeRules<0>(),      MakeRules<gtRussian>(), MakeRules<gtEnglish>(),       MakeRules<gtBrazilian>(),
    MakeRules<gtPool>(), MakeRules<gtItalian>(), MakeRules<gtInternational>(), MakeRules<gtCzech>()};

} // namespace

const TCompactRules& CompactRulesOf(TGameType variant) {
    return AllRules[IsValidVariant(variant) ? variant : 0];
}

/*
 * Wraps the built-in engine's hash table, random source and exported searcher around a stop word
 * the caller owns and must outlive it. Sizing the table and drawing new keys both reseed the
 * generator from the clock first. SearchSetup hands this same table, random source and stop word
 * to a request's root search. Count and Analysis reset the member searcher to the call's variant
 * before each use.
 */
#include "app/core/builtin_engine.h"

#include "rules/evaluation.h"
#include "rules/variant_traits.h"

// The searcher's variant and database probe are placeholders: Count and Analysis reset it for the
// variant of each call, since consecutive calls may come for different variants.
TBuiltinEngine::TBuiltinEngine(TStopWord& stop) : m_stop(stop), m_searcher(m_table, gtRussian, {}, &stop) {}

THashSizeResult TBuiltinEngine::SetHashSize(int setting) {
    SeedEngineRandomFromClock(m_random);
    return ::SetHashSize(m_table, setting, m_random);
}

void TBuiltinEngine::InitHashKeys() {
    SeedEngineRandomFromClock(m_random);
    m_table.InitKeys(m_random);
}

void TBuiltinEngine::ClearHashTable() {
    m_table.Clear();
}

std::uint32_t TBuiltinEngine::PositionHash(const TBoard& board, TGameType variant) const {
    return m_table.Hash(board, SquaresOf(variant));
}

void TBuiltinEngine::ProbeHashTable(const TBoard& board, int side, TGameType variant, THashProbe& out) {
    m_table.Probe(board, side, SquaresOf(variant), out);
}

TRootSearchSetup TBuiltinEngine::SearchSetup() {
    return {&m_table, SearchEdbProbe(), &m_random, &m_stop};
}

// The returned score comes from the free Evaluate of the board. The searcher is only reset to this
// variant and given the count flag before it.
std::int16_t TBuiltinEngine::Count(int side, const TBoard& board, int ply, int countFlag, TGameType variant) {
    m_searcher.Reset(m_table, variant, SearchEdbProbe(), &m_stop);
    m_searcher.CountEvaluation(countFlag);
    return Evaluate(side, board, ply, variant);
}

std::int16_t TBuiltinEngine::Analysis(const TBoard& board, int alpha, int beta, int ply, int depth, int side,
                                      int countFlag, TGameType variant) {
    m_searcher.Reset(m_table, variant, SearchEdbProbe(), &m_stop);
    // The searcher's int result is narrowed to 16 bits for the exported signature.
    return static_cast<std::int16_t>(m_searcher.Search(board, alpha, beta, ply, depth, side, countFlag));
}

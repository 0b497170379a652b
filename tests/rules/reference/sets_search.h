#pragma once
// A frozen copy of the built-in engine's search and root iterations as they stood before the
// search kept its positions as bit sets and its moves compact: the same search over the frozen
// generator of sets_movegen.h, with the table, the evaluations and the root result of rules/. The
// benchmark measures it as the old figure beside the engine. One search per searcher; any thread.

#include "sets_movegen.h"

#include "rules/search.h"
#include "rules/search_root.h"

#include <deque>
#include <vector>

namespace reference_sets {

class TSearcher {
  public:
    TSearcher(THashTable& table, TGameType variant, TEdbProbe edb = {}, const TStopWord* stop = nullptr);
    TSearcher(const TSearcher&) = delete; // it may point at its own stop word
    TSearcher& operator=(const TSearcher&) = delete;
    // A new table, variant, probe and stop word; the counters are kept.
    void Reset(THashTable& table, TGameType variant, TEdbProbe edb, const TStopWord* stop = nullptr);

    // The search of `board` with `side` to move, window (alpha, beta), at `ply` of a search to
    // `depth`. Expects 1 <= ply and depth < MaxSearchPly.
    int Search(const TBoard& board, int alpha, int beta, int ply, int depth, int side, int countFlag);

    // Evaluations made (as CountsAsEvaluation counts them) since the last reset. Written by the
    // searching thread; others read it only between searches or through what the search reports.
    std::uint64_t Evaluations() const { return m_evaluations; }
    // Database probes asked of the probe since the last reset, also those that gave no value.
    std::uint32_t EdbProbes() const { return m_edbProbes; }

  private:
    struct TPlyLists {
        TMoveList moves;
        TMoveList other; // the opponent's moves, for the database's capture test
        std::vector<int> scores;
    };
    // The search with the table hash of the board (before the modulo), kept move by move.
    int Node(const TBoard& board, std::uint32_t hash, int alpha, int beta, int ply, int depth, int side,
             int countFlag);
    // The board after move m, and its hash.
    std::uint32_t MakeChild(const TBoard& board, std::uint32_t hash, const TMove& m, TBoard& child) const;
    TPlyLists& ListsAt(int ply);
    bool EdbProbeTaken(const TBoard& board, int side, int ply, TPlyLists& lists, int& score);

    THashTable* m_table;
    TGameType m_variant;
    int m_squares;
    TEdbProbe m_edb;
    const TStopWord* m_stop;
    TStopWord m_neverStop; // the word of a searcher given none: nobody sets it
    std::uint64_t m_evaluations = 0;
    std::uint32_t m_edbProbes = 0;
    std::deque<TPlyLists> m_plies; // deque: growing it keeps the lists of the plies above valid
};

// RunRootSearch over the copy (without the events the shell shows).
TRootSearchResult RunRootSearch(const TBoard& board, int side, TGameType variant,
                                const TRootSearchLimits& limits, const TRootSearchSetup& setup);

} // namespace reference_sets

#pragma once
// The compact generator of each variant as a table of functions, for callers whose variant is a run-time
// value (the search). Constant data; any thread.

#include "rules/movegen_compact.h"
#include "rules/variant_traits.h"

// The compact generator of one variant, reached at run time (the search, whose variant is a
// value); perft and FindMoves instantiate the generator themselves.
struct TCompactRules {
    // The moves of `side`, in FindMoves' order, captures cut at `maxPairs` pairs.
    void (*generate[2])(const TBitPosition& p, TCompactMoveList& list, int maxPairs);
    // Whether `side` has a capture.
    bool (*hasCapture[2])(const TBitPosition& p);
    TBitPosition (*positionOf)(const TBoard& board);
    const std::uint8_t* squareOfBit; // 64 entries
};
const TCompactRules& CompactRulesOf(TGameType variant);

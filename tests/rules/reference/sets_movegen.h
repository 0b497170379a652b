#pragma once
// A frozen copy of the host move generator as it stood before the generator was instantiated per
// variant over the spaced bit layout: bit sets in square order turned from the board at every call,
// whole-board steps whose shifts are run-time values, 48-byte records collected on the stack; and
// perft over it, as perft counted then. The benchmarks measure it as the old figure beside the new
// generator; it lists what the older frozen copy (reference_movegen.h) lists.
//
// Self-contained on purpose: it keeps its own neighbour tables, square sets and variant rules, so a
// change to those in rules/ cannot change the copy along with the code it is compared with.
// Re-entrant.

#include "rules/board.h"
#include "rules/move.h"

#include <cstdint>

namespace reference_sets {

void FindMoves(const TBoard& board, int side, TMoveList& list, TGameType variant);
void FindMovesWithPairLimit(const TBoard& board, int side, TMoveList& list, TGameType variant, int maxPairs);
void FindUniqueMoves(const TBoard& board, int side, TMoveList& list, TGameType variant);
void MakeMove(const TMove& m, TBoard& board, TGameType variant);
void RemoveDuplicateMoves(TMoveList& list, const TBoard& board, TGameType variant);
int KingCaptureWeight(const TMove& m, const TBoard& board);

// Move-path count from `board` over the copy: one vector of records per ply, the last ply counted.
std::uint64_t Perft(const TBoard& board, int side, int depth, TGameType variant, bool unique);

} // namespace reference_sets

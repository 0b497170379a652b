#pragma once
// The position of a line of PDN moves kept as bit sets from move to move, with the legal moves of
// it as full records: FindMoves and MakeMove for the move text of an import, without turning a
// board into bit sets at every move. Plain values; re-entrant.

#include "rules/move.h"
#include "rules/movegen_compact.h"

struct TPdnPosition {
    TBitPosition bits;
    int side = 0; // to move
    bool operator==(const TPdnPosition&) const = default;
};

// The position of `board` with `side` to move, on the board of `variant`.
TPdnPosition PdnPositionOf(const TBoard& board, int side, TGameType variant);
// FindMoves of the position: the same records in the same order.
void FindPdnMoves(const TPdnPosition& p, TGameType variant, TMoveList& list);
// The position after `move` of the list FindPdnMoves gave for `p` (as MakeMove leaves the board),
// the other side to move.
TPdnPosition PlayPdnMove(const TPdnPosition& p, const TMove& move, TGameType variant);
// The legal plain move of `p` from square `from` to square `to`: true with the record FindPdnMoves
// lists for it and the position after it; false when there is none (a capture is due, or the
// squares name no legal plain move). Lists the moves as compact moves into `scratch`, without
// writing records.
bool FindPdnPlainMove(const TPdnPosition& p, TGameType variant, int from, int to, TCompactMoveList& scratch,
                      TMove& move, TPdnPosition& after);

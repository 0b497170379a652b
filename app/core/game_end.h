#pragma once
// The end of a game: no legal move, the third repetition of a position, the move limits, the loss
// on time and the engine's answer to a draw offer. The functions on the game session take its
// lock themselves, so a result is set once whichever thread tests first.

#include "rules/game.h"

#include <cstdint>
#include <random>
#include <vector>

class TGameSession;
class TRequestFlags;
class TGameClocks;

// What the end of a game changes: the session's game, the request flags (the panel refresh, the
// message) and the clocks, which stop.
struct TGameEndScope {
    TGameSession& session;
    TRequestFlags& flags;
    TGameClocks& clocks;
};

// The result codes (grNone ...) and SideIsWhite come from rules/game.h.

// The moves from the root to `node` (root side first); empty for the root or a damaged chain.
std::vector<int> PathToNode(const TGame& g, int node);

// `board` with `side` to move stood twice before on the path from the game's start to `node`.
bool IsThreefoldRepetition(const TGame& g, int node, const TBoard& board, int side, TGameType variant);
// Plies back from `node` to the last capture or man move (or the root): at least 30, or 100 in
// English and Italian.
int PliesSinceProgress(const TGame& g, int node, TGameType variant);
bool IsMoveLimitDraw(const TGame& g, int node, TGameType variant);

// On the game session: true when the side to move has no legal move, or, in play mode, a
// draw rule applies, or an engine match has a result. In play mode with no result yet it sets the
// result and posts the message; in play mode it stops the clock of a game that has a result. Any
// thread; a request passes the mode it took when it started.
bool CheckGameOver(const TGameEndScope& scope, bool playMode);

// The clock of the side to move ran out: the other side wins on time, unless the game already has
// a result. Timer only.
void RecordLossOnTime(const TGameEndScope& scope, int side);
// One tick of the clock of `side` (TGameClocks::Step) and, when it ran out, the loss on time. The
// caller holds the game session's lock. True when the clock ran out on this tick.
bool RunClockStep(const TGameEndScope& scope, int side);

// The engine accepts a draw when at most 8 pieces remain, its last score (`engineBound`) is below 5
// and the coin says so; play mode with no result only. Returns true when accepted (the clock then
// stops).
bool OfferDraw(const TGameEndScope& scope, bool playMode, int engineBound, std::mt19937& coin);

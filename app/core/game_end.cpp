/*
 * Decides when a game ends and writes its result into the session's game header. The path from the
 * root to a node is rebuilt from parent links and replayed from the start key. That replay counts
 * repetitions and the plies since the last capture or man move. CheckGameOver, RecordLossOnTime
 * and OfferDraw each take the session's lock and write a result only while none is set. When they
 * do, they post a message and a panel refresh and stop the clock.
 */
#include "app/core/game_end.h"

#include "app/core/game_clock.h"
#include "app/core/game_session.h"
#include "app/core/language.h"
#include "app/core/request_flags.h"
#include "rules/movegen.h"

#include <algorithm>

std::vector<int> PathToNode(const TGame& g, int node) {
    std::vector<int> path;
    // A damaged tree may hold a cycle; a path never has more moves than there are nodes.
    while (node != 0 && static_cast<int>(path.size()) <= MaxNodes) {
        if (node < 1 || node > MaxNodes || g.nodes[node].free) return {};
        path.push_back(node);
        node = g.nodes[node].parent;
    }
    // Leaving the loop with a nonzero node means the bound was hit, so the chain holds a cycle.
    if (node != 0) return {};
    // The path is built from the node up to the root, then reversed so the root's move comes
    // first.
    std::reverse(path.begin(), path.end());
    return path;
}

namespace {
TBoard StartBoard(const TGame& g) {
    TBoard b;
    KeyToPosition(g.startKey, b);
    return b;
}
} // namespace

bool IsThreefoldRepetition(const TGame& g, int node, const TBoard& board, int side, TGameType variant) {
    TBoard b = StartBoard(g);
    int s = g.header.startSide ? 1 : 0;
    // The count starts at 1 for the position now on the board. Each earlier match with the same
    // side to move adds one, so two earlier matches make 3.
    int count = 1;
    for (const int n : PathToNode(g, node)) {
        // The position before each move is compared, the start position included. The position
        // after the last move is `board` itself and is already counted.
        if (s == side && SamePosition(b, board)) ++count;
        MakeMove(g.nodes[n], b, variant);
        s = 1 - s;
    }
    return count >= 3;
}

int PliesSinceProgress(const TGame& g, int node, TGameType variant) {
    const std::vector<int> path = PathToNode(g, node);
    // The position before each move of the path.
    std::vector<TBoard> before;
    before.reserve(path.size());
    TBoard b = StartBoard(g);
    for (const int n : path) {
        before.push_back(b);
        MakeMove(g.nodes[n], b, variant);
    }
    int plies = 0;
    for (int i = static_cast<int>(path.size()) - 1; i >= 0; --i) {
        const TMove& m = g.nodes[path[i]];
        // Walking back from the last move, a capture or a move by a non-king piece ends the count:
        // three king moves after a man move give 3.
        if (m.captures > 0 || !IsKing(before[i][m.from])) break;
        ++plies;
    }
    return plies;
}

bool IsMoveLimitDraw(const TGame& g, int node, TGameType variant) {
    return PliesSinceProgress(g, node, variant) >= VariantTraits(variant).drawPlies;
}

bool CheckGameOver(const TGameEndScope& scope, bool playMode) {
    TGameSession& session = scope.session;
    TRequestFlags& flags = scope.flags;
    TGameLock lock = session.Lock();
    const TGameType variant = session.CurrentVariant();
    const TBoard board = session.CurrentBoard();
    const int side = session.SideToMove();
    const int node = session.CurrentNode();
    TGame& game = session.EditGame(lock);
    TMoveList moves;
    FindMoves(board, side, moves, variant);
    bool over = moves.empty();
    std::uint8_t& result = game.header.result;
    // During an engine match, a result already in the header ends the game.
    if (result != grNone && flags.AutoPlayActive.load()) over = true;
    if (playMode && result == grNone) {
        if (moves.empty()) {
            const bool white = SideIsWhite(side, variant);
            // The side to move, having no move, loses.
            result = white ? grBlackWins : grWhiteWins;
            flags.PostGameMessage(std::string(Phrase(white ? 54 : 55)), 0);
            flags.RequestPanelRefresh();
        }
        // After the no-move test: its draw replaces a result set just above.
        if (IsThreefoldRepetition(game, node, board, side, variant) || IsMoveLimitDraw(game, node, variant)) {
            over = true;
            result = grDraw;
            flags.PostGameMessage(std::string(Phrase(147)), 0);
            flags.RequestPanelRefresh();
        }
    }
    // The clock runs until the game ends, however it ended or whether it came with its result.
    if (playMode && result != grNone) scope.clocks.ClockRunning = 0;
    return over;
}

void RecordLossOnTime(const TGameEndScope& scope, int side) {
    TGameSession& session = scope.session;
    TGameLock lock = session.Lock();
    std::uint8_t& result = session.EditGame(lock).header.result;
    // A result set first, by another rule or another thread, stands.
    if (result != grNone) return;
    result = SideIsWhite(side, session.CurrentVariant()) ? grBlackOnTime : grWhiteOnTime;
    scope.flags.RequestPanelRefresh();
    scope.flags.PostGameMessage(std::string(Phrase(62)), 0);
}

bool RunClockStep(const TGameEndScope& scope, int side) {
    if (!scope.clocks.Step(side)) return false;
    // side & 1 matches the clock that Step charged.
    RecordLossOnTime(scope, side & 1);
    return true;
}

bool OfferDraw(const TGameEndScope& scope, bool playMode, int engineBound, std::mt19937& coin) {
    TGameSession& session = scope.session;
    TGameLock lock = session.Lock();
    std::uint8_t& result = session.EditGame(lock).header.result;
    if (!playMode || result != grNone) return false;
    TPieceCount count;
    CountPieces(session.CurrentBoard(), count);
    // The draw is refused if more than 8 pieces remain, if the score is 5 or more, or if the coin
    // shows 0.
    if (count.all > 8 || engineBound >= 5 || std::uniform_int_distribution<int>(0, 1)(coin) != 1)
        return false;
    result = grDraw;
    scope.clocks.ClockRunning = 0;
    scope.flags.PostGameMessage(std::string(Phrase(147)), 0);
    scope.flags.RequestPanelRefresh();
    return true;
}

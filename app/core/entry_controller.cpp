/*
 * Turns board clicks, navigation buttons and set-up steps into changes of the application's game
 * session, then redraws through the IEntryView passed to each call. Outside set-up, clicks gather
 * in the click ring until exactly one move fits. AddMoveToTree then hangs that move in the tree
 * through the session's PlayMove. Every change of the shown node goes through GoToNode, which
 * clears the ring and redraws. The engine is stopped before a change it could see and restarted
 * after it.
 */
#include "app/core/entry_controller.h"

#include "app/core/application.h"
#include "app/core/game_end.h"

#include <algorithm>

TEntryController::TEntryController(TApplication& app, TEntrySeams& seams) : m_app(app), m_seams(seams) {}

void TEntryController::Click(int square, int button, IEntryView& view) {
    TGameSession& session = m_app.Session();
    TShellState& shell = m_app.Shell();
    const TSessionSnapshot at = session.Snapshot();
    if (square < 1 || square > SquaresOf(at.variant)) return;
    if (shell.SetupMode) {
        // Left adds one, right subtracts one and middle clears the square. The value then wraps
        // within -2..2: left on 2 gives 3, which becomes -2, and right on -2 gives -3, which
        // becomes 2.
        int v = at.board[square] + (button == 0 ? 1 : button == 1 ? -1 : 0);
        if (button == 2) v = 0;
        if (v > 2) v = -2;
        if (v < -2) v = 2;
        TBoard board = at.board;
        board[square] = static_cast<std::int8_t>(v);
        // The edited board becomes a new game with no moves, so the session's board stays the
        // position at its current node.
        session.NewGame(board, at.side);
        view.DrawBoard();
        return;
    }
    // While the engine thinks in play mode, clicks are dropped; in analysis they go on.
    if (m_seams.isEngineBusy() && !shell.AnalysisMode) return;
    const TClickRing::TResult r = m_clickRing.ClickOnBoard(square, at.board, at.side, at.node, at.variant);
    // A move is entered only when the click leaves exactly one candidate; otherwise the clicks
    // wait in the ring.
    if (!r.stored || r.candidates != 1) return;
    // A running analysis must not see the game change under it.
    if (shell.AnalysisMode && m_seams.isEngineBusy()) m_seams.stopEngineAndWait();
    // A nonzero node means the move was played. A node of 0 (illegal, cancelled or tree full)
    // leaves the board and the engine alone.
    if (AddMoveToTree(r.move, false, view)) {
        m_app.MoveSound().PlayMoveSound(shell.SoundOn);
        view.DrawBoard();
        view.RebuildGamePanel();
        // In play mode the engine always answers; an analysis restarts only if no stop was asked
        // for.
        if (!(shell.AnalysisMode && m_seams.stopRequested())) m_seams.startEngine();
    }
    view.ShowBookMoves();
}

int TEntryController::AddMoveToTree(const TMove& move, bool silent, IEntryView& view) {
    // Wraps the view's dialog as the session's question; PlayMove asks it without its lock held.
    const TNewMoveQuestion ask = [&view](const std::vector<std::string>& texts) {
        return view.AskNewMove(texts);
    };
    const TAddMoveResult r = m_app.Session().PlayMove(move, silent, ask);
    if (r.treeFull) view.ShowTreeFull();
    return r.node;
}

void TEntryController::DeleteSubtree(int node) {
    TGameSession& session = m_app.Session();
    TGameLock lock = session.Lock();
    TGame& game = session.EditGame(lock);
    // A shown node inside the subtree goes with it: the board then shows the subtree's parent.
    const std::vector<int> path = PathToNode(game, session.CurrentNode());
    const bool shownInside = std::find(path.begin(), path.end(), node) != path.end();
    // The parent is read before the deletion frees the subtree's nodes.
    const int parent = shownInside ? game.nodes[node].parent : 0;
    ::DeleteSubtree(game, node);
    if (shownInside) session.GoToNode(parent);
}

void TEntryController::GoToNode(int node, bool stopEngine, IEntryView& view) {
    if (stopEngine) m_seams.stopEngineAndWait();
    // Node numbers may come from stored games: only a node in use with a path to the root counts.
    if (!m_app.Session().GoToNode(node)) return;
    AfterPositionChange(view);
}

void TEntryController::AfterPositionChange(IEntryView& view) {
    // Clicks gathered at the old position no longer fit the new one.
    m_clickRing.Clear();
    view.DrawBoard();
    view.RebuildGamePanel();
    view.ShowBookMoves();
}

void TEntryController::GoToEnd(bool stopEngine, IEntryView& view) {
    TGameSession& session = m_app.Session();
    int end = 0;
    {
        // The lock is dropped before GoToNode, which may wait for the engine, and the engine
        // thread needs this lock to make its move.
        TGameLock lock = session.Lock();
        end = MainLineEnd(session.CurrentGame(lock));
    }
    GoToNode(end, stopEngine, view);
}

void TEntryController::GoBack(IEntryView& view) {
    TGameSession& session = m_app.Session();
    int parent = 0;
    {
        TGameLock lock = session.Lock();
        const int node = session.CurrentNode();
        // At the root there is nothing to go back to, and the engine is left running.
        if (node == 0) return;
        parent = session.CurrentGame(lock).nodes[node].parent;
    }
    GoToNode(parent, true, view);
}

void TEntryController::GoForward(IEntryView& view) {
    TGameSession& session = m_app.Session();
    TNodeList children;
    std::vector<std::string> texts;
    {
        // Children and their texts are read under one lock, so row i of the dialog is children[i].
        TGameLock lock = session.Lock();
        const TGame& game = session.CurrentGame(lock);
        children = ListChildNodes(session.CurrentNode(), game);
        texts = ChildMoveTexts(game, session.CurrentNode(), session.CurrentVariant());
    }
    if (children.empty()) return;
    if (children.size() == 1) {
        GoToNode(children[0], true, view);
        return;
    }
    const int row = view.ChooseNextMove(texts);
    // A cancel (-1) or a row out of range leaves the shown position as it is.
    if (row >= 0 && row < static_cast<int>(children.size())) GoToNode(children[row], true, view);
}

void TEntryController::Step(int which, IEntryView& view) {
    const TShellState& shell = m_app.Shell();
    if (shell.SetupMode) return;
    if (m_seams.isEngineBusy() && !shell.AnalysisMode) return;
    switch (which) {
    case 1:
        GoToNode(0, true, view);
        break;
    case 2:
        GoBack(view);
        break;
    case 3:
        GoForward(view);
        break;
    case 4:
        GoToEnd(true, view);
        break;
    // An unknown button returns before the engine restart below.
    default:
        return;
    }
    if (shell.AnalysisMode && !m_seams.stopRequested()) m_seams.startEngine();
}

void TEntryController::BeginSetup() {
    m_seams.stopEngineAndWait();
    TGameSession& session = m_app.Session();
    const TSessionSnapshot at = session.Snapshot();
    // Restarting from the shown position drops the moves before and after it.
    session.NewGame(at.board, at.side);
    m_app.Shell().SetupMode = 1;
    m_clickRing.Clear();
}

void TEntryController::SetupPosition(const TBoard& board, int side) {
    m_app.Session().NewGame(board, side);
}

void TEntryController::LeaveSetup() {
    // Only clears the flag; the game made during set-up stays.
    m_app.Shell().SetupMode = 0;
}

void TEntryController::FinishSetup(int side, int firstMove, IEntryView& view) {
    TGameSession& session = m_app.Session();
    {
        TGameLock lock = session.Lock();
        session.NewGame(session.CurrentBoard(), side);
        // Stores the plies before the first move, so first move 12 gives 22.
        session.EditGame(lock).header.moveNumberOffset = static_cast<std::uint8_t>((firstMove - 1) * 2);
    }
    m_clickRing.Clear();
    view.DrawBoard();
    view.RebuildGamePanel();
    view.ShowBookMoves();
}

/*
 * Connects the electronic board's reader thread to move entry. Serve gives ServeEBoard a target
 * that either sets up a sensed position or passes a sensed board to TakeMove. TakeMove snapshots
 * the session under the game lock and lets DecideEBoardMove choose: ignore the board, go to an
 * existing node, or add a move. It acts on that choice after the lock is released, stopping and
 * restarting the engine as the decision says.
 */
#include "app/core/eboard_controller.h"

#include "app/core/application.h"
#include "app/core/eboard_move.h"

TEBoardController::TEBoardController(TApplication& app, TEntrySeams& seams, TEntryController& entry)
    : m_app(app), m_seams(seams), m_entry(entry) {}

bool TEBoardController::Connected() const {
    return m_app.BoardThread().EBoardConnected();
}

void TEBoardController::Connect(TSerialPort port, const std::string& name) {
    m_app.BoardThread().Start(std::move(port), name);
}

void TEBoardController::Stop() {
    m_app.BoardThread().Stop();
}

void TEBoardController::Serve(IEntryView& view) {
    struct TTarget final : IEBoardTarget {
        TEBoardController& board;
        IEntryView& view;
        TTarget(TEBoardController& b, IEntryView& v) : board(b), view(v) {}
        void SetupPosition(const TBoard& position) override {
            board.m_entry.SetupPosition(position, board.m_app.Session().SideToMove());
            view.DrawBoard();
        }
        void TakeMoveFromEBoard(const TBoard& position) override { board.TakeMove(position, view); }
    } target(*this, view);
    // Set-up mode and the variant are read from the shell and session at each Serve call.
    ServeEBoard(m_app.BoardThread(), m_app.Shell().SetupMode != 0, m_app.Session().CurrentVariant(), target,
                m_app.Flags());
}

void TEBoardController::TakeMove(const TBoard& board, IEntryView& view) {
    TGameSession& session = m_app.Session();
    TEBoardDecision d;
    {
        TGameLock lock = session.Lock();
        TEBoardContext context;
        context.variant = session.CurrentVariant();
        context.current = session.CurrentBoard();
        context.side = session.SideToMove();
        context.analysisMode = m_app.Shell().AnalysisMode != 0;
        context.engineBusy = m_seams.isEngineBusy();
        context.stopRequested = m_seams.stopRequested();
        d = DecideEBoardMove(session.CurrentGame(lock), context, board);
    }
    if (d.step == TEBoardStep::Ignore) return;
    if (d.stopEngineFirst) m_seams.stopEngineAndWait();
    if (d.step == TEBoardStep::GoToNode) {
        m_entry.GoToNode(d.node, false, view);
    } else {
        // A refused move returns before clearing clicks or redrawing, and the engine is not
        // restarted.
        if (!m_entry.AddMoveToTree(d.move, true, view)) return;
        m_entry.ClearClicks();
        view.DrawBoard();
        view.RebuildGamePanel();
        view.ShowBookMoves();
    }
    if (d.startEngineAfter) m_seams.startEngine();
}

#include "app/core/main_timer.h"

#include "app/core/application.h"

void TMainTimer::UpdateClockLabel(ITickView& view) {
    const TGameClocks& clocks = m_app.Clocks();
    const std::string text = ClockLabelFor(clocks.Clocks[0].load(), clocks.Clocks[1].load());
    if (text == m_clockLabelText) return;
    m_clockLabelText = text;
    view.ShowClockLabel(text);
}

void TMainTimer::ReadPluginStatus(int engineKind, TGameType variant, int side) {
    TEngineInfoBox& engineInfo = m_app.EngineInfo();
    const TStatusText text = m_app.Engines().Bridge().StatusText();
    // A new request starts with nothing shown: its first line is read whatever the last one was.
    if (engineInfo.Starts() != m_savedStatusStart) {
        m_savedStatusStart = engineInfo.Starts();
        m_savedStatus = TSavedStatusText{};
    }
    if (!m_savedStatus.Changed(text)) return;
    TEngineInfo info = engineInfo.Snapshot();
    const std::string line = StatusLine(text);
    const bool parsed = engineKind == ekTrevalo ? ParseTrevaloStatus(line, info)
                                                : ParseMarrakStatus(line, variant, side, info);
    if (!parsed) return;
    // Only the parsed fields: the engine thread may have changed the name meanwhile.
    engineInfo.Update([&](TEngineInfo& target) {
        target.Score = info.Score;
        target.Bound = info.Bound;
        target.Depth = info.Depth;
        target.Time = info.Time;
        target.Speed = info.Speed;
        target.BestLine = info.BestLine;
    });
}

void TMainTimer::RunMainTimerTick(ITickView& view) {
    TGameSession& session = m_app.Session();
    TRequestFlags& flags = m_app.Flags();
    TEngineInfoBox& engineInfo = m_app.EngineInfo();
    {
        // The views read the game; the engine thread changes it only under this lock.
        TGameLock lock = session.Lock();
        if (TakeFlag(flags.RedrawPending)) view.DrawBoard(flags.RedrawMode.load());
        if (TakeFlag(flags.PanelRefreshPending)) view.RefreshGamePanel();
        if (TakeFlag(flags.BookRefreshPending)) view.ShowBookMoves();
    }
    if (TakeFlag(flags.EngineDone)) view.StopButtonIdle();
    const bool playMode = m_app.Shell().AnalysisMode.load() == 0;
    int side = 0;
    if (playMode) {
        {
            // The clock of the side to move, with no move made between reading the side and the step.
            TGameLock lock = session.Lock();
            side = session.SideToMove();
            // A result that came with the game (loaded, or set in its header) ends its clock too.
            if (session.CurrentGame(lock).header.result != grNone) m_app.Clocks().ClockRunning = 0;
            RunClockStep(m_app.GameEnd(), side);
        }
        UpdateClockLabel(view);
    } else {
        side = session.SideToMove();
    }
    const int kind = m_app.EngineSettings().Kind;
    const bool plugin = kind == ekTrevalo || kind == ekMarrak || kind == ekMarrakItalian;
    if (plugin && m_app.Engines().IsEngineBusy())
        ReadPluginStatus(kind, session.CurrentVariant(), side);
    else
        view.ServeElectronicBoard();
    if (const auto message = flags.TakeGameMessage()) view.ShowGameMessage(message->text, message->kind);
    if (engineInfo.HasNewInfo() && (!playMode || !view.TournamentMode())) {
        engineInfo.ClearNewInfo();
        view.ShowEngineInfo(engineInfo.Snapshot(), kind);
    }
}

/*
 * Carries out the main window's play commands on the application object's parts: the shell's mode
 * and board turn, the game under the session lock, the clocks, the engine service and the request
 * flags. PrepareCompute runs before StartEngine. When it hands a game over, it swaps the clocks
 * and the names under the game lock, then turns the board and requests a redraw after the lock is
 * released. The draw offer's coin is one generator, seeded once.
 */
#include "app/core/play_controller.h"

#include "app/core/application.h"

#include <chrono>
#include <utility>

TPlayController::TPlayController(TApplication& app)
    : m_app(app), m_mainTimer(app),
      m_drawCoin(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

bool TPlayController::PrepareCompute() {
    if (m_app.Shell().AnalysisMode != 0) {
        m_app.Flags().StopRequested = 0;
        return false;
    }
    TGameSession& session = m_app.Session();
    TGameClocks& clocks = m_app.Clocks();
    bool handOver = false;
    {
        TGameLock lock = session.Lock();
        TGame& game = session.EditGame(lock);
        handOver =
            !m_app.Engines().IsEngineBusy() && game.header.result == grNone && game.header.nodeCount == 0;
        if (handOver) {
            // The engine takes over the side to move: its clock and its name.
            const std::int32_t c0 = clocks.Clocks[0].load();
            clocks.SetClocks(clocks.Clocks[1].load(), c0);
            std::swap(game.white, game.black);
            std::swap(game.header.white, game.header.black);
        }
    }
    if (handOver) {
        m_app.Shell().BoardReversed = 1;
        m_app.Flags().RequestRedraw(1);
    }
    return handOver;
}

void TPlayController::StartEngine() {
    m_app.Engines().StartEngine();
}

void TPlayController::Stop() {
    TEngineService& engines = m_app.Engines();
    if (!engines.IsEngineBusy()) return;
    m_app.Flags().StopRequested = 1;
    engines.StopEngine();
    m_app.Clocks().ClockRunning = 0;
}

void TPlayController::OfferDraw() {
    ::OfferDraw(m_app.GameEnd(), m_app.Shell().AnalysisMode.load() == 0, m_app.EngineInfo().Snapshot().Bound,
                m_drawCoin);
}

void TPlayController::SetClocks(std::int32_t white, std::int32_t black) {
    TGameLock lock = m_app.Session().Lock();
    m_app.Clocks().SetClocks(white, black);
}

void TPlayController::StopClocks() {
    m_app.Clocks().ClockRunning = 0;
}

void TPlayController::Tick(ITickView& view) {
    m_mainTimer.RunMainTimerTick(view);
}

void TPlayController::UpdateClockLabel(ITickView& view) {
    m_mainTimer.UpdateClockLabel(view);
}

#pragma once
// Play and the clocks, apart from the window: "Compute!" (the engine taking over a game not yet
// begun), "STOP!", the draw offer, the time controls and the 25 ms tick. The main window binds its
// items and buttons to these and shows what they report through ITickView. User-interface thread
// only.

#include "app/core/main_timer.h"

#include <cstdint>
#include <random>

class TApplication;

class TPlayController {
  public:
    explicit TPlayController(TApplication& app);

    // "Compute!", before the engine starts. In play mode a game not yet begun (no move, no result)
    // with the engine idle is handed to the engine: the clocks and the players' names change sides
    // and the board turns (a redraw with frame is requested); true then, for the window to show the
    // clocks, the turned board's check mark and the header. In analysis mode the stop request is
    // cleared. The window then calls StartEngine.
    bool PrepareCompute();
    void StartEngine();
    // "STOP!": stops a running request and the clocks; nothing while the engine is idle.
    void Stop();
    // The engine's answer to a draw offer (a coin decides between equal scores).
    void OfferDraw();
    // Both clocks of a time control, in centiseconds, under the game lock.
    void SetClocks(std::int32_t white, std::int32_t black);
    void StopClocks();

    // The timer's tick and the clock label, shown on `view`.
    void Tick(ITickView& view);
    void UpdateClockLabel(ITickView& view);

  private:
    TApplication& m_app;
    TMainTimer m_mainTimer;
    std::mt19937 m_drawCoin;
};

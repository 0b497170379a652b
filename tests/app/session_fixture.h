#pragma once
// Shared set-up of the tests of the shell's state: an application object of the test's own
// (installed while it lives, so the exported functions and the engines' callback reach it), its
// state under the system's names, a small hash table, move lookup by squares, and the session in a
// known state. Qt-free. The test thread stands in for the user-interface thread: it reads the game
// record only while no engine request runs, and holds the session's lock itself where one may.

#include "app/core/application.h"
#include "app/core/builtin_engine.h"
#include "app/core/engine_requests.h"
#include "app/core/engine_seams.h"
#include "app/core/engine_state.h"
#include "app/core/game_clock.h"
#include "app/core/game_end.h"
#include "app/core/game_session.h"
#include "app/core/request_flags.h"
#include "app/core/shell_state.h"
#include "rules/engine_random.h"
#include "rules/engine_stop.h"
#include "rules/hash_table.h"
#include "rules/movegen.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace app_test {

// An application object, installed for its lifetime.
struct TOwnApplication {
    TApplication ownApp;
    TInstalledApplication installed{ownApp};
};

// The state of an application under the system's names, as test bodies use them: the settings and
// flags as references, the operations as members.
class TAppNames {
  public:
    explicit TAppNames(TApplication& a)
        : app(a), Shell(a.Shell()), EngineSettings(a.EngineSettings()), EngineInfo(a.EngineInfo()),
          Clocks(a.Clocks().Clocks), ClockRunning(a.Clocks().ClockRunning),
          RedrawPending(a.Flags().RedrawPending), RedrawMode(a.Flags().RedrawMode),
          PanelRefreshPending(a.Flags().PanelRefreshPending),
          BookRefreshPending(a.Flags().BookRefreshPending), AutoPlayActive(a.Flags().AutoPlayActive),
          EngineDone(a.Flags().EngineDone), StopRequested(a.Flags().StopRequested),
          MoveSoundData(a.MoveSound().MoveSoundData), EngineIdleEvent(a.Engines().EngineIdleEvent()) {}

    TApplication& app;
    TShellState& Shell;
    TEngineSettings& EngineSettings;
    TEngineInfoBox& EngineInfo;
    std::array<std::atomic<std::int32_t>, 2>& Clocks;
    std::atomic<std::uint8_t>& ClockRunning;
    std::atomic<std::uint8_t>& RedrawPending;
    std::atomic<std::uint8_t>& RedrawMode;
    std::atomic<std::uint8_t>& PanelRefreshPending;
    std::atomic<std::uint8_t>& BookRefreshPending;
    std::atomic<std::uint8_t>& AutoPlayActive;
    std::atomic<std::uint8_t>& EngineDone;
    std::atomic<std::uint8_t>& StopRequested;
    std::vector<std::uint8_t>& MoveSoundData;
    ManualResetEvent& EngineIdleEvent;

    // The session.
    TGameSession& GameSession() const { return app.Session(); }
    int CurrentNode() const { return GameSession().CurrentNode(); }
    TBoard CurrentBoard() const { return GameSession().CurrentBoard(); }
    int SideToMove() const { return GameSession().SideToMove(); }
    TGameType CurrentVariant() const { return GameSession().CurrentVariant(); }
    const TGame& CurrentGame() const {
        TGameLock lock = GameSession().Lock();
        return GameSession().CurrentGame(lock);
    }
    TGame& EditGame() const {
        TGameLock lock = GameSession().Lock();
        return GameSession().EditGame(lock);
    }

    // The engine service.
    TEngineService& Engines() const { return app.Engines(); }
    void StartEngine() const { Engines().StartEngine(); }
    void StopEngine() const { Engines().StopEngine(); }
    void StopEngineAndWait() const { Engines().StopEngineAndWait(); }
    bool IsEngineBusy() const { return Engines().IsEngineBusy(); }
    TStopWord& EngineStopFlag() const { return Engines().EngineStopFlag(); }
    bool EngineStopRequested() const { return EngineStopFlag().Requested(); }
    void SetEngineStopFlag(std::int32_t value) const { EngineStopFlag().Set(value); }
    void ClearEngineStopWord() const { Engines().ClearEngineStopWord(); }
    bool EngineRequestStopped() const { return Engines().EngineRequestStopped(); }
    TBuiltinEngine& BuiltinEngine() const { return Engines().BuiltinEngine(); }
    IEngineBridge& EngineBridge() const { return Engines().Bridge(); }
    void SetEngineBridge(IEngineBridge* bridge) const { Engines().SetBridge(bridge); }
    IBookMoves& BookMoves() const { return Engines().BookMoves(); }
    void SetBookMoves(IBookMoves* book) const { Engines().SetBookMoves(book); }
    TEngineRequest CaptureEngineRequest(const TEngineSettings& s) const {
        return Engines().CaptureEngineRequest(s);
    }
    bool ComputeEngineMove(const TEngineRequest& r) const { return Engines().ComputeEngineMove(r); }
    void StartEngineWorker(std::function<void()> body) const { Engines().StartEngineWorker(std::move(body)); }

    // The request flags.
    void RequestRedraw(int mode) const { app.Flags().RequestRedraw(mode); }
    void RequestPanelRefresh() const { app.Flags().RequestPanelRefresh(); }
    void RequestBookRefresh() const { app.Flags().RequestBookRefresh(); }
    void PostGameMessage(const std::string& text, int kind) const { app.Flags().PostGameMessage(text, kind); }
    std::optional<TGameMessage> TakeGameMessage() const { return app.Flags().TakeGameMessage(); }

    // The clocks and the game's end.
    void SetClocks(std::int32_t side0, std::int32_t side1) const { app.Clocks().SetClocks(side0, side1); }
    void StartClock() const { app.Clocks().StartClock(GameSession()); }
    bool RunClockStep(int side) const { return ::RunClockStep(app.GameEnd(), side); }
    bool CheckGameOver() const { return ::CheckGameOver(app.GameEnd(), Shell.AnalysisMode.load() == 0); }
    bool CheckGameOver(bool playMode) const { return ::CheckGameOver(app.GameEnd(), playMode); }
    void RecordLossOnTime(int side) const { ::RecordLossOnTime(app.GameEnd(), side); }
    bool OfferDraw(std::mt19937& coin) const {
        return ::OfferDraw(app.GameEnd(), Shell.AnalysisMode.load() == 0, EngineInfo.Snapshot().Bound, coin);
    }

    // The move sound and the board reader.
    bool LoadMoveSound(const std::string& path) const { return app.MoveSound().LoadMoveSound(path); }
    void PlayMoveSound() const { app.MoveSound().PlayMoveSound(Shell.SoundOn); }
    TBoardThread& BoardThread() const { return app.BoardThread(); }

    // A small hash table for the built-in engine, with fixed keys.
    void UseSmallHashTable() const {
        BuiltinEngine().HashTable().Allocate(1 << 14);
        TEngineRandom rng(12345);
        BuiltinEngine().HashTable().InitKeys(rng);
    }

    // The game session set to `board` with `side` to move and no moves; every flag clear.
    void ResetGame(const TBoard& board, int side, TGameType variant, bool playMode) const {
        StopEngineAndWait();
        TGameSession& session = GameSession();
        if (session.CurrentVariant() != variant) session.SetVariant(variant);
        TGameLock lock = session.Lock();
        session.NewGame(board, side);
        Shell.AnalysisMode = playMode ? 0 : 1;
        AutoPlayActive = 0;
        ClockRunning = 0;
        SetClocks(30000, 30000);
        for (auto* f : {&RedrawPending, &PanelRefreshPending, &BookRefreshPending, &EngineDone})
            *f = 0;
        TakeGameMessage();
        EngineInfo.ClearNewInfo();
        Shell.SoundOn = false;
    }

    // Plays `m` in the game session as move entry would (the user-interface side of the tests).
    void PlayInGame(const TMove& m) const { ASSERT_NE(GameSession().PlayMove(m, true).node, 0); }
};

// A test on an application object of its own.
class AppTest : public testing::Test, protected TOwnApplication, public TAppNames {
  protected:
    AppTest() : TAppNames(ownApp) {}
};

// Waits on a condition with a watchdog, as when a worker must have started.
using test_support::WaitUntil;

inline std::optional<TMove> FindMove(const TBoard& b, int side, int from, int to, TGameType v) {
    TMoveList list;
    FindMoves(b, side, list, v);
    for (const TMove& m : list)
        if (m.from == from && m.To() == to) return m;
    return std::nullopt;
}

inline TBoard Board(std::initializer_list<std::pair<int, int>> pieces) {
    TBoard b = EmptyBoard;
    for (auto [square, value] : pieces)
        b[square] = static_cast<std::int8_t>(value);
    return b;
}

} // namespace app_test

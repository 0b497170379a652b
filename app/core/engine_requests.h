#pragma once
// One engine request at a time on a worker thread: an engine move in play mode, an analysis of the
// position in analysis mode, for whichever engine is chosen. The engine service owns what requests
// run on: the worker thread, the idle event, the stop of the request, the built-in engine, the
// program's library bridge and the bridge and book in use, and one adapter of the engine interface
// per kind of engine (engine_adapters.h), which a request is given by the engine's kind alone. The
// application object (application.h) owns the service and the state it works on.
//
// Threads: StartEngine, StopEngineAndWait, StartEngineWorker, InitEngines and the setters run on the
// user-interface thread, the setters only while no request runs; StopEngine and IsEngineBusy on any
// thread. The request works on a snapshot of the game session, the settings and the mode taken when
// it starts; it makes its move (TGameSession::PlayEngineMove) only if it was not stopped, the move is
// legal in the position it started from, and the game still stands there.

#include "app/core/book_list.h"
#include "app/core/builtin_engine.h"
#include "app/core/engine_adapters.h"
#include "app/core/engine_bridge.h"
#include "app/core/engine_interface.h"
#include "app/core/engine_seams.h"
#include "app/core/engine_state.h"
#include "app/core/game_end.h"
#include "app/core/game_session.h"
#include "platform/manual_reset_event.h"
#include "rules/board.h"
#include "rules/engine_stop.h"
#include "rules/game.h"
#include "rules/move.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class TRequestFlags;
class TGameClocks;
struct TShellState;
class TMoveSound;

// What a request is about, copied at its start: the engine, the mode, the position and its limits,
// the clock of the side to move among them.
struct TEngineRequest {
    TEngineSettings settings;
    bool playMode = true;
    TSessionSnapshot at; // the position, its node and variant
    bool fullNotation = false;
    TSearchLimits limits;
};

// What the service works on, owned beside it.
struct TEngineServiceParts {
    TGameSession& session;
    TRequestFlags& flags;
    TGameClocks& clocks;
    TShellState& shell;
    TEngineSettings& settings; // the chosen engine (EngineSettings)
    TEngineInfoBox& info;      // what the main window shows of it (EngineInfo)
    TMoveSound& sound;
};

class TEngineService {
  public:
    explicit TEngineService(const TEngineServiceParts& parts);
    // A request still running is stopped and waited for, so its thread is never left behind.
    ~TEngineService();
    TEngineService(const TEngineService&) = delete;
    TEngineService& operator=(const TEngineService&) = delete;

    // Signalled while no request runs.
    ManualResetEvent& EngineIdleEvent() { return m_idle; }
    // The one stop word of every engine request: StopEngine sets it, a request clears it at its
    // start, the built-in engine polls it. Any thread.
    TStopWord& EngineStopFlag() { return m_stop.Word(); }
    TRequestStop& RequestStop() { return m_stop; }
    // The built-in engine, on the stop word.
    TBuiltinEngine& BuiltinEngine() { return m_builtin; }
    // The program's engine libraries; in use once SetBridge names it.
    TEngineBridge& ProgramBridge() { return m_programBridge; }
    IEngineBridge& Bridge() { return *m_bridge.load(); }
    // Null: no engines (the default).
    void SetBridge(IEngineBridge* bridge);
    // The book moves of the built-in engine's requests; the opening book's once SetBookMoves names
    // OpeningBookMoves().
    IBookMoves& BookMoves() { return *m_book.load(); }
    // Null: no book (the default).
    void SetBookMoves(IBookMoves* book);
    TOpeningBookMoves& OpeningBookMoves() { return m_openingBookMoves; }
    // Run as each request starts, on the user-interface thread: the stop button turns red.
    void SetRequestStarted(std::function<void()> started) { m_requestStarted = std::move(started); }

    // Start-up: the built-in engine's table from its memory setting, then the set-up of the
    // program's bridge, whose outside engine reports through `infoCallback`.
    void InitEngines(const TEngineOptionSettings& options, EI_Callback infoCallback);
    // The outside engine's search information, for the bridge in use. Any thread.
    void OutsideEngineInfo(std::int32_t evaluation, std::int32_t depth, std::int32_t speed,
                           const char* bestLine);

    void StartEngine();
    void StopEngine();
    void StopEngineAndWait();
    bool IsEngineBusy() const;

    // Clears the stop word at the start of an engine call, unless the running request was asked to
    // stop: then the word stays raised. Engine thread.
    void ClearEngineStopWord() { m_stop.ClearWord(); }
    // The host's stop request of the running request (the stop word aside, which engines also write).
    bool EngineRequestStopped() const { return m_stop.HostAsked(); }

    // The request for the game session as it stands, with the level applied to the settings, and
    // its limits: in play mode the clock of the side to move now, its share after the variant, and
    // the level's depth and margin; in analysis mode none.
    TEngineRequest CaptureEngineRequest(const TEngineSettings& settings) const;
    // The adapter of the engine of `kind` (the built-in engine for any other value).
    IEngine& EngineOfKind(int kind);
    // One engine move for the request's position, made in the game unless the request was stopped
    // or the game moved on meanwhile; true when the move was made. Runs on the engine thread (or the
    // engine-match thread). A stop reaches the engine of this move, whichever kind it is.
    bool ComputeEngineMove(const TEngineRequest& request);

    // Starts `body` as the engine worker, as StartEngine starts a request: the previous one stopped
    // and waited for, the stop button red, and the idle event reset and the stop cleared before the
    // thread runs, so a stop asked at once is not lost. For a worker that runs requests itself (an
    // engine match). When it ends the done flag is raised and the idle event set; StopEngineAndWait
    // stops and joins it. User-interface thread.
    void StartEngineWorker(std::function<void()> body);

  private:
    class TEndGuard;
    TGameEndScope EndScope() const { return {m_session, m_flags, m_clocks}; }
    void PrepareWorker(std::uint8_t kind);
    void Execute(TEngineRequest r);
    void RunWorker(const std::function<void()>& body);
    void AnalyseOnce(const TEngineRequest& r);
    static TSearchJob JobOf(const TEngineRequest& r);
    bool ApplyEngineMove(const TEngineRequest& r, const TMove& move);

    TGameSession& m_session;
    TRequestFlags& m_flags;
    TGameClocks& m_clocks;
    TShellState& m_shell;
    TEngineSettings& m_settings;
    TEngineInfoBox& m_info;
    TMoveSound& m_sound;

    mutable ManualResetEvent m_idle{true};
    TRequestStop m_stop;
    TBuiltinEngine m_builtin{m_stop.Word()};
    TEngineBridge m_programBridge;
    TOpeningBookMoves m_openingBookMoves;
    class TNoEngines final : public IEngineBridge {
      public:
        bool GetEngineMove(int, const TBoard&, int, TMove&, double, TRequestStop&) override { return false; }
        bool ThinkOutsideEngine(const TBoard&, int, std::int32_t, TMove&, TRequestStop&) override {
            return false;
        }
        void StopOutsideEngine() override {}
        TStatusText StatusText() override { return {}; }
    } m_noEngines;
    class TNoBook final : public IBookMoves {
      public:
        std::vector<TMove> PlayableBookMoves(const TBoard&, int, TGameType) override { return {}; }
    } m_noBook;
    std::atomic<IEngineBridge*> m_bridge{&m_noEngines};
    std::atomic<IBookMoves*> m_book{&m_noBook};
    // The adapters, one per kind, and the one the running request's stop must reach.
    TBuiltinEngineAdapter m_builtinAdapter{m_builtin, {m_bridge, m_book, m_stop, m_info}};
    TOutsideEngineAdapter m_outsideAdapter{{m_bridge, m_book, m_stop, m_info}};
    TPluginEngineAdapter m_trevaloAdapter{ekTrevalo, {m_bridge, m_book, m_stop, m_info}};
    TPluginEngineAdapter m_marrakAdapter{ekMarrak, {m_bridge, m_book, m_stop, m_info}};
    TPluginEngineAdapter m_marrakItalianAdapter{ekMarrakItalian, {m_bridge, m_book, m_stop, m_info}};
    const std::array<IEngine*, 5> m_engineOfKind{&m_builtinAdapter, &m_outsideAdapter, &m_trevaloAdapter,
                                                 &m_marrakAdapter, &m_marrakItalianAdapter};
    std::atomic<IEngine*> m_running{&m_builtinAdapter};
    std::function<void()> m_requestStarted; // user-interface thread
    std::thread m_thread;                   // the request's; user-interface thread only
};

// The time budget of a move: the clock of the side to move divided by 20, 30 in English and Italian,
// 40 in International.
int BudgetDivisor(TGameType variant);

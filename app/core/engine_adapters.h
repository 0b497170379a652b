#pragma once
// The adapters of the engine interface (engine_interface.h), one per kind of engine: the built-in
// engine's search (builtin_search.h), a plug-in's getmove and the outside engine's EI_Think, these
// two through the engine bridge in use. Each runs its search on a thread of its own, started by
// Start and joined by Wait, and converts the search's limits into its engine's unit of time there.
//
// Threads: as IEngine says. An adapter belongs to the engine service, which starts one search at a
// time and swaps the bridge and the book only between requests.

#include "app/core/builtin_engine.h"
#include "app/core/engine_interface.h"
#include "app/core/engine_seams.h"
#include "app/core/engine_state.h"

#include <atomic>
#include <exception>
#include <thread>
#include <utility>

// What the adapters reach their engines through, owned by the engine service: the library bridge
// and the book in use, the stop of the request, and what is shown of the engine.
struct TEngineLinks {
    const std::atomic<IEngineBridge*>& bridge;
    const std::atomic<IBookMoves*>& book;
    TRequestStop& stop;
    TEngineInfoBox& info;
};

// A search on a thread of its own: Start runs Search there, Wait joins it and gives its result (or
// lets out the exception it threw).
class TThreadedEngine : public IEngine {
  public:
    explicit TThreadedEngine(TEngineLinks links) : m_links(links) {}
    ~TThreadedEngine() override;
    TThreadedEngine(const TThreadedEngine&) = delete;
    TThreadedEngine& operator=(const TThreadedEngine&) = delete;

    void Start(const TSearchJob& job, const TSearchLimits& limits) final;
    void Stop() final;
    TEngineResult Wait() final;

  protected:
    // The search, on the adapter's thread.
    virtual TEngineResult Search(const TSearchJob& job, const TSearchLimits& limits) = 0;
    // Stops and joins a search still running: each adapter's destructor, while its Search is there.
    void Finish();
    // What reaches the engine at once beyond the request's stop, which every engine polls.
    virtual void Interrupt() {}
    IEngineBridge& Bridge() const { return *m_links.bridge.load(); }

    TEngineLinks m_links;

  private:
    std::thread m_thread;
    TEngineResult m_result;
    std::exception_ptr m_error;
};

// The built-in engine: the budget in centiseconds (clock / divisor), its level's depth and margin;
// at the strongest level in play mode a move of the book in use. It polls the stop word itself.
class TBuiltinEngineAdapter final : public TThreadedEngine {
  public:
    TBuiltinEngineAdapter(TBuiltinEngine& engine, TEngineLinks links)
        : TThreadedEngine(links), m_engine(engine) {}
    ~TBuiltinEngineAdapter() override;

  private:
    TEngineResult Search(const TSearchJob& job, const TSearchLimits& limits) override;
    TBuiltinEngine& m_engine;
};

// A plug-in (Trevalo, Marrak, Marrak Italian) through getmove: the time in seconds (clock / divisor
// / 100, in floating point). A stop wakes the bridge's call, which passes it on to the engine.
class TPluginEngineAdapter final : public TThreadedEngine {
  public:
    TPluginEngineAdapter(int kind, TEngineLinks links) : TThreadedEngine(links), m_kind(kind) {}
    ~TPluginEngineAdapter() override;

  private:
    TEngineResult Search(const TSearchJob& job, const TSearchLimits& limits) override;
    void Interrupt() override;
    int m_kind;
};

// The outside engine Oskeen through EI_Think: the whole clock in milliseconds, not divided. A stop
// wakes the bridge's call and sends EI_Stop.
class TOutsideEngineAdapter final : public TThreadedEngine {
  public:
    explicit TOutsideEngineAdapter(TEngineLinks links) : TThreadedEngine(links) {}
    ~TOutsideEngineAdapter() override;

  private:
    TEngineResult Search(const TSearchJob& job, const TSearchLimits& limits) override;
    void Interrupt() override;
};

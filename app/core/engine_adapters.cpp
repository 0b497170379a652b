/*
 * Runs each kind of engine's search on a thread of its own and converts the search limits into the
 * unit that engine takes. Start joins any earlier search, clears the result and error, and runs
 * the virtual Search on a new thread. Wait joins that thread and either rethrows the captured
 * exception once or returns the result. Stop asks the request's stop and then calls the adapter's
 * Interrupt. Each derived destructor calls Finish, so a running Search, which uses the derived
 * object, ends while that object still exists.
 */
#include "app/core/engine_adapters.h"

#include "app/core/builtin_search.h"

TThreadedEngine::~TThreadedEngine() = default;

void TThreadedEngine::Start(const TSearchJob& job, const TSearchLimits& limits) {
    // Waiting first may rethrow an exception kept from the previous search, before anything is
    // reset.
    Wait(); // one search at a time
    m_result = {};
    m_error = nullptr;
    m_thread = std::thread([this, job, limits] {
        try {
            m_result = Search(job, limits);
        } catch (...) {
            // Kept for Wait to rethrow on the caller's thread, because an exception leaving the
            // thread function would end the program.
            m_error = std::current_exception();
        }
    });
}

void TThreadedEngine::Stop() {
    m_links.stop.Ask();
    Interrupt();
}

TEngineResult TThreadedEngine::Wait() {
    if (m_thread.joinable()) m_thread.join();
    // std::exchange clears the error, so it is thrown only once; a second Wait returns the result
    // as it stands.
    if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
    return m_result;
}

void TThreadedEngine::Finish() {
    if (!m_thread.joinable()) return;
    // Stop comes before the join, so a search that runs until stopped also ends.
    Stop();
    m_thread.join();
}

// ---- the built-in engine ---------------------------------------------------------------------

TBuiltinEngineAdapter::~TBuiltinEngineAdapter() {
    // Finish runs here rather than in the base destructor, because Search is virtual and by then
    // this part of the object would already be gone.
    Finish();
}

TEngineResult TBuiltinEngineAdapter::Search(const TSearchJob& job, const TSearchLimits& limits) {
    const std::int64_t budget =
        limits.untilStopped ? AnalysisBudget : limits.clock.count() / limits.budgetDivisor;
    const TBuiltinSearchOutcome out =
        RunBuiltinSearch(job, limits.maxDepth, limits.scoreMargin, budget, m_links.stop.HostRequest(),
                         *m_links.book.load(), m_engine.SearchSetup(), m_links.info);
    return {out.hasMove, out.move};
}

// ---- the plug-ins ------------------------------------------------------------------------------

TPluginEngineAdapter::~TPluginEngineAdapter() {
    Finish();
}

TEngineResult TPluginEngineAdapter::Search(const TSearchJob& job, const TSearchLimits& limits) {
    // Example: a clock of 3000 with a divisor of 30 gives 3000 / 30 / 100 = 1.0 second; analysis
    // passes AnalysisBudget unchanged.
    const double seconds =
        limits.untilStopped ? static_cast<double>(AnalysisBudget)
                            : static_cast<double>(limits.clock.count()) / double(limits.budgetDivisor) / 100;
    TEngineResult r;
    r.hasMove = Bridge().GetEngineMove(m_kind, job.board, job.side, r.move, seconds, m_links.stop);
    return r;
}

void TPluginEngineAdapter::Interrupt() {
    Bridge().StopRunningCall();
}

// ---- the outside engine ------------------------------------------------------------------------

TOutsideEngineAdapter::~TOutsideEngineAdapter() {
    Finish();
}

TEngineResult TOutsideEngineAdapter::Search(const TSearchJob& job, const TSearchLimits& limits) {
    const std::int32_t milliseconds = limits.untilStopped
                                          ? static_cast<std::int32_t>(AnalysisBudget)
                                          : static_cast<std::int32_t>(limits.clock.count() * 10);
    TEngineResult r;
    r.hasMove = Bridge().ThinkOutsideEngine(job.board, job.side, milliseconds, r.move, m_links.stop);
    return r;
}

void TOutsideEngineAdapter::Interrupt() {
    Bridge().StopRunningCall();
    Bridge().StopOutsideEngine();
}

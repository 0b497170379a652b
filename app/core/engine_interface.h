#pragma once
// One engine interface on the host. Each kind of engine (the built-in engine, the plug-ins, the
// outside engine) is reached through an adapter (engine_adapters.h) that starts a search of a
// position within the search's limits, stops it, and waits for its result; the engine requests
// pick the adapter by the engine's kind and know nothing more of it.
//
// Time has one unit, centiseconds, from the request to the adapter: a request carries the clock of
// the side to move and the share of it a move may take, and each adapter turns that into what its
// engine is given (centiseconds, seconds or milliseconds) once, where it calls the engine.

#include "rules/board.h"
#include "rules/game.h"
#include "rules/move.h"

#include <chrono>
#include <cstdint>

// The one unit of time of a request.
using TCentiseconds = std::chrono::duration<std::int64_t, std::centi>;

// The built-in engine's deepest iteration in an analysis and at the strongest level.
constexpr int AnalysisDepth = 98;
// An analysis lasts until it is stopped: its budget, in the unit each engine is given (centiseconds
// to the built-in engine, seconds to the plug-ins, milliseconds to the outside engine).
constexpr std::int64_t AnalysisBudget = 100000000;

// What an engine is asked about: the position with its side to move and variant, whether a move
// is wanted (play mode) or an analysis, and how the built-in engine writes its moves.
struct TSearchJob {
    TBoard board;
    int side = 0;
    TGameType variant = gtRussian;
    bool playMode = true;
    bool fullNotation = false;
};

// The limits of one search: the clock of the side to move, of which a move takes the share
// clock / budgetDivisor, or none at all (an analysis, until it is stopped); and the depth and score
// margin of the built-in engine's level.
struct TSearchLimits {
    TCentiseconds clock{0};
    int budgetDivisor = 20;
    bool untilStopped = false;
    int maxDepth = AnalysisDepth;
    int scoreMargin = 0;
};

// What a search gives: the engine's move, when it gave one (an analysis gives none that counts).
struct TEngineResult {
    bool hasMove = false;
    TMove move;
};

// Threads: Start and Wait on the thread that runs the request, one search at a time (Wait before
// the next Start); Stop on any thread.
class IEngine {
  public:
    virtual ~IEngine() = default;
    // Starts a search and returns at once.
    virtual void Start(const TSearchJob& job, const TSearchLimits& limits) = 0;
    // Asks the running search to end now (the request's stop, and whatever reaches this engine at
    // once). Returns at once; harmless when no search runs.
    virtual void Stop() = 0;
    // Waits until the search has ended and gives its result. An exception the search let out comes
    // out here.
    virtual TEngineResult Wait() = 0;
};

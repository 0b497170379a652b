#pragma once
// What an engine request needs of the parts that come later: the engine bridge to the plug-in and
// outside engines, and the opening book's playable moves. Until they are wired the defaults answer
// "no engine" and "no book open". Beside them, the stop of the running request, which the request,
// the bridge and the built-in engine share.

#include "app/core/engine_state.h"
#include "app/core/status_parsers.h"
#include "rules/board.h"
#include "rules/engine_stop.h"
#include "rules/move.h"

#include <atomic>
#include <cstdint>
#include <vector>

// The stop of the running request: the host's request (StopEngine), which only the next request
// takes back, and the stop word that the built-in engine polls and that engines may clear or raise
// themselves. Any thread.
class TRequestStop {
  public:
    TStopWord& Word() { return m_word; }
    // A stop: the host's request first, so that ClearWord sees one of the two.
    void Ask() {
        m_host.store(true);
        m_word.Set(1, std::memory_order_seq_cst);
    }
    // A new request: neither is raised.
    void Reset() {
        m_host.store(false);
        m_word.Set(0, std::memory_order_seq_cst);
    }
    // At the start of an engine call: the word is cleared, unless the request was asked to stop;
    // then it stays raised.
    void ClearWord() {
        m_word.Set(0, std::memory_order_seq_cst);
        if (m_host.load()) m_word.Set(1, std::memory_order_seq_cst);
    }
    // The host's request (the word aside, which engines also write).
    bool HostAsked() const { return m_host.load(); }
    const std::atomic<bool>& HostRequest() const { return m_host; }
    bool WordRaised() const { return m_word.Requested(std::memory_order_seq_cst); }
    // Either: the engine call is to end.
    bool Asked() const { return m_host.load() || m_word.Requested(); }

  private:
    std::atomic<bool> m_host{false};
    TStopWord m_word;
};

// Called on the engine thread, one request at a time; StopOutsideEngine, StopRunningCall and
// StatusText also on the user-interface thread while a request runs.
class IEngineBridge {
  public:
    virtual ~IEngineBridge() = default;
    // A plug-in move (kinds 2, 3, 4) within `seconds`. False when the engine gave no move. The bridge
    // clears the stop word with stop.ClearWord(), so a stop asked before it is not lost.
    virtual bool GetEngineMove(int kind, const TBoard& board, int side, TMove& move, double seconds,
                               TRequestStop& stop) = 0;
    // The outside engine (kind 1); `milliseconds` AnalysisBudget analyses and gives no move.
    virtual bool ThinkOutsideEngine(const TBoard& board, int side, std::int32_t milliseconds, TMove& move,
                                    TRequestStop& stop) = 0;
    virtual void StopOutsideEngine() = 0;
    // Every stop: the engine call in progress, of any kind, is to end at once.
    virtual void StopRunningCall() {}
    // A copy of the plug-in's progress buffer.
    virtual TStatusText StatusText() = 0;
    // The outside engine's search information, as its callback brings it: into `info` while one of
    // its requests runs, and dropped otherwise. Any thread.
    virtual void OutsideEngineInfo(std::int32_t evaluation, std::int32_t depth, std::int32_t speed,
                                   const char* bestLine, TEngineInfoBox& info) {
        (void)evaluation, (void)depth, (void)speed, (void)bestLine, (void)info;
    }
};

// Engine thread only.
class IBookMoves {
  public:
    virtual ~IBookMoves() = default;
    // The listed book moves from the first on that carry the playable mark, when the variant's book
    // is open and in use; empty otherwise.
    virtual std::vector<TMove> PlayableBookMoves(const TBoard& board, int side, TGameType variant) = 0;
};

#include "app/core/engine_requests.h"

#include "app/core/game_clock.h"
#include "app/core/language.h"
#include "app/core/move_sound.h"
#include "app/core/request_flags.h"
#include "app/core/shell_state.h"
#include "rules/movegen.h"
#include "rules/notation.h"

// Sets the idle event and the done flag when the request ends, whatever way it ends.
class TEngineService::TEndGuard {
  public:
    explicit TEndGuard(TEngineService& s) : m_s(s) {}
    ~TEndGuard() {
        m_s.m_flags.EngineDone = 1;
        m_s.m_idle.Set();
    }

  private:
    TEngineService& m_s;
};

TEngineService::TEngineService(const TEngineServiceParts& parts)
    : m_session(parts.session), m_flags(parts.flags), m_clocks(parts.clocks), m_shell(parts.shell),
      m_settings(parts.settings), m_info(parts.info), m_sound(parts.sound), m_programBridge(parts.flags) {}

TEngineService::~TEngineService() {
    if (!m_thread.joinable()) return;
    StopEngine();
    m_thread.join();
}

void TEngineService::SetBridge(IEngineBridge* bridge) {
    m_bridge = bridge ? bridge : &m_noEngines;
}

void TEngineService::SetBookMoves(IBookMoves* book) {
    m_book = book ? book : &m_noBook;
}

void TEngineService::InitEngines(const TEngineOptionSettings& options, EI_Callback infoCallback) {
    m_builtin.SetHashSize(options.vantorMemory);
    m_programBridge.InitEngines(options, infoCallback);
}

void TEngineService::OutsideEngineInfo(std::int32_t evaluation, std::int32_t depth, std::int32_t speed,
                                       const char* bestLine) {
    Bridge().OutsideEngineInfo(evaluation, depth, speed, bestLine, m_info);
}

// The engine's answer, made in the game when it is still the answer to this game's position.
bool TEngineService::ApplyEngineMove(const TEngineRequest& r, const TMove& move) {
    const TAddMoveResult added = m_session.PlayEngineMove(r.at, move);
    if (added.treeFull) m_flags.PostGameMessage(std::string(Phrase(53)), 0);
    if (added.node == 0) return false;
    // The sound plays outside the lock: it blocks while it plays.
    m_sound.PlayMoveSound(m_shell.SoundOn);
    m_flags.RequestRedraw(0);
    m_flags.RequestPanelRefresh();
    return true;
}

TSearchJob TEngineService::JobOf(const TEngineRequest& r) {
    return {r.at.board, r.at.side, r.at.variant, r.playMode, r.fullNotation};
}

IEngine& TEngineService::EngineOfKind(int kind) {
    return *m_engineOfKind[kind >= 0 && kind < static_cast<int>(m_engineOfKind.size()) ? kind : ekVantor];
}

void TEngineService::AnalyseOnce(const TEngineRequest& r) {
    // The information shown is the engine's of this request from its start: an earlier engine's
    // texts (the built-in search's table fill while a plug-in thinks) would pass for this one's.
    m_info.Begin(r.settings.ShortName);
    IEngine& engine = EngineOfKind(r.settings.Kind);
    engine.Start(JobOf(r), r.limits);
    engine.Wait(); // an analysis makes no move
}

void TEngineService::RunWorker(const std::function<void()>& body) {
    TEndGuard guard(*this);
    try {
        body();
    } catch (...) {
        // Nothing leaves the thread; the worker ends as a stopped one would.
    }
}

void TEngineService::Execute(TEngineRequest r) {
    TEndGuard guard(*this);
    try {
        // In analysis mode the game's end changes nothing, so only play mode tests it.
        if (r.playMode && CheckGameOver(EndScope(), true)) return;
        ClearEngineStopWord();
        if (r.playMode)
            ComputeEngineMove(r);
        else
            AnalyseOnce(r);
        if (r.playMode) CheckGameOver(EndScope(), true);
    } catch (...) {
        // An engine failure is not reported: the request ends without a move, and no exception
        // leaves the thread.
    }
}

int BudgetDivisor(TGameType variant) {
    return VariantTraits(variant).budgetDivisor;
}

TEngineRequest TEngineService::CaptureEngineRequest(const TEngineSettings& settings) const {
    TEngineRequest r;
    r.settings = settings;
    ApplyLevel(r.settings);
    r.playMode = m_shell.AnalysisMode.load() == 0;
    r.fullNotation = m_shell.FullNotation;
    r.at = m_session.Snapshot();
    TSearchLimits& limits = r.limits;
    if (r.playMode) {
        limits.clock = TCentiseconds(m_clocks.Clocks[r.at.side & 1].load());
        limits.budgetDivisor = BudgetDivisor(r.at.variant);
        limits.maxDepth = r.settings.MaxDepth;
        limits.scoreMargin = r.settings.ScoreMargin;
    } else {
        limits.untilStopped = true;
        limits.maxDepth = AnalysisDepth;
        limits.scoreMargin = 0;
    }
    return r;
}

bool TEngineService::ComputeEngineMove(const TEngineRequest& r) {
    // An engine match changes engines between moves: a stop must reach the one thinking now.
    IEngine& engine = EngineOfKind(r.settings.Kind);
    m_running = &engine;
    ClearEngineStopWord();
    m_info.Begin(r.settings.ShortName);
    engine.Start(JobOf(r), r.limits);
    const TEngineResult result = engine.Wait();
    // A stopped request makes no move, whatever the engine left in the word.
    if (m_stop.HostAsked() || m_stop.WordRaised()) return false;
    const bool made = result.hasMove && ApplyEngineMove(r, result.move);
    m_flags.RequestBookRefresh();
    return made;
}

void TEngineService::StopEngine() {
    m_stop.Ask();
    // Only a running request has an engine to reach; an idle stop touches no library.
    if (!IsEngineBusy()) return;
    m_running.load()->Stop();
}

void TEngineService::StopEngineAndWait() {
    StopEngine();
    m_idle.Wait();
    if (m_thread.joinable()) m_thread.join();
}

bool TEngineService::IsEngineBusy() const {
    return !m_idle.IsSet();
}

// Everything before a worker thread starts. Reset here, before the thread runs: a stop that comes
// at once is then neither lost nor answered by a wait that finds the previous idle signal.
void TEngineService::PrepareWorker(std::uint8_t kind) {
    StopEngineAndWait();
    m_flags.EngineDone = 0;
    if (m_requestStarted) m_requestStarted();
    m_idle.Reset();
    m_running = &EngineOfKind(kind);
    m_stop.Reset();
}

void TEngineService::StartEngine() {
    m_clocks.StartClock(m_session);
    StopEngineAndWait();
    TEngineRequest r = CaptureEngineRequest(m_settings);
    ApplyLevel(m_settings);
    PrepareWorker(r.settings.Kind);
    m_thread = std::thread(&TEngineService::Execute, this, std::move(r));
}

void TEngineService::StartEngineWorker(std::function<void()> body) {
    PrepareWorker(ekVantor);
    m_thread = std::thread([this, body = std::move(body)] { RunWorker(body); });
}

#include "app/core/engine_requests.h"

#include "app/core/builtin_search.h"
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

void TEngineService::InitEngines(const TEngineMemory& memory, EI_Callback infoCallback) {
    m_builtin.SetHashSize(memory.vantorMB);
    m_programBridge.InitEngines(memory, infoCallback);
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

void TEngineService::AnalyseOnce(const TEngineRequest& r) {
    // The information shown is the engine's of this request from its start: an earlier engine's
    // texts (the built-in search's table fill while a plug-in thinks) would pass for this one's.
    m_info.Begin(r.settings.ShortName);
    TMove move;
    switch (r.settings.Kind) {
    case ekTrevalo:
    case ekMarrak:
    case ekMarrakItalian:
        Bridge().GetEngineMove(r.settings.Kind, r.at.board, r.at.side, move,
                               static_cast<double>(AnalysisBudget), m_stop);
        break;
    case ekOskeen:
        Bridge().ThinkOutsideEngine(r.at.board, r.at.side, static_cast<std::int32_t>(AnalysisBudget), move,
                                    m_stop);
        break;
    default:
        RunBuiltinSearch({r.at.board, r.at.side, r.at.variant, false, r.fullNotation}, AnalysisDepth, 0,
                         AnalysisBudget, m_stop.HostRequest(), BookMoves(), m_builtin.SearchSetup(), m_info);
        break;
    }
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
    if (variant == gtEnglish || variant == gtItalian) return 30;
    if (variant == gtInternational) return 40;
    return 20;
}

TEngineRequest TEngineService::CaptureEngineRequest(const TEngineSettings& settings) const {
    TEngineRequest r;
    r.settings = settings;
    ApplyLevel(r.settings);
    r.playMode = m_shell.AnalysisMode.load() == 0;
    r.fullNotation = m_shell.FullNotation;
    r.at = m_session.Snapshot();
    return r;
}

bool TEngineService::ComputeEngineMove(const TEngineRequest& r) {
    // An engine match changes engines between moves: a stop must reach the one thinking now.
    m_runningKind = r.settings.Kind;
    ClearEngineStopWord();
    m_info.Begin(r.settings.ShortName);
    const int n = BudgetDivisor(r.at.variant);
    const std::int32_t clock = m_clocks.Clocks[r.at.side & 1].load();
    TMove move;
    bool got = false;
    switch (r.settings.Kind) {
    case ekTrevalo:
    case ekMarrak:
    case ekMarrakItalian:
        got = Bridge().GetEngineMove(r.settings.Kind, r.at.board, r.at.side, move, clock / double(n) / 100,
                                     m_stop);
        break;
    case ekOskeen:
        got = Bridge().ThinkOutsideEngine(r.at.board, r.at.side, clock * 10, move, m_stop);
        break;
    default: {
        const TBuiltinSearchOutcome out =
            RunBuiltinSearch({r.at.board, r.at.side, r.at.variant, true, r.fullNotation}, r.settings.MaxDepth,
                             r.settings.ScoreMargin, clock / n, m_stop.HostRequest(), BookMoves(),
                             m_builtin.SearchSetup(), m_info);
        got = out.hasMove;
        move = out.move;
        break;
    }
    }
    // A stopped request makes no move, whatever the engine left in the word.
    if (m_stop.HostAsked() || m_stop.WordRaised()) return false;
    const bool made = got && ApplyEngineMove(r, move);
    m_flags.RequestBookRefresh();
    return made;
}

void TEngineService::StopEngine() {
    m_stop.Ask();
    // Only a running request has an engine call to reach; an idle stop touches no library.
    if (!IsEngineBusy()) return;
    Bridge().StopRunningCall();
    if (m_runningKind.load() == ekOskeen) Bridge().StopOutsideEngine();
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
    m_runningKind = kind;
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

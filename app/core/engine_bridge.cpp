/*
 * Loads the plug-in and outside-engine libraries, binds their exports, and runs every engine call
 * on another thread through a guarded library call that a stop can wake or that can be given up.
 * Bind resets and fills the function table and the availability flags. InitEngines sends the
 * set-up commands and a warm-up move to each plug-in, then initialises the outside engine.
 * GetEngineMove and ThinkOutsideEngine serve requests. Each call writes into a record it shares
 * with its thread, so a call that is given up never writes into freed memory. m_mutex guards the
 * registered call, the status record and the outside engine's name.
 */
#include "app/core/engine_bridge.h"

#include "app/core/engine_interface.h"
#include "app/core/language.h"
#include "platform/library_loader.h"
#include "platform/steady_clock.h"
#include "rules/clock.h"
#include "rules/engine_stop.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {
// Indexed by engine kind, in the same order as the plug-in file table in Bind; Available accepts
// indexes 0 to 4.
const char* const kEngineNames[5] = {"Vantor", "Oskeen", "Trevalo", "Marrak", "Marrak Italian"};

// The engines' own rules: a reply is checked against the legal moves under them.
TGameType RulesOf(int kind) {
    // Oskeen plays Russian rules, Marrak Italian plays Italian rules, and every other kind plays
    // English rules.
    return kind == ekOskeen ? gtRussian : kind == ekMarrakItalian ? gtItalian : gtEnglish;
}

std::int64_t SteadyNanoseconds() {
    return SteadyNow().count();
}
} // namespace

TEngineFiles EngineFilesIn(const std::string& appDir) {
    // appDir is joined to the file names by plain concatenation, so it must end in a separator.
    // The Oskeen path, one directory up, is normalised.
    return {appDir + "libtrevaloD.so", appDir + "libMarrak.so", appDir + "libmarrak_italian.so",
            std::filesystem::path(appDir + "../Engines/libOskeen_2.so").lexically_normal().string()};
}

void ApplyOskeenInfo(TEngineInfo& info, std::int32_t evaluation, std::int32_t depth, std::int32_t speed,
                     const std::string& bestLine, std::int64_t elapsedCentiseconds) {
    info.Depth = std::to_string(depth);
    info.Speed = std::to_string(speed) + "kN/s";
    // Clamped so that the cast to 16 bits keeps the sign. For example, 40000 shows as 32700.
    const std::int32_t v = std::clamp<std::int32_t>(evaluation, -32700, 32700);
    info.Score = info.Bound = static_cast<std::int16_t>(v);
    info.Time = std::to_string(elapsedCentiseconds);
    info.BestLine = bestLine;
    // These fields are cleared because Oskeen does not report them; values from another engine
    // would otherwise stay shown.
    info.EdbProbes.clear();
    info.HashFill.clear();
    info.HashHits.clear();
}

// ---- records: what one call writes into, shared with its thread -----------------------------

// Shared with the stop helper, so that a late EI_Stop never outlives what it reads.
struct TEngineBridge::TOskeenState {
    std::atomic<bool> thinking{false}; // an Oskeen request runs: its callbacks count
    // Set while an EI_Stop helper runs, so at most one helper runs at a time.
    std::atomic<bool> stopInFlight{false};
    std::atomic<std::int64_t> lastStop{0}; // steady nanoseconds
    // Centisecond stamp of the request's start; its search information counts from it.
    std::atomic<std::int64_t> thinkStart{0};
};

struct TEngineBridge::TLibraries {
    // Indexed by engine kind; only the plug-in kinds are filled, and the other slots stay null.
    getmove_fn getmove[5] = {};
    enginecommand_fn enginecommand[5] = {};
    EI_Initialization_fn eiInitialization = nullptr;
    EI_GetName_fn eiGetName = nullptr;
    EI_SetupBoard_fn eiSetupBoard = nullptr;
    EI_SetTime_fn eiSetTime = nullptr;
    EI_Think_fn eiThink = nullptr;
    EI_Analyse_fn eiAnalyse = nullptr;
    EI_Stop_fn eiStop = nullptr;
};

struct TEngineBridge::TPluginRecord {
    TLibraryCall call;
    host_board EngineHostBoard{};
    host_move move{}; // zeroed: only marrak_italian writes it
    TStatusText EngineStatusText{};
    // Aligned so that the stop action can store 1 through std::atomic_ref while getmove holds a
    // pointer to this flag.
    alignas(std::atomic_ref<std::int32_t>::required_alignment) std::int32_t playNow = 0;
    TCommandText command{};
    TStatusText reply{};
};

struct TEngineBridge::TOskeenRecord {
    TLibraryCall call;
    // Zero-filled, so a copied position text shorter than the array stays terminated.
    std::array<char, 34> position{};
    std::string reply; // the move text, copied before the library may reuse its buffer
    std::string name;
};

// ---- binding ----------------------------------------------------------------------------------

TEngineBridge::TEngineBridge(TRequestFlags& flags)
    : m_flags(flags), m_libs(std::make_unique<TLibraries>()), m_oskeen(std::make_shared<TOskeenState>()) {
    // The built-in engine needs no library; Bind never clears this flag.
    m_available[ekVantor] = true;
}

TEngineBridge::~TEngineBridge() = default;

void TEngineBridge::Bind(const TEngineFiles& files, TDiagnostics diagnostics) {
    // Without a diagnostics callback, lines go to standard error.
    m_diagnostics = diagnostics ? std::move(diagnostics) : [](const std::string& line) {
        std::fprintf(stderr, "tavrix: %s\n", line.c_str());
    };
    *m_libs = TLibraries{};
    for (int k = ekOskeen; k <= ekMarrakItalian; ++k)
        m_available[k] = false;
    // Succeeds only when the library loads and every slot binds; any failure is reported with its
    // error text, and that kind stays unavailable.
    const auto load = [&](int kind, const std::string& file, std::span<TExportSlot> slots) {
        std::string error;
        const TDynamicLibrary lib = TDynamicLibrary::Load(file, &error);
        if (lib.Loaded() && BindExports(lib, slots, &error)) return true;
        m_diagnostics(std::string(kEngineNames[kind]) + " unavailable: " + error);
        return false;
    };
    const std::string* pluginFiles[5] = {nullptr, nullptr, &files.trevalo, &files.marrak,
                                         &files.marrakItalian};
    for (int kind = ekTrevalo; kind <= ekMarrakItalian; ++kind) {
        std::array<TExportSlot, 2> slots{{{"getmove"}, {"enginecommand"}}};
        // A kind that fails keeps null function pointers and a false availability flag.
        if (!load(kind, *pluginFiles[kind], slots)) continue;
        m_libs->getmove[kind] = reinterpret_cast<getmove_fn>(slots[0].address);
        m_libs->enginecommand[kind] = reinterpret_cast<enginecommand_fn>(slots[1].address);
        m_available[kind] = true;
    }
    std::array<TExportSlot, 7> ei{{{"EI_Initialization"},
                                   {"EI_GetName"},
                                   {"EI_SetupBoard"},
                                   {"EI_SetTime"},
                                   {"EI_Think"},
                                   {"EI_Analyse"},
                                   {"EI_Stop"}}};
    if (load(ekOskeen, files.oskeen, ei)) {
        TLibraries& l = *m_libs;
        l.eiInitialization = reinterpret_cast<EI_Initialization_fn>(ei[0].address);
        l.eiGetName = reinterpret_cast<EI_GetName_fn>(ei[1].address);
        l.eiSetupBoard = reinterpret_cast<EI_SetupBoard_fn>(ei[2].address);
        l.eiSetTime = reinterpret_cast<EI_SetTime_fn>(ei[3].address);
        l.eiThink = reinterpret_cast<EI_Think_fn>(ei[4].address);
        l.eiAnalyse = reinterpret_cast<EI_Analyse_fn>(ei[5].address);
        l.eiStop = reinterpret_cast<EI_Stop_fn>(ei[6].address);
        m_available[ekOskeen] = true;
    }
    // Taken under the lock, because OskeenEngineName may be read on other threads.
    std::lock_guard lock(m_mutex);
    m_oskeenName = DefaultOskeenName;
}

bool TEngineBridge::Available(int kind) const {
    // Out-of-range kinds give false instead of indexing past the array.
    return kind >= 0 && kind <= 4 && m_available[kind].load();
}

std::string TEngineBridge::OskeenEngineName() const {
    std::lock_guard lock(m_mutex);
    return m_oskeenName;
}

// ---- calls --------------------------------------------------------------------------------------

// The call a stop must wake, while it is registered.
class TEngineBridge::TRegistration {
  public:
    // There is a single slot: registering replaces whatever call was registered, and the
    // destructor clears the slot.
    TRegistration(TEngineBridge& bridge, std::shared_ptr<TLibraryCall> call) : m_bridge(bridge) {
        std::lock_guard lock(m_bridge.m_mutex);
        m_bridge.m_running = std::move(call);
    }
    ~TRegistration() {
        std::lock_guard lock(m_bridge.m_mutex);
        m_bridge.m_running.reset();
    }

  private:
    TEngineBridge& m_bridge;
};

TCallOutcome TEngineBridge::Run(const std::shared_ptr<TLibraryCall>& call, std::function<void()> body,
                                TCallGuard guard) {
    // The call stays registered, and so can be woken by StopRunningCall, for exactly as long as
    // Run takes.
    const TRegistration registered(*this, call);
    return RunLibraryCall(call, std::move(body), guard);
}

TCallGuard TEngineBridge::RequestGuard(const TRequestStop& stop, std::function<void()> onStop) const {
    TCallGuard g;
    // Captures the stop by reference, so the guard must not outlive the request's stop.
    g.stopAsked = [&stop] { return stop.Asked(); };
    g.onStop = std::move(onStop);
    g.grace = m_grace.load();
    return g;
}

TCallGuard TEngineBridge::SetUpGuard() const {
    // Set-up calls carry no stop test and no stop action, only the grace and a deadline flag.
    TCallGuard g;
    g.grace = m_grace.load();
    g.deadlineFromStart = true;
    return g;
}

void TEngineBridge::Abandon(int kind, const char* what) {
    // The engine stays off until Bind binds it again; the same user message as a refusal is
    // posted.
    m_available[kind] = false;
    m_diagnostics(std::string(kEngineNames[kind]) + " did not return from " + what +
                  "; unavailable until the next start");
    m_flags.PostGameMessage(std::string(Phrase(61)), 1);
}

void TEngineBridge::RefuseUnavailable() {
    m_flags.PostGameMessage(std::string(Phrase(61)), 1);
}

void TEngineBridge::StopRunningCall() {
    std::shared_ptr<TLibraryCall> call;
    {
        std::lock_guard lock(m_mutex);
        // The pointer is copied under the lock and woken outside it. The copy keeps the call alive
        // through Wake even if its registration ends in between.
        call = m_running;
    }
    if (call) call->Wake();
}

void TEngineBridge::StopOutsideEngine() {
    // EI_Stop itself goes out from the waiting thread's stop action; this only makes it act now.
    StopRunningCall();
}

void TEngineBridge::SendEiStop() {
    // One EI_Stop at a time, and not more often than every 100 ms: repeated while the engine
    // thinks, so a stop sent before EI_Think started is not lost.
    TOskeenState& s = *m_oskeen;
    const std::int64_t now = SteadyNanoseconds();
    // Example: after a stop at time t, a request at t + 50 ms returns here, while one at t + 150
    // ms goes on unless a helper is still in flight.
    if (now - s.lastStop.load() < 100'000'000) return;
    if (s.stopInFlight.exchange(true)) return;
    s.lastStop = now;
    // The helper holds the shared state and the EI_Stop address by value, so it may outlive this
    // request; TClear clears the in-flight flag on every way out.
    StartLibraryCall([state = m_oskeen, stop = m_libs->eiStop] {
        struct TClear {
            std::atomic<bool>& flag;
            ~TClear() { flag = false; }
        } clear{state->stopInFlight};
        // A late helper must not stop the next request.
        if (state->thinking.load()) stop();
    });
}

bool TEngineBridge::GetEngineMove(int kind, const TBoard& board, int side, TMove& move, double seconds,
                                  TRequestStop& stop) {
    // Cleared first, so every false return leaves an empty move.
    move = TMove{};
    if (kind < ekTrevalo || kind > ekMarrakItalian) return false;
    if (!Available(kind)) {
        RefuseUnavailable();
        return false;
    }
    stop.ClearWord();
    auto rec = std::make_shared<TPluginRecord>();
    TBoard sent = board;
    // The Italian plug-in's board is turned, so that the side to move has colour 1.
    if (kind == ekMarrakItalian) FlipBoard(sent, 32);
    BoardToHostBoard(sent, rec->EngineHostBoard);
    const int colour = PluginColour(kind, side);
    {
        std::lock_guard lock(m_mutex);
        // Kept so that StatusText can copy this request's status text while getmove runs and after
        // it ends.
        m_statusRecord = rec;
    }
    const getmove_fn getmove = m_libs->getmove[kind];
    // Aliasing constructor: the call pointer shares ownership of the whole record, so the record
    // lives as long as anyone holds the call.
    const std::shared_ptr<TLibraryCall> call(rec, &rec->call);
    const TCallOutcome outcome = Run(
        call,
        [rec, getmove, colour, seconds] {
            getmove(&rec->EngineHostBoard, colour, seconds, rec->EngineStatusText.data(), &rec->playNow, 0, 0,
                    &rec->move);
        },
        RequestGuard(stop, [rec] { std::atomic_ref<std::int32_t>(rec->playNow).store(1); }));
    if (outcome == TCallOutcome::Abandoned) Abandon(kind, "getmove");
    // A call that timed out, was abandoned or was stopped gives no move, even when getmove had
    // written one.
    if (outcome != TCallOutcome::Returned || stop.Asked()) return false;
    const TGameType rules = RulesOf(kind);
    // The Italian plug-in reports its move in host_move, which is decoded and matched against the
    // legal moves of the board before it was turned.
    if (kind == ekMarrakItalian) {
        TMove described;
        return HostMoveToMove(rec->move, described, true) &&
               MatchLegalMove(board, side, rules, described, move);
    }
    TBoard after;
    // The other plug-ins change the board they were given; the move is found as the legal move
    // that produces that board.
    HostBoardToBoard(rec->EngineHostBoard, after);
    return MatchMoveByResult(board, after, side, rules, move);
}

bool TEngineBridge::ThinkOutsideEngine(const TBoard& board, int side, std::int32_t milliseconds, TMove& move,
                                       TRequestStop& stop) {
    move = TMove{};
    if (!Available(ekOskeen)) {
        RefuseUnavailable();
        return false;
    }
    // Set before thinking becomes true, so the search information's elapsed time counts from this
    // request.
    m_oskeen->thinkStart = NowCentiseconds();
    auto rec = std::make_shared<TOskeenRecord>();
    const std::string text = BoardToEngineText(board, side);
    std::copy(text.begin(), text.end(), rec->position.begin());
    // Analysis is recognised by the AnalysisBudget value alone.
    const bool analysis = milliseconds == static_cast<std::int32_t>(AnalysisBudget);
    const TLibraries& l = *m_libs;
    const std::shared_ptr<TLibraryCall> call(rec, &rec->call);
    // Registered here because RunLibraryCall is called directly. The registration lasts to the end
    // of the function, so it covers WaitForStop too.
    const TRegistration registered(*this, call);
    m_oskeen->lastStop = 0; // the first stop of this request goes out at once
    // While this is true, information callbacks are shown and stop helpers send EI_Stop.
    m_oskeen->thinking = true;
    const TCallOutcome outcome = RunLibraryCall(
        call,
        [rec, milliseconds, analysis, setTime = l.eiSetTime, setup = l.eiSetupBoard, think = l.eiThink,
         analyse = l.eiAnalyse] {
            // The same millisecond value is passed for both time arguments.
            setTime(milliseconds, milliseconds);
            setup(rec->position.data());
            if (analysis) {
                analyse();
                return;
            }
            // A move text is at most some 70 characters; read no further than 127.
            rec->reply = EngineCString(think(), 127);
        },
        RequestGuard(stop, [this] { SendEiStop(); }));
    // An analysis lasts until it is stopped, even when the engine returned before.
    if (outcome == TCallOutcome::Returned && analysis) WaitForStop(call, [&stop] { return stop.Asked(); });
    // Cleared before the outcome is examined, so late callbacks and late stop helpers do nothing.
    m_oskeen->thinking = false;
    if (outcome == TCallOutcome::Abandoned) Abandon(ekOskeen, analysis ? "EI_Analyse" : "EI_Think");
    // Analysis never yields a move; a reply text is matched only after a think that returned and
    // was not stopped.
    if (outcome != TCallOutcome::Returned || analysis || stop.Asked()) return false;
    return MatchEngineMoveText(board, side, RulesOf(ekOskeen), rec->reply, move);
}

TStatusText TEngineBridge::StatusText() {
    std::shared_ptr<TPluginRecord> rec;
    {
        std::lock_guard lock(m_mutex);
        rec = m_statusRecord;
    }
    // The engine writes the buffer while this copies it.
    return rec ? CopyStatusText(rec->EngineStatusText.data()) : TStatusText{};
}

void TEngineBridge::OutsideEngineInfo(std::int32_t evaluation, std::int32_t depth, std::int32_t speed,
                                      const char* bestLine, TEngineInfoBox& info) {
    // Information arriving when no request runs is dropped.
    if (!m_oskeen->thinking.load()) return;
    const std::string line = EngineCString(bestLine, 255);
    // Example: thinkStart 1000 and now 1250 give 250 centiseconds shown.
    const std::int64_t elapsed = ElapsedCentiseconds(m_oskeen->thinkStart.load());
    info.Update([&](TEngineInfo& shown) { ApplyOskeenInfo(shown, evaluation, depth, speed, line, elapsed); });
}

// ---- start-up ---------------------------------------------------------------------------------

void TEngineBridge::InitEngines(const TEngineOptionSettings& options, EI_Callback infoCallback) {
    for (int kind = ekTrevalo; kind <= ekMarrakItalian; ++kind) {
        const enginecommand_fn command = m_libs->enginecommand[kind];
        const getmove_fn getmove = m_libs->getmove[kind];
        // The availability check stops a kind's commands after its first abandoned call.
        for (const std::string& text : SetUpCommands(kind, options)) {
            if (!Available(kind)) break;
            auto rec = std::make_shared<TPluginRecord>();
            ShortToCString(text, rec->command);
            const std::shared_ptr<TLibraryCall> call(rec, &rec->call);
            // Only abandonment matters here; set-up replies are not read.
            if (Run(
                    call, [rec, command] { command(rec->command.data(), rec->reply.data()); },
                    SetUpGuard()) == TCallOutcome::Abandoned)
                Abandon(kind, "enginecommand");
        }
        if (!Available(kind)) continue;
        // The warm-up: the engine builds its tables now rather than in the user's first game. Its
        // move is dropped.
        auto rec = std::make_shared<TPluginRecord>();
        // The warm-up uses the start position with 0.1 seconds, turned for the Italian plug-in
        // just as a real request is.
        TBoard start = StartPosition64;
        if (kind == ekMarrakItalian) FlipBoard(start, 32);
        BoardToHostBoard(start, rec->EngineHostBoard);
        const int colour = PluginColour(kind, 0);
        const std::shared_ptr<TLibraryCall> call(rec, &rec->call);
        if (Run(
                call,
                [rec, getmove, colour] {
                    getmove(&rec->EngineHostBoard, colour, 0.1, rec->EngineStatusText.data(), &rec->playNow,
                            0, 0, &rec->move);
                },
                SetUpGuard()) == TCallOutcome::Abandoned)
            Abandon(kind, "getmove");
    }
    if (!Available(ekOskeen)) return;
    auto rec = std::make_shared<TOskeenRecord>();
    const std::shared_ptr<TLibraryCall> call(rec, &rec->call);
    const TLibraries& l = *m_libs;
    const int mb = options.oskeenMemory;
    const TCallOutcome outcome = Run(
        call,
        [rec, init = l.eiInitialization, getName = l.eiGetName, mb, infoCallback] {
            init(infoCallback, mb);
            const char* name = getName();
            // A null name keeps the default name.
            rec->name = name ? EngineCString(name, EngineNameLimit) : std::string(DefaultOskeenName);
        },
        SetUpGuard());
    // On abandonment the name stays the default that Bind set.
    if (outcome == TCallOutcome::Abandoned) return Abandon(ekOskeen, "EI_Initialization");
    if (outcome != TCallOutcome::Returned) return;
    // Under the lock, because OskeenEngineName may read the name at the same time.
    std::lock_guard lock(m_mutex);
    m_oskeenName = rec->name;
}

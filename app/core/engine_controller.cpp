/*
 * Connects the controller's engine options to the application. Availability comes from the
 * program's bridge, start-up binds the libraries before the engine service uses them, and the
 * choice made at a level becomes the playing engine's settings. A game without moves can then
 * follow that choice in its header, and matches are prepared after a stop and run on the engine
 * worker.
 */
#include "app/core/engine_controller.h"

#include "app/core/application.h"
#include "app/core/book_list.h"
#include "app/core/engine_bridge.h"
#include "app/core/engine_requests.h"
#include "gamedb/book/opening_book.h"

TEngineAvailability TEngineController::Availability() const {
    const TEngineBridge& bridge = m_app.Engines().ProgramBridge();
    TEngineAvailability a;
    for (int kind = 0; kind < 5; ++kind)
        a.available[kind] = bridge.Available(kind);
    a.oskeenName = bridge.OskeenEngineName();
    return a;
}

void TEngineController::Init(const std::string& appDir) {
    TEngineService& engines = m_app.Engines();
    TEngineBridge& bridge = engines.ProgramBridge();
    // The libraries are bound before the service gets the bridge and before InitEngines sends the
    // set-up with m_options, so no request reaches an unbound library.
    bridge.Bind(EngineFilesIn(appDir));
    engines.SetBridge(&bridge);
    m_app.InitEngines(m_options);
}

bool TEngineController::Choose(int level) {
    const TEngineChoice choice =
        SelectEngineForVariant(m_options, m_app.Session().CurrentVariant(), level, Availability());
    m_app.EngineSettings() = choice.settings;
    return choice.levelsEnabled;
}

bool TEngineController::FollowInHeader(const std::string& engineBefore) {
    const std::string engineNow = m_seams.engineLongName();
    TGameSession& session = m_app.Session();
    // The header is edited under the session lock.
    TGameLock lock = session.Lock();
    return FollowEngineChoice(session.EditGame(lock), engineBefore, engineNow);
}

void TEngineController::ReopenBook() {
    OpeningBook().SetSettings(BookSettingsOf(m_options));
    m_app.Session().ReopenBook();
}

void TEngineController::StopAndWait() {
    m_app.Engines().StopEngineAndWait();
}

std::shared_ptr<TEngineMatch> TEngineController::PrepareMatch(const std::string& appDir, IUserPrompt* prompt,
                                                              const TGameDatabase* open, std::string* why) {
    // The running request is stopped first, so the availability check and the database work do not
    // overlap an engine call.
    StopAndWait();
    if (!m_app.Engines().ProgramBridge().Available(ekOskeen)) {
        *why = "Oskeen is not available";
        return nullptr;
    }
    auto match = std::make_shared<TEngineMatch>(m_app, prompt);
    if (!match->Prepare(appDir + "Bases/match_source", appDir + "Bases/match_games", why, open))
        return nullptr;
    return match;
}

void TEngineController::StartMatch(const std::shared_ptr<TEngineMatch>& match) {
    const TEngineSettings a = MatchPlayerA();
    const TEngineSettings b = MatchPlayerB(m_app.Engines().ProgramBridge().OskeenEngineName());
    // Both players and a copy of the match options are captured by value, so later changes to
    // m_matchOptions do not reach a running match; the captured shared pointer keeps the match
    // alive on the worker.
    m_app.Engines().StartEngineWorker([match, a, b, options = m_matchOptions] { match->Run(a, b, options); });
}

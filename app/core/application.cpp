#include "app/core/application.h"

#include "gamedb/book/opening_book.h"

#include <cassert>
#include <shared_mutex>

namespace {
// The installed application, for the callers that have no argument to find their owner by: the one
// piece of the shell's state that is the process's. The lock keeps it installed under a caller.
std::shared_mutex g_installedMutex;
TApplication* g_installed = nullptr;
} // namespace

void OutsideEngineInfoCallback(std::int32_t evaluation, std::int32_t depth, std::int32_t speed,
                               const char* bestLine, std::int32_t) {
    WithInstalledApplication(
        [&](TApplication& app) { app.Engines().OutsideEngineInfo(evaluation, depth, speed, bestLine); });
}

TApplication::TApplication()
    : m_engines({m_session, m_flags, m_clocks, m_shell, m_engineSettings, m_engineInfo, m_sound}) {
    // A change of variant empties the built-in engine's table, opens the variant's book in the
    // program's opening book, then its endgame database.
    m_session.SetVariantUsers(
        {&m_engines.BuiltinEngine(),
         [](TGameType variant, IUserPrompt& prompt) { OpeningBook().Open(variant, prompt); }, true});
}

TApplication::~TApplication() {
#ifndef NDEBUG
    std::shared_lock lock(g_installedMutex);
    assert(g_installed != this && "uninstall the application before it goes");
#endif
}

void TApplication::InitEngines(const TEngineOptionSettings& options) {
    m_engines.InitEngines(options, &OutsideEngineInfoCallback);
}

TInstalledApplication::TInstalledApplication(TApplication& app) {
    std::unique_lock lock(g_installedMutex);
    assert(!g_installed && "one installed application at a time");
    g_installed = &app;
}

TInstalledApplication::~TInstalledApplication() {
    std::unique_lock lock(g_installedMutex);
    g_installed = nullptr;
}

bool WithInstalledApplication(const std::function<void(TApplication&)>& use) {
    std::shared_lock lock(g_installedMutex);
    if (!g_installed) return false;
    use(*g_installed);
    return true;
}

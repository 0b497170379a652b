/*
 * Keeps one process-wide TDatabaseHooks, built from defaults on first use. appDir is the current
 * directory with a trailing "/" ensured, chooseFont is Qt's font dialog and returns nothing when
 * cancelled, and currentVariant answers gtRussian. ResetDatabaseHooks overwrites every registered
 * hook with these defaults.
 */
#include "gamedb/ui/database_hooks.h"

#include <QFontDialog>

#include <filesystem>

namespace {

TDatabaseHooks Defaults() {
    TDatabaseHooks h;
    h.appDir = [] {
        std::error_code ec;
        std::string dir = std::filesystem::current_path(ec).string();
        if (dir.empty() || dir.back() != '/') dir += '/';
        return dir;
    };
    h.chooseFont = [](QWidget* parent, const QFont& initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, parent);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    h.currentVariant = [] { return gtRussian; }; // the main window's, once it registers its own
    return h;
}

TDatabaseHooks& Registered() {
    static TDatabaseHooks hooks = Defaults();
    return hooks;
}

} // namespace

TDatabaseHooks& DatabaseHooks() {
    return Registered();
}

void ResetDatabaseHooks() {
    Registered() = Defaults();
}

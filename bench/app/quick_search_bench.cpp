// The quick position search (F5 on the main window) on 100,000 generated games of all variants,
// after c3-d4 f6-e5 d4:f6 g7:e5 in Russian: the search library alone (the figure to come near), and
// the whole window path (offscreen, or on the display QT_QPA_PLATFORM names): the main window's
// command with its progress window, the list handed to the database window and that window shown
// and closed at once; and that path as it was, the main window shown and hidden again between the
// search and the database window.
// Run by hand: build/bench/quick_search_bench. The database is the one
// `build/tools/vqdbgen/vqdbgen 100000 FILE.vqb 1` writes; it stays in the system's temporary folder
// as vq_quick_search_bench.* (delete it to build it anew). VQ_QUICK_SEARCH_DB=file.vqb searches
// another database.

#include "app/core/application.h"
#include "app/ui/forms.h"
#include "app/ui/main_form.h"
#include "app/ui/shell_prompts.h"
#include "gamedb/search/game_search.h"
#include "gamedb/ui/database_form.h"
#include "gamedb/ui/f_search.h"
#include "rules/movegen.h"
#include "tests/support/random_games.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int Games = 100000;

std::string DbPath() {
    if (const char* other = std::getenv("VQ_QUICK_SEARCH_DB")) return other;
    return (std::filesystem::temp_directory_path() / "vq_quick_search_bench.vqb").string();
}

bool EnsureDatabase(benchmark::State& state) {
    if (std::filesystem::exists(DbPath())) return true;
    std::string error;
    if (test_support::WriteRandomDatabase(DbPath(), Games, 1, {}, nullptr, &error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void App() {
    static int argc = 1;
    static char name[] = "quick_search_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// The position and side to move after c3-d4 f6-e5 d4:f6 g7:e5.
std::pair<TBoard, int> Position() {
    TBoard b = StartPosition64;
    int side = 0;
    const int moves[4][2] = {{10, 14}, {23, 19}, {14, 23}, {28, 19}}; // from, to
    for (const auto& [from, to] : moves) {
        TMoveList list;
        FindMoves(b, side, list, gtRussian);
        const auto m = std::find_if(list.begin(), list.end(),
                                    [&](const TMove& x) { return x.from == from && x.To() == to; });
        if (m == list.end()) std::abort(); // the opening above is legal
        MakeMove(*m, b, gtRussian);
        side = 1 - side;
    }
    return {b, side};
}

// The criteria the quick search fills for that position.
TSearchCriteria QuickCriteria() {
    const auto [board, side] = Position();
    TSearchCriteria c;
    c.position = true;
    c.whiteMoves = side == 0;
    c.blackMoves = side != 0;
    for (int s = 1; s <= MaxSquares; ++s)
        c.pattern[std::size_t(s)] = board[s];
    return c;
}

void BM_QuickSearchLibrary(benchmark::State& state) {
    if (!EnsureDatabase(state)) return;
    TGameDatabase db;
    OpenDatabase(DbPath(), db, TOpenMode::ReadOnly);
    const TSearchCriteria c = QuickCriteria();
    TGameList list;
    for (auto _ : state) {
        RunGameSearch(db, list, c, SilentProgress());
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["games"] = db.gameCount;
    state.counters["found"] = list.Count();
    CloseDatabase(db);
}
BENCHMARK(BM_QuickSearchLibrary)->Unit(benchmark::kMillisecond);

// Closes the database window as soon as it shows, as Escape would.
class TCloseWhenShown : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, watched, [w = static_cast<QDialog*>(watched)] { w->reject(); });
        return false;
    }
};

// The command as it was before the main window kept its place: hidden and shown for the search,
// then hidden and shown again around the database window.
void OldQuickSearch(TMainForm& form) {
    TDatabaseForm* window = form.DatabaseForm();
    form.hide();
    window->FSearch()->SetSession(&window->Session());
    const TGameSession& session = form.App().Session();
    window->FSearch()->QuickSearch(session.CurrentBoard(), session.SideToMove(), session.CurrentVariant());
    window->ListChanged();
    form.show();
    form.hide();
    window->exec();
    form.show();
    form.DrawBoard(true);
}

void QuickSearchWindow(benchmark::State& state, bool old) {
    if (!EnsureDatabase(state)) return;
    App();
    QTemporaryDir dir;
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(dir.path()); // the settings file of the run goes there
    TApplication app;
    const TInstalledApplication installed(app);
    app.Shell().ResourceDir = std::string(VQ_RUN_DIR) + "/Resources/";
    TQtShellPrompts prompts;
    TMainForm* form = CreateForms(app, prompts);
    form->ReadSettings();
    form->showMaximized();
    QApplication::processEvents();
    TDatabaseForm* window = form->DatabaseForm();
    OpenDatabase(DbPath(), window->Session().GameDatabase, TOpenMode::ReadOnly);
    window->RefreshGameList();
    form->SetGameType(gtRussian, true);
    const auto [board, side] = Position();
    {
        TGameSession& session = app.Session();
        TGameLock lock = session.Lock();
        session.NewGame(board, side);
    }
    TCloseWhenShown closer;
    window->installEventFilter(&closer);
    for (auto _ : state) {
        if (old)
            OldQuickSearch(*form);
        else
            form->Quicksearch1Click();
        benchmark::DoNotOptimize(window->Session().GameListCount());
    }
    state.counters["games"] = window->Session().GameDatabase.gameCount;
    state.counters["found"] = window->Session().GameListCount();
    window->removeEventFilter(&closer);
    CloseDatabase(window->Session().GameDatabase);
    form->close();
    delete form;
    ForgetForms();
    QDir::setCurrent(oldDir);
}
void BM_QuickSearchWindow(benchmark::State& state) {
    QuickSearchWindow(state, false);
}
BENCHMARK(BM_QuickSearchWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_QuickSearchWindowOld(benchmark::State& state) {
    QuickSearchWindow(state, true);
}
BENCHMARK(BM_QuickSearchWindowOld)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

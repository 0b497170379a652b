// The main window's side of the database window: the hooks it registers for the window, loading
// games from its list, the database items of the menus and tool bar, the last database at start-up
// and shutdown, and the font of the list. Loading and storing games is the database link's
// (app/core/database_link.h); this binds it to the window's items and shows what it reports.

#include "app/core/shell_state.h"
#include "app/ui/captions.h"
#include "app/ui/main_form.h"
#include "app/ui/shell_prompts.h"
#include "gamedb/ui/database_form.h"
#include "gamedb/ui/database_hooks.h"
#include "gamedb/ui/db_panel.h"
#include "gamedb/ui/f_search.h"
#include "gamedb/ui/game_info_form.h"

#include <QAction>
#include <QFontDialog>
#include <QToolBar>
#include <QToolButton>

namespace {

// The open database and its list live in the database window (none before it exists).
TDatabaseSession* DatabaseSession(TDatabaseForm* window) {
    return window ? &window->Session() : nullptr;
}

bool DatabaseIsOpen(const TDatabaseForm* window) {
    return window && window->Session().GameDatabase.open;
}

} // namespace

void TMainForm::ConnectDatabaseWindow() {
    TDatabaseHooks& h = DatabaseHooks();
    h.loadGameFromList = [this] { return LoadGameFromList(); };
    h.editGameHeader = [this] { return EditGameHeader(); };
    h.storeCurrentGame = [this](TGameDatabase& db, std::int32_t n) {
        return m_database.StoreCurrentGame(db, n);
    };
    h.requestRedraw = [&flags = m_flags](int mode) { flags.RequestRedraw(mode); };
    h.appDir = [&shell = m_shell] { return shell.AppDir; };
    h.chooseFont = [](QWidget* parent, const QFont& initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, parent);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    h.currentVariant = [this] { return m_session.CurrentVariant(); };

    m_seams.editGameInfo = [this](TGameIndexRecord& header, std::array<std::string, 5>& names) {
        TQuickGameHeader q{header, names[0], names[1], names[2], names[3], names[4]};
        const TDatabaseSession* s = DatabaseSession(DatabaseForm());
        if (!EditGameInfo(GameInfoForm(), q, s ? &s->GameDatabase : nullptr)) return false;
        header = q.header;
        names = {q.white, q.black, q.annotator, q.tournament, q.site};
        return true;
    };

    const auto on = [this](const char* item, const char* button, auto handler) {
        if (QAction* a = Item(item)) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, handler);
        }
        if (!button) return;
        if (auto* b = m_toolBar->findChild<QToolButton*>(button)) {
            b->setEnabled(true);
            connect(b, &QToolButton::clicked, this, handler);
        }
    };
    // The header command was wired with the game commands; its dialog exists now.
    Item("Gsmeinformation1")->setEnabled(true);
    if (auto* b = m_toolBar->findChild<QToolButton*>("ToolButton6")) b->setEnabled(true);
    on("N7", "ToolButton16", [this] { N7Click(); });
    on("N33", "ToolButton5", [this] {
        if (DatabaseForm()) DatabaseForm()->Save1Click();
    });
    on("Replacegame1", "ToolButton4", [this] {
        if (DatabaseForm()) DatabaseForm()->ReplaceClick();
    });
    on("Loadpreviousgame1", "ToolButton8", [this] { LoadNeighbourGame(-1); });
    on("N34", "ToolButton9", [this] { LoadNeighbourGame(1); });
    on("Quicksearch1", "ToolButton12", [this] { Quicksearch1Click(); });
    if (TFSearch* search = DatabaseForm() ? DatabaseForm()->FSearch() : nullptr) {
        TFSearch::THooks& s = search->Hooks();
        s.currentBoard = [this] { return m_session.CurrentBoard(); };
        s.darkSquareColor = [&shell = m_shell] { return shell.DarkSquareColor; };
        s.lightSquareColor = [&shell = m_shell] { return shell.LightSquareColor; };
    }
}

void TMainForm::N7Click() {
    if (!DatabaseForm()) return;
    ShowDatabaseWindowInPlace(HideForAnotherWindow());
}

TMainForm::TWindowPlace TMainForm::HideForAnotherWindow() {
    const TWindowPlace place{windowState(), normalGeometry()};
    hide();
    return place;
}

void TMainForm::ShowAgain(const TWindowPlace& place) {
    constexpr Qt::WindowStates covering = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (windowState() != place.state) {
        // The unmaximised place first: setting the state records it as the one to restore.
        if (!(windowState() & covering)) setGeometry(place.normal);
        setWindowState(place.state);
    } else if (!(place.state & covering) && geometry() != place.normal) {
        setGeometry(place.normal);
    }
    show();
}

void TMainForm::ShowDatabaseWindowInPlace(const TWindowPlace& place) {
    DatabaseForm()->exec();
    ShowAgain(place);
    DrawBoard(true);
}

void TMainForm::Quicksearch1Click() {
    if (!DatabaseIsOpen(DatabaseForm())) {
        m_prompts.ShowMessage(this, PhraseString(86));
        return;
    }
    TDatabaseForm* window = DatabaseForm();
    TFSearch* search = window ? window->FSearch() : nullptr;
    if (!search) return;
    const TWindowPlace place = HideForAnotherWindow();
    search->SetSession(&window->Session());
    search->QuickSearch(m_session.CurrentBoard(), m_session.SideToMove(), m_session.CurrentVariant());
    window->ListChanged();
    // The database window takes this one's place at once: shown in between, the main window would
    // flash, and a window manager could lose its state in the quick hide and show.
    ShowDatabaseWindowInPlace(place);
}

// What loading a game from the list shows, on the main window.
class TMainFormDatabaseView final : public IDatabaseLinkView {
  public:
    explicit TMainFormDatabaseView(TMainForm& f) : m_form(f) {}
    void ShowMessage(const std::string& text) override {
        m_form.m_prompts.ShowMessage(&m_form, QString::fromStdString(text));
    }
    void SetGameType(TGameType variant) override { m_form.SetGameType(variant, true); }
    void ShowLoadedGame() override {
        m_form.ReadGameHeaderIntoPanel();
        m_form.RebuildGamePanel();
        m_form.m_entry.GoToNode(m_form.m_session.CurrentNode(), true, m_form.EntryView());
    }

  private:
    TMainForm& m_form;
};

bool TMainForm::LoadGameFromList() {
    TMainFormDatabaseView view(*this);
    return m_database.LoadGameFromList(DatabaseSession(DatabaseForm()), view);
}

void TMainForm::LoadNeighbourGame(int step) {
    TMainFormDatabaseView view(*this);
    m_database.LoadNeighbourGame(DatabaseSession(DatabaseForm()), step, view);
}

void TMainForm::OpenLastDatabase() {
    if (!DatabaseForm()) return;
    if (!m_databaseFile.empty()) OpenDatabase(m_databaseFile, DatabaseForm()->Session().GameDatabase);
    DatabaseForm()->RefreshGameList();
}

void TMainForm::CloseDatabase() {
    if (DatabaseForm()) ::CloseDatabase(DatabaseForm()->Session().GameDatabase);
}

std::string TMainForm::DatabaseFileSetting() const {
    // A database that did not open keeps the name it was asked for.
    return DatabaseIsOpen(DatabaseForm()) ? DatabaseSession(DatabaseForm())->GameDatabase.indexFileName
                                          : m_databaseFile;
}

TFontSetting TMainForm::DatabaseFontSetting() const {
    if (!DatabaseForm()) return m_databaseFont;
    const QFont f = DatabaseForm()->DBPanel->font();
    // The panel starts with a pixel size: the file holds points (at 96 dots an inch).
    const int size = f.pointSize() > 0 ? f.pointSize() : (f.pixelSize() * 72 + 48) / 96;
    return {f.family().toStdString(), m_databaseFont.charSet, size > 0 ? size : 12};
}

void TMainForm::ApplyDatabaseFont(const TFontSetting& font) {
    const TFontSetting current = DatabaseFontSetting();
    m_databaseFont = font;
    if (!DatabaseForm() || (font.name == current.name && font.size == current.size)) return;
    QFont f = DatabaseForm()->DBPanel->font();
    if (!font.name.empty()) f.setFamily(QString::fromStdString(font.name));
    if (font.size > 0) f.setPointSize(font.size);
    DatabaseForm()->DBPanel->setFont(f); // the page is measured again when the window is shown
}

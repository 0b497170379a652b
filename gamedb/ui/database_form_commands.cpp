// The database window's commands.

#include "gamedb/book/book_builder.h"
#include "gamedb/chb/chb_import.h"
#include "gamedb/list/database_commands.h"
#include "gamedb/list/game_list.h"
#include "gamedb/pdn/pdn_export.h"
#include "gamedb/pdn/pdn_import.h"
#include "gamedb/session/session_commands.h"
#include "gamedb/text/language.h"
#include "gamedb/text/message_table.h"
#include "gamedb/ui/database_form.h"
#include "gamedb/ui/database_hooks.h"
#include "gamedb/ui/db_panel.h"
#include "gamedb/ui/f_search.h"
#include "gamedb/ui/game_info_form.h"
#include "gamedb/ui_seams/file_chooser.h"
#include "gamedb/ui_seams/progress.h"
#include "rules/file_names.h"

#include <QCoreApplication>
#include <QScrollBar>

#include <filesystem>

namespace {

// Carries out the database window's menu commands. Most commands first check that the session's
// database is open and otherwise show the "not opened" message. File names come from the session's
// chooser, and a cancelled dialog ends the command with nothing changed. The work itself is done
// by free functions that take the session or its GameDatabase and GameList; failures reach the
// user through the session's prompt, either from those functions or through Report. After games or
// the list change, the window calls SetParams (the page depends on the list's length and the font)
// before ReadAndRepaint, and updates the caption.
const char* const DatabaseFilter = "Vantor Quillan Database (*.vqb *.VQB)";

// Disables the window while a long command runs.
class TBusyWindow {
  public:
    // The window stays disabled for exactly the lifetime of this object. It is re-enabled on every
    // way out of the command's scope, including an early return.
    explicit TBusyWindow(QWidget* w) : m_window(w) { m_window->setEnabled(false); }
    ~TBusyWindow() { m_window->setEnabled(true); }
    // Copying is deleted because a copy's destructor would re-enable the window while the original
    // object, and the command, are still running.
    TBusyWindow(const TBusyWindow&) = delete;
    TBusyWindow& operator=(const TBusyWindow&) = delete;

  private:
    QWidget* m_window;
};

// True when any of the three files exists for the name without its extension. For example,
// "games.chb" checks games.vqb, games.vqn and games.vqm. The error_code overload of exists returns
// false on a filesystem error, so an unreadable location counts as absent.
bool DatabaseFilesExist(const std::string& name) {
    const std::string base = StripExtension(name);
    std::error_code ec;
    return std::filesystem::exists(base + ".vqb", ec) || std::filesystem::exists(base + ".vqn", ec) ||
           std::filesystem::exists(base + ".vqm", ec);
}

} // namespace

// appDir ends with "/", so a program folder "/opt/x/" gives "/opt/x/Bases".
std::string TDatabaseForm::BasesFolder() const {
    // Only the dialog starts there: the process keeps its current directory, against which the
    // settings' relative names (the opening books) are resolved.
    return DatabaseHooks().appDir() + "Bases";
}

// Builds the book from every game in the list, in list order, whether or not it is selected. The
// book file always takes the extension ".cbk" on the chosen name's stem, so "main.CBK" becomes
// "main.cbk".
void TDatabaseForm::ABuildtree1Click() {
    if (!m_session.GameDatabase.open) {
        ShowDatabaseNotOpened();
        return;
    }
    const auto name = m_session.FileChooser().OpenFile(
        "Open Book/Tree", "Vantor Quillan Book/Tree (*.cbk *.CBK)", DatabaseHooks().appDir() + "Books");
    if (!name) return;
    std::vector<std::int32_t> games;
    games.reserve(static_cast<std::size_t>(m_session.GameListCount()));
    for (const TGameListEntry& e : m_session.GameList.Entries())
        games.push_back(e.gameNumber);
    TBusyWindow busy(this);
    DBPanel->setCursor(Qt::PointingHandCursor);
    const std::string book = StripExtension(*name) + ".cbk";
    // The builder says how it went (the records written, or why it stopped), once the progress
    // window, which lets the user stop it, is gone. The caption counts the games read, every 100th;
    // the build leaves the last count there.
    TCollectingPrompt said(m_session.Prompt());
    {
        // The gauge's maximum is the number of games, so the builder's running count gamesRead
        // fills it as reading goes on. The inner braces end the scope, and with it the progress
        // window, before the collected messages are forwarded.
        TProgressScope scope(m_session.Progress(), std::string(Phrase(117)), book,
                             static_cast<std::int64_t>(games.size()), 0);
        BuildBookFile(
            book, m_session.GameDatabase, games,
            [this, &scope](int gamesRead) {
                setWindowTitle(QString::number(gamesRead));
                scope.Step(gamesRead, 0);
            },
            said, [&scope] { return scope.CancelRequested(); });
    }
    DBPanel->unsetCursor();
    said.Forward();
}

// Silent when the status is Ok. Otherwise it shows the text StatusMessage makes from `what` and
// the status.
void TDatabaseForm::Report(TDbStatus status, const std::string& what) {
    if (status != TDbStatus::Ok) m_session.Prompt().ShowMessage(StatusMessage(what, status));
}

void TDatabaseForm::OpenClick() {
    const std::string folder = BasesFolder();
    const auto name = m_session.FileChooser().OpenFile("Open Database", DatabaseFilter, folder);
    if (!name) return;
    // A failed open keeps the database that was open, with its list as it was.
    if (OpenCommand(m_session, *name) == TOpenResult::Opened) RefreshGameList();
}

// The checks run in a fixed order before anything is written: the variant refusal, then a clash
// with the open database, then the user's confirmation. For example, "/b/old.chb" targets
// "/b/old.vqb".
void TDatabaseForm::OpenCHBClick() {
    const auto name = m_session.FileChooser().OpenFile(
        "Open Database", "Vantor Quillan 1.x Database (*.chb *.CHB)", BasesFolder());
    if (!name) return;
    // The variant is read once, so the refusal check, the question and the import all use the same
    // one.
    const TGameType variant = DatabaseHooks().currentVariant();
    if (const std::string why = ChbImportRefusal(variant); !why.empty()) {
        m_session.Prompt().ShowMessage(why);
        return;
    }
    const std::string target = StripExtension(*name) + ".vqb";
    // A new database of the CHB file's name: never over the one this window shows, and over another
    // only when the user agrees.
    if (m_session.GameDatabase.open && SameDatabase(target, m_session.GameDatabase.indexFileName)) {
        m_session.Prompt().ShowMessage(Msg(TMsg::ChbTargetOpenHere, {target}));
        return;
    }
    // The file does not say which variant its games are: they are read in the current one, which the
    // user confirms here.
    const TMsg question = DatabaseFilesExist(target) ? TMsg::ChbReadIntoExisting : TMsg::ChbReadIntoNew;
    // A false answer ends the command before the window is disabled or any file is touched.
    if (!m_session.Prompt().Confirm(Msg(question, {*name, Phrase(VariantPhrase(variant)), target}))) return;
    TBusyWindow busy(this);
    ImportChbFile(*name, target, variant, m_session.Prompt(), m_session.Progress(),
                  &m_session.GameDatabase); // replaces the database as one step; it says how it went
}

// Unlike most commands, this one does not check for an open database, because the import writes a
// database of its own.
void TDatabaseForm::ImportPDN1Click() {
    const auto name = m_session.FileChooser().OpenFile(
        "Open Database", "Portable Draughts Notation Database (*.pdn *.PDN)", BasesFolder());
    if (!name) return;
    TBusyWindow busy(this);
    // A new database named after the file; the import says how it went. m_session.GameDatabase stays as it
    // is.
    ImportPdnDatabase(*name, std::string(), DatabaseHooks().currentVariant(), m_session.Prompt(),
                      m_session.Progress(), &m_session.GameDatabase);
}

// Exports the list positions that ChosenListPositions picks from the list and the current
// position. Each position is turned into its game number through the list entry.
void TDatabaseForm::PDN1Click() {
    if (!m_session.GameDatabase.open) {
        ShowDatabaseNotOpened();
        return;
    }
    const auto name = m_session.FileChooser().OpenFile(
        "Open Database", "Portable Draughts Notation (*.pdn *.PDN)", DatabaseHooks().appDir() + "Export/PDN");
    if (!name) return;
    const std::vector<std::int32_t> positions =
        ChosenListPositions(m_session.GameList, m_session.GameDatabase.currentGame);
    if (positions.empty()) return; // an empty list: no game to write
    std::vector<std::int32_t> games;
    games.reserve(positions.size());
    for (const std::int32_t p : positions)
        games.push_back(m_session.GameList[p].gameNumber);
    // The result is declared outside the block so that the busy window is re-enabled before any
    // message appears.
    TPdnExportResult r;
    {
        TBusyWindow busy(this);
        r = ExportPdnGames(m_session.GameDatabase, games, PdnExportFileName(*name), m_session.Progress());
    }
    // The export's own message wins. Otherwise "Ok" is shown only when no game is marked, so an
    // export with marked games and no message says nothing.
    if (!r.message.empty())
        m_session.Prompt().ShowMessage(r.message);
    else if (MarkedGameCount(m_session.GameList) == 0)
        m_session.Prompt().ShowMessage("Ok");
}

void TDatabaseForm::CleanUpdatabase1Click() {
    if (!m_session.GameDatabase.open) {
        ShowDatabaseNotOpened();
        return;
    }
    CleanUpCommand(m_session);
    if (!m_session.GameDatabase.open) { // the index could not be reopened after the rewrite
        RefreshGameList();
        return;
    }
    // The database is still open here, so the caption and the page are rebuilt for its rewritten
    // index.
    UpdateDatabaseCaption();
    DBPanel->SetParams();
    ReadAndRepaint();
}

void TDatabaseForm::Checkdatabase1Click() {
    if (!m_session.GameDatabase.open) {
        ShowDatabaseNotOpened();
        return;
    }
    // The callback shows the count only for n = 1, 501, 1001 and so on. processEvents lets the
    // window repaint but keeps clicks and keys out while the check runs.
    const TCheckResult r = CheckDatabase(m_session.GameDatabase, [this](std::int32_t n) {
        // The caption counts the games; drawing it for each would cost more than reading them.
        if (n % 500 == 1) {
            setWindowTitle(QString::number(n));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
    // A nonzero faultyGame stops the report there; the title is left showing that game's number
    // instead of the database caption.
    if (r.faultyGame) {
        setWindowTitle(QString::number(r.faultyGame));
        m_session.Prompt().ShowMessage(Msg(TMsg::CheckFaultyGame, {r.faultyGame, r.why}));
        return;
    }
    m_session.Prompt().ShowMessage("OK!");
    UpdateDatabaseCaption();
}

void TDatabaseForm::Exit1Click() {
    // A result of 1 is the one that closes the window for the main window. The close box gives 2
    // through reject.
    done(1);
}

void TDatabaseForm::Search1Click() {
    if (!m_session.GameDatabase.open) {
        ShowDatabaseNotOpened();
        return;
    }
    TFSearch* search = FSearch();
    if (!search) return;
    search->SetSession(&m_session);
    search->FillLists();
    // A result of 2 leaves the list as it was; any other result means the search replaced it, so
    // ListChanged redraws from the top.
    if (search->exec() == 2) return;
    ListChanged();
}

void TDatabaseForm::Clear1Click() {
    // Without a database, this command does nothing and shows no message.
    if (!m_session.GameDatabase.open) return;
    ResetGameList(m_session.GameList, m_session.GameDatabase);
    DBPanel->SetParams();
    UpdateDatabaseCaption();
    // A reset list of 40 games makes position 1 current; an empty one makes it 0.
    m_session.GameDatabase.currentGame = m_session.GameListCount() > 0 ? 1 : 0;
    DBPanel->ScrollTo(0);
    ReadAndRepaint();
}

void TDatabaseForm::Load1Click() {
    // A database that is open but whose current position is outside the list, such as an empty
    // list with position 0, also gets the "not opened" message.
    if (!m_session.GameDatabase.open || !m_session.GameList.Contains(m_session.GameDatabase.currentGame)) {
        ShowDatabaseNotOpened();
        return;
    }
    // If the main window loaded nothing, it has already said why, and this window stays open.
    if (!DatabaseHooks().loadGameFromList()) return;
    DatabaseHooks().requestRedraw(1);
    done(1);
}

void TDatabaseForm::ReplaceClick() {
    if (!m_session.GameDatabase.open) {
        ShowDatabaseNotOpened();
        return;
    }
    if (!m_session.GameList.Contains(m_session.GameDatabase.currentGame)) return; // no game to replace
    // The list position is turned into the game's number in the database, and that number is both
    // shown in the question and overwritten.
    const std::int32_t game = m_session.GameList[m_session.GameDatabase.currentGame].gameNumber;
    if (!m_session.Prompt().AskYesNo(std::string(Phrase(143)) + std::to_string(game) +
                                     std::string(Phrase(144))))
        return;
    Report(DatabaseHooks().storeCurrentGame(m_session.GameDatabase, game), Msg(TMsg::GameNotStored));
    // The page is re-read whether or not the store succeeded.
    ReadAndRepaint();
}

void TDatabaseForm::Save1Click() {
    if (!m_session.GameDatabase.open) {
        ShowDatabaseNotOpened();
        return;
    }
    // A cancelled header edit stores nothing. The number 0 passed to storeCurrentGame appends the
    // game as a new one.
    if (!DatabaseHooks().editGameHeader()) return;
    const TDbStatus s = DatabaseHooks().storeCurrentGame(m_session.GameDatabase, 0);
    Report(s, Msg(TMsg::GameNotStored));
    if (s != TDbStatus::Ok) return;
    // After an append, the count is read back from the index. The list is then reset to every
    // game, so the new game is listed.
    m_session.GameDatabase.gameCount = IndexRecordCount(m_session.GameDatabase);
    ResetGameList(m_session.GameList, m_session.GameDatabase);
    // A database that was empty before has currentGame 0; with its first game now stored, position
    // 1 becomes current.
    if (m_session.GameDatabase.currentGame < 1) m_session.GameDatabase.currentGame = 1;
    DBPanel->SetParams();
    ReadAndRepaint();
    UpdateDatabaseCaption();
}

void TDatabaseForm::DeleteClick() {
    // Without a database, this command does nothing and shows no message.
    if (!m_session.GameDatabase.open) return;
    Report(DeleteListedGames(m_session.GameDatabase, m_session.GameList, m_session.GameDatabase.currentGame),
           Msg(TMsg::DeletedMarksNotAll));
    ReadAndRepaint();
}

void TDatabaseForm::Editheader1Click() {
    if (!m_session.GameDatabase.open) {
        ShowDatabaseNotOpened();
        return;
    }
    if (!m_session.GameList.Contains(m_session.GameDatabase.currentGame)) return;
    const std::int32_t game = m_session.GameList[m_session.GameDatabase.currentGame].gameNumber;
    TQuickGameHeader h;
    // If the header cannot be read, the error names the game number and nothing is edited or
    // redrawn.
    if (const TDbStatus s = ReadQuickHeader(m_session.GameDatabase, game, h); s != TDbStatus::Ok) {
        Report(s, Msg(TMsg::HeaderUnreadable, {game}));
        return;
    }
    // The header is written back only when the dialog is confirmed. The page is re-read either
    // way.
    if (EditGameInfo(GameInfoForm(), h, &m_session.GameDatabase))
        Report(WriteQuickHeader(m_session.GameDatabase, game, h), Msg(TMsg::HeaderNotStored));
    ReadAndRepaint();
}

void TDatabaseForm::Copy1Click() {
    if (!m_session.GameDatabase.open) {
        ShowDatabaseNotOpened();
        return;
    }
    const std::string folder = BasesFolder();
    const auto name = m_session.FileChooser().OpenFile("Open Database", DatabaseFilter, folder);
    if (!name) return;
    TBusyWindow busy(this);
    // Disabled for the whole copy; the chosen file is the database the listed games go to or come
    // from, as CopyCommand decides.
    CopyCommand(m_session, *name); // says itself how it went
}

void TDatabaseForm::SelectallClick() {
    // Only the list entries change, and the panel repaints without re-reading its page.
    SetAllSelected(m_session.GameList, true);
    UpdateDatabaseCaption();
    DBPanel->DoRepaint();
}

void TDatabaseForm::DeselectallClick() {
    SetAllSelected(m_session.GameList, false);
    UpdateDatabaseCaption();
    DBPanel->DoRepaint();
}

void TDatabaseForm::SavenamestoTXT1Click() {
    // This command does not check that a database is open, and the dialog starts in no set folder.
    const auto name =
        m_session.FileChooser().SaveFile("Save Names", "Text File (*.txt *.TXT)", std::string());
    if (!name) return;
    // A false TIoStatus shows its own message inside the IoError text.
    if (const TIoStatus s = SavePlayerNames(m_session.GameDatabase, *name); !s)
        m_session.Prompt().ShowMessage(Msg(TMsg::IoError, {s.Message()}));
}

void TDatabaseForm::CorrectNames1Click() {
    if (!m_session.GameDatabase.open) {
        ShowDatabaseNotOpened();
        return;
    }
    CorrectNames(m_session.GameDatabase);
    // "OK!" is shown after every run, because CorrectNames returns no status here.
    m_session.Prompt().ShowMessage("OK!");
    ReadAndRepaint();
}

void TDatabaseForm::Font1Click() {
    const auto font = DatabaseHooks().chooseFont(this, DBPanel->font());
    if (!font) return;
    DBPanel->setFont(*font);
    DBPanel->DoRepaint();
    // A new font changes the line height and so the lines per page; SetParams must therefore run
    // before the page is read again.
    DBPanel->SetParams();
    ReadAndRepaint();
}

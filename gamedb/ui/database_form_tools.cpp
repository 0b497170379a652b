// The database window's tools: sorting the list, the tournaments list and the header set.

#include "gamedb/list/game_list.h"
#include "gamedb/list/game_list_sort.h"
#include "gamedb/session/session_commands.h"
#include "gamedb/ui/database_form.h"
#include "gamedb/ui/db_panel.h"
#include "gamedb/ui/headers_edit.h"
#include "gamedb/ui/list_form.h"
#include "gamedb/ui/sort_form.h"

// Opens the tool dialogs over the session and applies what they return. An accepted SortForm
// (result 1) passes its kind to SortGames, which ignores kinds outside 1 to 3 or a closed database
// and runs SortCommand under a wait cursor. If the database is closed after sorting,
// RefreshGameList empties the list; otherwise ListChanged shows it from the top. The tournaments
// list and header set dialogs get the session before exec, and the header set repaints afterwards.
void TDatabaseForm::Sortgameslist1Click() {
    if (!m_session.GameDatabase.open) {
        ShowDatabaseNotOpened();
        return;
    }
    TSortForm* dialog = SortForm();
    if (!dialog || dialog->exec() != 1) return;
    SortGames(dialog->SortKind());
}

void TDatabaseForm::SortGames(int kind) {
    if (!m_session.GameDatabase.open || kind < 1 || kind > 3) return;
    DBPanel->setCursor(Qt::WaitCursor);
    SortCommand(m_session, static_cast<TSortKind>(kind));
    DBPanel->unsetCursor();
    if (!m_session.GameDatabase.open) { // the index could not be reopened after the rewrite
        RefreshGameList();
        return;
    }
    ListChanged();
}

void TDatabaseForm::Maketournamentslist1Click() {
    TListForm* dialog = ListForm();
    if (!dialog) return;
    dialog->SetSession(&m_session);
    dialog->exec();
}

void TDatabaseForm::Set1Click() {
    THeadersEdit* dialog = HeadersEdit();
    if (!m_session.GameDatabase.open || !dialog) return;
    dialog->Fill(m_session);
    dialog->exec();
    ReadAndRepaint();
}

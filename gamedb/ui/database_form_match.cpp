// The database window's "Match games".

#include "gamedb/list/duplicate_match.h"
#include "gamedb/list/game_list.h"
#include "gamedb/session/session_commands.h"
#include "gamedb/ui/database_form.h"
#include "gamedb/ui/f_match_par.h"
#include "gamedb/ui_seams/progress.h"

#include <string>

// Runs "Match games" on an open database. Once FMatchPar is accepted (result 1), MatchCommand runs
// on the session with its options while the window is disabled. Unless it reports ReadOnly or
// NotOpen, ListChanged then shows the list it produced.
void TDatabaseForm::Delect1Click() {
    if (!m_session.GameDatabase.open) {
        ShowDatabaseNotOpened();
        return;
    }
    TFMatchPar* dialog = FMatchPar();
    if (!dialog || dialog->exec() != 1) return;
    setEnabled(false);
    const TDuplicateResult r = MatchCommand(m_session, dialog->Options());
    setEnabled(true);
    if (r.status == TDbStatus::ReadOnly || r.status == TDbStatus::NotOpen) return;
    ListChanged();
}

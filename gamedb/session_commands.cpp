/*
 * Runs the database window's whole-database commands on a session. Each command calls one
 * database-level function and turns a status other than Ok, or a count of skipped games, into a
 * message on the session's prompt. Open and CleanUp then rebuild the session's list from the
 * database; Copy, Sort and Match hand the list to the function they call.
 */
#include "gamedb/session_commands.h"

#include <algorithm>
#include <utility>

std::string StatusMessage(const std::string& what, TDbStatus status) {
    return what + ": " + DbStatusText(status) + ".";
}

TOpenResult OpenCommand(TDatabaseSession& s, const std::string& fileName) {
    TGameDatabase& db = s.GameDatabase;
    // Names the open record holds unsaved reach its file first: opening the same database again
    // reads them back. (Should that fail, closing it says so.)
    if (db.open && db.namesChanged && !db.readOnly) SaveDatabase(db);
    // The new database is opened into its own record, so a failed open leaves `db` as it was. The
    // prompt is copied so the open can still ask the user.
    TGameDatabase next;
    next.prompt = db.prompt;
    const TOpenResult r = OpenOrCreateDatabase(fileName, next);
    // The decision rests on `next.open`, not on the result, because only a record that ended up
    // open may replace the current one.
    if (!next.open) return r;
    CloseDatabase(db);
    db = std::move(next);
    ResetGameList(s.GameList, db);
    return r;
}

TCopyResult CopyCommand(TDatabaseSession& s, const std::string& target) {
    return CopyListedGames(s.GameDatabase, s.GameList, s.GameDatabase.currentGame, target, s.Progress());
}

TCleanUpResult CleanUpCommand(TDatabaseSession& s) {
    TGameDatabase& db = s.GameDatabase;
    const TCleanUpResult r = CleanUpDatabase(db);
    if (r.status != TDbStatus::Ok)
        s.Prompt().ShowMessage(
            "I/O error: " + (r.message.empty() ? std::string(DbStatusText(r.status)) : r.message) +
            ". The database is unchanged.");
    // The position is read before the reset and then clamped to the new list. With current game 12
    // and 10 games listed after the clean-up, it becomes 10.
    const std::int32_t current = db.currentGame;
    ResetGameList(s.GameList, db);
    db.currentGame = std::min(current, s.GameListCount());
    return r;
}

TSortListResult SortCommand(TDatabaseSession& s, TSortKind kind) {
    const TSortListResult r = SortListedGames(s.GameDatabase, s.GameList, kind);
    // A closed database is checked first, whatever the status says. Otherwise a failed status is
    // worded by whether the list itself got sorted.
    if (!s.GameDatabase.open) // the index could not be reopened after the rewrite
        s.Prompt().ShowMessage(StatusMessage("The games were not renumbered", r.status));
    else if (r.status != TDbStatus::Ok)
        s.Prompt().ShowMessage(StatusMessage(r.sorted ? "The list is sorted, but the games keep their numbers"
                                                      : "The games were not sorted",
                                             r.status));
    return r;
}

TDuplicateResult MatchCommand(TDatabaseSession& s, const TDuplicateOptions& options) {
    const TDuplicateResult r = MatchDuplicateGames(s.GameDatabase, s.GameList, options, s.Progress());
    // On these two statuses no count is reported and the unreadable-games message is skipped.
    if (r.status == TDbStatus::ReadOnly || r.status == TDbStatus::NotOpen) {
        s.Prompt().ShowMessage(StatusMessage("Games cannot be matched", r.status));
        return r;
    }
    // The list shows what was found, also when marking stopped part-way.
    if (r.status != TDbStatus::Ok)
        s.Prompt().ShowMessage(StatusMessage(
            "Matching stopped after " + std::to_string(r.marked) + " copies were marked", r.status));
    if (r.unreadable > 0)
        s.Prompt().ShowMessage(std::to_string(r.unreadable) +
                               " damaged games could not be read and were left out of matching.");
    return r;
}

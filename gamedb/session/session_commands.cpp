/*
 * Runs the database window's commands on a TDatabaseSession and reports their failures through the
 * session's prompt. OpenCommand replaces the database and list together, and the commands that
 * change the database (clean up) reset the list afterwards.
 */
#include "gamedb/session/session_commands.h"

#include "gamedb/text/message_table.h"

#include <algorithm>
#include <utility>

// Wraps the command's text and the status text in the CommandStopped message.
std::string StatusMessage(const std::string& what, TDbStatus status) {
    return Msg(TMsg::CommandStopped, {what, DbStatusMessage(status)});
}

TOpenResult OpenCommand(TDatabaseSession& s, const std::string& fileName) {
    TGameDatabase& db = s.GameDatabase;
    // Names the open record holds unsaved reach its file first: opening the same database again
    // reads them back. (Should that fail, closing it says so.)
    if (db.open && db.namesChanged && !db.readOnly) SaveDatabase(db);
    // Opens into a separate record so that a failed open leaves the current database and its list
    // untouched. The prompt is carried over so that questions asked during the open reach the
    // window.
    TGameDatabase next;
    next.prompt = db.prompt;
    const TOpenResult r = OpenOrCreateDatabase(DatabaseFileNames(fileName), next, s.Prompt());
    if (!next.open) return r;
    // The old database is closed only once the new one is open.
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
            Msg(TMsg::IoErrorUnchanged, {r.message.empty() ? DbStatusMessage(r.status) : r.message}));
    // Keeps the current game inside the rebuilt list: 120 with 100 games left becomes 100.
    const std::int32_t current = db.currentGame;
    ResetGameList(s.GameList, db);
    db.currentGame = std::min(current, s.GameListCount());
    return r;
}

TSortListResult SortCommand(TDatabaseSession& s, TSortKind kind) {
    const TSortListResult r = SortListedGames(s.GameDatabase, s.GameList, kind);
    if (!s.GameDatabase.open) // the index could not be reopened after the rewrite
        s.Prompt().ShowMessage(StatusMessage(Msg(TMsg::SortNotRenumbered), r.status));
    else if (r.status != TDbStatus::Ok)
        s.Prompt().ShowMessage(
            StatusMessage(Msg(r.sorted ? TMsg::SortKeptNumbers : TMsg::SortNotSorted), r.status));
    return r;
}

TDuplicateResult MatchCommand(TDatabaseSession& s, const TDuplicateOptions& options) {
    const TDuplicateResult r = MatchDuplicateGames(s.GameDatabase, s.GameList, options, s.Progress());
    // A refused run changes nothing, so only the refusal is reported.
    if (r.status == TDbStatus::ReadOnly || r.status == TDbStatus::NotOpen) {
        s.Prompt().ShowMessage(StatusMessage(Msg(TMsg::MatchRefused), r.status));
        return r;
    }
    // The list shows what was found, also when marking stopped part-way or the user stopped it.
    if (r.status != TDbStatus::Ok)
        s.Prompt().ShowMessage(StatusMessage(Msg(TMsg::MatchStopped, {r.marked}), r.status));
    else if (r.cancelled)
        s.Prompt().ShowMessage(r.compared == 0 ? Msg(TMsg::MatchCancelledEarly)
                                               : Msg(TMsg::MatchCancelled, {r.compared, r.total, r.marked}));
    // Unreadable games are reported on top of any earlier message.
    if (r.unreadable > 0) s.Prompt().ShowMessage(Msg(TMsg::MatchUnreadable, {r.unreadable}));
    return r;
}

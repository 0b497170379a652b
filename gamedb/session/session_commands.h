#pragma once
// The database window's commands on the whole database, run on its session with what they tell the
// user (through the session's prompt): the window's handlers and the console tool vqdb both call
// these, so a command does the same with and without the window. Each leaves the session's list as
// the window shows it next; the window then only redraws. Interface thread, like the session.

#include "gamedb/list/database_commands.h"
#include "gamedb/list/duplicate_match.h"
#include "gamedb/list/game_list_sort.h"
#include "gamedb/session/database_session.h"

#include <string>

// "<what>: <status text>." for a command that stopped.
std::string StatusMessage(const std::string& what, TDbStatus status);

// "Open database": opens (or, when the user agrees, creates) `fileName` into a record of its own;
// the session's database becomes it only when it opened. A failed open (not a database, a file
// that cannot be read, creation declined) leaves the database that was open open and listed. The
// list is reset when another database was opened.
TOpenResult OpenCommand(TDatabaseSession& s, const std::string& fileName);

// "Copy": the chosen games of the list (selected, else the current one) into `target`, with the
// session's progress; CopyListedGames says how it went.
TCopyResult CopyCommand(TDatabaseSession& s, const std::string& target);

// "CleanUp database": CleanUpDatabase; an error is said. The list becomes every game, the current
// position kept within it.
TCleanUpResult CleanUpCommand(TDatabaseSession& s);

// "Sort games list" by `kind`: SortListedGames; a failure is said.
TSortListResult SortCommand(TDatabaseSession& s, TSortKind kind);

// "Match games" with `options`: MatchDuplicateGames with the session's progress; the list becomes
// the matches. A stop and the damaged games left out are said.
TDuplicateResult MatchCommand(TDatabaseSession& s, const TDuplicateOptions& options);

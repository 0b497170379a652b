#pragma once
// The database window's commands on the open database and its game list, without the window: the
// deleted marks, selection, clean-up, check, copying games to another database, and the player
// names (saved as text, split at capitals), and opening a database with "Create new?". Messages and
// questions go to the prompt given or to that of the database a command works on, long commands
// show the progress they are given (silent by default). Interface thread, like the database it
// works on.

#include "gamedb/list/game_list.h"
#include "gamedb/store/game_database.h"
#include "gamedb/ui_seams/progress.h"
#include "platform/io_status.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Says in `prompt` what an open (or the making of a database) found (OpenStatusMessage), when
// there is anything to say.
void SayOpenStatus(IUserPrompt& prompt, const TOpenStatus& s);

// Opens the database at `files` (OpenDatabaseFiles), saying in `prompt` what the open found. When
// no file of it exists, asks "Create new?" (naming the file) and creates it on OK (Opened; Missing
// when declined; Failed, said, when it cannot be made). When only some of the files exist it says
// "Error Opening database", naming the missing file, and creates nothing.
TOpenResult OpenOrCreateDatabase(const TDbFileNames& files, TGameDatabase& db, IUserPrompt& prompt);

enum class TMarkMode { Clear = 1, Set = 2, Toggle = 3 };

// Changes the deleted mark (flags bit 128) of the game at list position `position` and writes its
// index record back in place.
TDbStatus SetDeletedMark(TGameDatabase& db, const TGameList& list, std::int32_t position, TMarkMode mode);

// The Delete command: with games selected, every selected game gets the mark the first of them (in
// list order) does not have (all cleared when it is marked, else all set); with none selected the
// current game's mark flips. Stops at the first record that cannot be read or written.
TDbStatus DeleteListedGames(TGameDatabase& db, const TGameList& list, std::int32_t current);

// Selects or deselects every listed game.
void SetAllSelected(TGameList& list, bool selected);

struct TCleanUpResult {
    TDbStatus status = TDbStatus::Ok;
    std::int32_t kept = 0, removed = 0;
    std::string message; // the system's reason on an I/O error
};
// Removes the records of games marked deleted from the index file, keeping the order of the others
// (their numbers shift down). The index is rewritten through a temporary file, so an interruption
// leaves the old index whole; with no game marked nothing is written. The move and name files are not
// touched: the blocks of removed games stay as unused bytes. The game count follows, and the current
// position is brought within it.
TCleanUpResult CleanUpDatabase(TGameDatabase& db);

struct TCheckResult {
    std::int32_t faultyGame = 0; // the first game that failed, 0 when all read
    std::string why;             // what was wrong with it
};
// Reads every game into a scratch record (never the main window's game), calling `onGame` with each
// number before it is read; stops at the first game with a name index beyond its list ("ERROR!!!")
// or whose stored moves cannot be read.
TCheckResult CheckDatabase(const TGameDatabase& db, const std::function<void(std::int32_t)>& onGame = {});

// True when the two names lead to the same database files: the names are compared with ".vqb"
// put in place of their extensions, as canonical paths (".." and links resolved) or as one file
// (hard links).
bool SameDatabase(const std::string& a, const std::string& b);

enum class TCopyStatus {
    Copied,       // every chosen game that could be read is in the target, with its names
    SameDatabase, // the target is the open database itself: nothing done
    NothingChosen,
    NotOpened,   // the target could not be opened or created, is read-only, or creation was
                 // declined: "Error Opening database" was shown (with the reason)
    WriteFailed, // the target refused a game or a file call failed: nothing was copied (an existing
                 // target is as it was, or is put back as it was at its next open; a new one is
                 // not made)
    Cancelled,   // the user asked to stop: nothing was copied, as above
};
struct TCopyResult {
    TCopyStatus status = TCopyStatus::Copied;
    std::int32_t copied = 0;     // games now in the target (0 unless Copied)
    std::int32_t unreadable = 0; // chosen games whose moves could not be read: not copied
};
// Copies the chosen games (ChosenListPositions) of `from` into the database `target` (opened, or
// created when the user agrees to "Create new?"), each read into a scratch record; progress "Copy
// games", "Copying..." over the games to copy, cancelled by the user after any game. All or
// nothing: an existing target takes the games as one append (TGameAppend), a new target is built
// under staged names and put in place at the end (TDbReplacement). Every outcome but Copied,
// SameDatabase and NothingChosen is said in `from`'s prompt in one message that says why nothing
// was copied; games left out because they are damaged are said too. Messages name the target,
// never its staged files.
TCopyResult CopyListedGames(const TGameDatabase& from, const TGameList& list, std::int32_t current,
                            const std::string& target, IProgress& progress = SilentProgress());

// The messages of a copy, each kept in one place.
std::string CopyCancelledMessage();
std::string CopyUnreadableMessage(std::int32_t unreadable);

// The player names, sorted ignoring CP1251 letter case (equal names keep their order), one a line
// with CR LF, into `fileName` without its extension plus ".txt"; written through a temporary file.
TIoStatus SavePlayerNames(const TGameDatabase& db, const std::string& fileName);

// A blank before each Latin capital A-Z that is not the first character and does not follow a blank
// ("JohnSmith" becomes "John Smith"); the result is cut to the length a stored name may have.
std::string SplitNameAtCapitals(std::string_view name);
// Every player name through SplitNameAtCapitals; the list is written with the name file at the next
// save or close.
void CorrectNames(TGameDatabase& db);

#pragma once
// The game database: an index file of 52-byte records (".vqb"), a name file (".vqn") and a move
// file (".vqm") that share one base name.
//
// Threads: a TGameDatabase belongs to one thread at a time. The database window's (its
// TDatabaseSession's GameDatabase) is the interface thread's; the autoplay thread opens a record of
// its own. Nothing here is shared between records.
// Errors: operations return a TDbStatus, an open a TOpenStatus that the command which opened says
// (and asks "Create new?" on). What the store must say while it stores and closes (a full name
// list, a name file not written) goes to the record's prompt, which whoever opens it sets (none:
// silent).

#include "gamedb/store/db_file.h"
#include "gamedb/store/db_status.h"
#include "gamedb/store/name_list.h"
#include "gamedb/ui_seams/user_prompt.h"
#include "platform/io_status.h"
#include "rules/game.h"

#include <cstdint>
#include <string>
#include <vector>

struct TGameDatabase {
    bool open = false;
    bool readOnly = false;
    std::string indexFileName, nameFileName, moveFileName;
    TDbFile indexFile;
    TNameList players, tournaments, sites;
    TDbFile moveFile;
    std::int32_t currentGame = 0;
    std::int32_t gameCount = 0;
    std::uint8_t databaseType = 0;
    bool namesChanged = false; // a name was added since the name file was last written
    // Why an open made the database read-only, as a clause ("" when it may be written or read-only
    // was asked for).
    std::string readOnlyReason;
    // Bytes of the index file that are the database's, -1 for all: a read-only view that leaves out
    // the games of an append that could not be undone.
    std::int64_t indexLimit = -1;
    // Where the store's messages go while it stores and closes (not owned; kept by open and close;
    // none: silent).
    IUserPrompt* prompt = nullptr;

    IUserPrompt& Prompt() const { return prompt ? *prompt : SilentPrompt(); }
};

// A game header with its five names, as game lists and header editing use it.
struct TQuickGameHeader {
    TGameIndexRecord header;
    std::string white, black, annotator, tournament, site;
};

enum class TOpenMode { ReadWrite, ReadOnly };

enum class TOpenResult {
    Opened,  // open (db.readOnly says whether it may be written)
    Missing, // no file of the database exists; nothing created
    Partial, // the index or the move file is missing; nothing created
    Failed,  // the files are there but cannot be opened (or a new database could not be made)
};

// What stopped an open (or the making of a new database).
enum class TOpenFault {
    None,
    NotAFile,        // `file` is a folder, a pipe or a device
    CannotOpen,      // `file` cannot be opened: `why`
    WrongType,       // the move file's type byte is outside 20..29 (or missing)
    CannotReadNames, // the name file cannot be read: `why`
    CannotCreate,    // a new database could not be made: `why`
    NotWritable,     // a new database opened only read-only: the notes say why
};

// What an open found, for the command that opened to say and to decide on. The store itself says
// nothing while it opens.
struct TOpenStatus {
    TOpenResult result = TOpenResult::Missing;
    TOpenFault fault = TOpenFault::None; // Failed: what failed
    // The file it concerns: NotAFile, CannotOpen that file, WrongType the move file,
    // CannotReadNames the name file; Partial the index or move file that is missing.
    std::string file;
    std::string why; // CannotOpen, CannotReadNames, CannotCreate: the reason
    // For the user, in this order: what the open finished or undid (a replacement, a copy) and why
    // it opened read-only.
    std::vector<std::string> notes;
    bool readOnly = false;   // opened, but may not be written
    std::string readOnlyWhy; // why, as a clause ("" when read-only was asked for)
    // The files were recovered where the folder can be written and nothing is left pending: a
    // database made at once after this open need not look again (TDbReplacement::Begin).
    bool recovered = false;
};

// Opens the database whose files are `files` (DatabaseFileNames, computed once by the caller).
// First it finishes or clears what an interrupted replacement of it left (RecoverDatabaseFiles,
// gamedb/store/db_file.h), so it always finds a whole database. A missing index or move file leaves it
// closed (Missing, Partial: the caller decides); a type byte outside 20..29 is WrongType; a name
// that is a folder, a pipe or a device, or files that cannot be opened, are Failed with the reason.
// It opens read-only, saying why in the notes, when the folder cannot be written or the index or
// move file cannot be opened for writing (not said when read-only was asked for), the name file is
// missing (empty lists: new names would rename the old games), the index ends in a partial record,
// or an interrupted replacement cannot be finished there, or an interrupted append (copy) cannot be
// undone there (then only the games before the append are read). db.readOnlyReason then says why.
// Index and move files that exist are never replaced here. Nothing is said: OpenStatusMessage.
TOpenStatus OpenDatabaseFiles(const TDbFileNames& files, TGameDatabase& db,
                              TOpenMode mode = TOpenMode::ReadWrite);
// Creates an empty database at `files` (replacing files of those names as one step, see
// TDbReplacement) and leaves it open; Failed, with the database closed, when it cannot be made or
// opened for writing. `recovered` as TOpenStatus::recovered of an open of the same pass.
TOpenStatus CreateNewDatabase(const TDbFileNames& files, TGameDatabase& db, bool recovered = false);
// What the user is told of an open: the notes and then what failed, one line each ("" for
// nothing). A wrong type byte is said alone.
std::string OpenStatusMessage(const TOpenStatus& s);
// What the user is told when only one of the index and move files is there: "Error Opening
// database", naming the missing file.
std::string OpenPartialMessage(const TOpenStatus& s);
// The question before a database is created: "Create new?" with the name of the index file.
std::string CreateNewQuestion(const TDbFileNames& files);

// For callers that hold a name and have set the record's prompt (the start-up, the autoplay
// thread, tools): OpenDatabaseFiles and CreateNewDatabase on DatabaseFileNames(fileName), what they
// found said in the record's prompt. CreateDatabase is false with the database closed when it
// cannot be made.
TOpenResult OpenDatabase(const std::string& fileName, TGameDatabase& db,
                         TOpenMode mode = TOpenMode::ReadWrite);
bool CreateDatabase(const std::string& fileName, TGameDatabase& db);
// Creates the empty files of a database under the names given, which must not exist, and opens
// it: the staged files of a replacement, which the caller builds and then commits.
TIoStatus CreateDatabaseFiles(const TDbFileNames& files, TGameDatabase& db);
// Writes the three name lists to the name file (through a temporary file).
bool SaveDatabase(TGameDatabase& db);
// Saves the name lists when they changed, closes the files and clears the lists.
void CloseDatabase(TGameDatabase& db);

// Number of complete records in the index file (0 when closed).
std::int32_t IndexRecordCount(const TGameDatabase& db);
TDbStatus ReadIndexRecord(const TGameDatabase& db, std::int32_t n, TGameIndexRecord& r);
TDbStatus WriteIndexRecord(TGameDatabase& db, std::int32_t n, const TGameIndexRecord& r);
// Replaces the whole index file by `records` (through a temporary file), for callers that
// reorder or drop games; the game count follows. On failure the index is as it was (and open), and
// `reason` says why.
TDbStatus ReplaceIndexFile(TGameDatabase& db, const std::vector<TGameIndexRecord>& records,
                           std::string* reason = nullptr);

// Reads game n. keep = false resets the game first. A damaged game returns Damaged with its
// header and names read and an empty tree.
TDbStatus ReadGame(const TGameDatabase& db, std::int32_t n, bool keep, TGame& g);
// Stores g as game n, or appends it when n is 0. Sets g's name indices, full-move count, flags
// and block place. The block is written before the record that points to it. With saveNames
// the name file is rewritten at once when a name was added. The game count is not changed.
TDbStatus WriteGame(TGame& g, std::int32_t n, TGameDatabase& db, bool saveNames);

// The name at an index, or "ERROR!!!" past the end of the list.
std::string PlayerName(std::uint32_t index, const TGameDatabase& db);
std::string TournamentName(std::uint32_t index, const TGameDatabase& db);
std::string SiteName(std::uint32_t index, const TGameDatabase& db);

// One game's header with names, in `db`. Writing looks up or appends the
// five names, rewrites the name file when one was added, and stores the record otherwise as
// the header holds it.
TDbStatus ReadQuickHeader(const TGameDatabase& db, std::int32_t n, TQuickGameHeader& h);
TDbStatus WriteQuickHeader(TGameDatabase& db, std::int32_t n, TQuickGameHeader& h);

// Name file text: one line per name, "^" players, "*" tournaments, "@" sites, CR LF ends.
std::string FormatNameFile(const TGameDatabase& db);
// Fills the three lists from name file text; other lines are skipped, names made storable (cut to
// 254, a NUL becomes a blank).
void ParseNameFile(const std::string& text, TGameDatabase& db);
bool ReadNameLists(TGameDatabase& db);
bool WriteNameLists(TGameDatabase& db);

// The position after the move of `node` (node 0: the start position). False, with the start
// position, when the node is out of range, free, or its parent chain is broken.
bool PositionAtNode(int node, const TGame& g, TBoard& board);

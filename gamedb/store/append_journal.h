#pragma once
// The rollback journal of an append to an existing database (copying games into it), and undoing an
// append that did not finish.
//
// An append is one step for whoever opens the database next: before its first byte is written, the
// journal "NAME.vqb~append" (written to a temporary file, synced, renamed, the folder synced) holds
// the three files' sizes. The games' blocks, index records and new names are then written past
// those sizes, the files synced, and removing the journal commits the append. A journal that is
// still there means the append did not commit: the next open (or append, or replacement) cuts the
// three files back to the recorded sizes before it reads anything. Where that cannot be done (the
// folder cannot be written, a file refuses the cut) the database is read as it was before the
// append: only the recorded bytes of the index and the name file are read.
//
// Files are named by their paths (UTF-8); notes for the user are UTF-8 too. Threads: as
// gamedb/store/db_file.h.

#include "platform/io_status.h"

#include <cstdint>
#include <string>
#include <string_view>

// The sizes of a database's three files before an append.
struct TAppendSizes {
    std::uint64_t index = 0, names = 0, moves = 0;
    bool operator==(const TAppendSizes&) const = default;
};

// "NAME.vqb~append" for the index file "NAME.vqb".
std::string AppendJournalFileName(const std::string& indexFile);

// The journal's text: the process that appends, and the sizes; and reading it back. The parser
// takes only what the formatter writes (no leading zeros, no blanks, every line ended), a process
// id above 0, and sizes a database can have: a whole number of index records, at least the move
// file's type byte.
std::string FormatAppendJournal(const TAppendSizes& sizes, long pid);
TIoStatus ParseAppendJournal(std::string_view text, TAppendSizes& sizes, long& pid);

// The appends this process is running, by index file (whatever name it is opened by): an open
// meanwhile (of another record of the same database) must leave them alone, as it leaves those of
// other processes that run.
void SetAppendRunning(const std::string& indexFile, bool running);

// The files of one database, by path.
struct TAppendFiles {
    std::string index, names, moves;
};

// Cuts each file back to its recorded size and syncs it. Refuses (changing nothing) when a file is
// missing, no regular file, or shorter than its size: then the journal does not describe it.
TIoStatus CutBackAppend(const TAppendFiles& files, const TAppendSizes& sizes);

struct TAppendRecovery {
    bool found = false;   // a journal was there
    bool pending = false; // it is still there: the database may only be read, and only `sizes` of it
    TAppendSizes sizes;   // what the journal recorded (when it could be read)
    bool sized = false;   // `sizes` holds the journal's sizes
    std::string note;     // what was found or done; "" when there was no journal
    std::string why;      // when pending: why it cannot be written, as a clause
};
// Undoes an append whose journal is still there and whose process no longer runs (nor runs it
// here): cuts the files back, syncs them, removes the journal and syncs the folder. With
// `canWrite` false, while the append runs, or when any step fails, nothing more is done and the
// result is pending.
TAppendRecovery RollBackAppend(const TAppendFiles& files, bool canWrite);

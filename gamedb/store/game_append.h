#pragma once
// Appending games to an open database as one step: whoever opens it next finds every appended game
// with its names, or none of them, whatever call fails and wherever the process stops. Copying into
// an existing database appends through it.
//
// Begin records the three files' sizes in the rollback journal (gamedb/store/append_journal.h) before
// anything is appended. Append stores each game after the last one (its block, then its index
// record; new names go to the lists in memory). Commit appends the new names to the name file as
// lines of their kinds (a name's index is its position among the lines of its kind, so the old
// names keep theirs), syncs the three files and removes the journal: that removal is the commit.
// RollBack, or destroying a begun append before Commit, cuts the files back to the recorded sizes
// and the lists and game count of the record back to what they were.
//
// Threads: the database's. The record must not be written by anything else between Begin and
// Commit or RollBack.

#include "gamedb/store/append_journal.h"
#include "gamedb/store/game_database.h"
#include "platform/io_status.h"

#include <cstddef>
#include <cstdint>
#include <string>

enum class TAppendOutcome {
    Done,        // every appended game is in the database with its names
    Undone,      // nothing appended is left: the three files are byte for byte as at Begin
    UndoPending, // the files could not be cut back now: the journal stays and the next open undoes
                 // the append; the record is read-only meanwhile and shows only the old games
};

struct TAppendResult {
    TAppendOutcome outcome = TAppendOutcome::Undone;
    std::string failed;    // Commit: the step that failed, so that the append was rolled back
    std::string notUndone; // UndoPending: why the files could not be cut back now
    std::string warning;   // Done: the folder could not be synced after the journal was removed
};

class TGameAppend {
  public:
    explicit TGameAppend(TGameDatabase& db) : m_db(db) {}
    ~TGameAppend();
    TGameAppend(const TGameAppend&) = delete;
    TGameAppend& operator=(const TGameAppend&) = delete;

    // Writes names the record holds unsaved, then the journal. Fails, with nothing appended, on a
    // closed or read-only database, an index that ends in a partial record, or a journal that
    // cannot be written.
    TIoStatus Begin();
    // Stores `g` as the next game (WriteGame with number 0, names not yet written) and counts it.
    TDbStatus Append(TGame& g);
    // Done, or, when any step fails, the append rolled back (Undone or UndoPending).
    TAppendResult Commit();
    // Undoes everything since Begin.
    TAppendResult RollBack();

  private:
    TGameDatabase& m_db;
    bool m_begun = false;
    TAppendSizes m_sizes;
    bool m_namesEndInLine = true; // the name file ends with a line break (or is empty)
    std::size_t m_players = 0, m_tournaments = 0, m_sites = 0;
    std::int32_t m_gameCount = 0;
};

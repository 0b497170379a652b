#pragma once
// Building an opening book: every position after a move of the given games, merged with the
// records already in the book file, sorted by (key, side), one record per pair.
//
// Threads: a TBookBuilder belongs to one thread, which must not call it again before it returns; it
// sorts and writes its full buffers on a thread of its own, joined before the next one starts, at
// Finish and at destruction. BuildBookFile runs on the interface thread.

#include "gamedb/book/book_positions.h"
#include "gamedb/book/book_record.h"
#include "gamedb/store/game_database.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Positions are kept in a buffer of a bounded size; a full buffer is sorted and written to a
// temporary file (made in the spill folder and unlinked at once, so nothing is left behind) while
// the next one fills, and Finish merges those sorted runs with the last one: memory stays that of
// three buffers (the one filling, the one being written, the sort's scratch) whatever the number of
// games.
class TBookBuilder {
  public:
    TBookBuilder();
    ~TBookBuilder();
    TBookBuilder(const TBookBuilder&) = delete;
    TBookBuilder& operator=(const TBookBuilder&) = delete;

    // Positions held in memory before they go to a run on disk (at least 1), and the folder the
    // runs go to (default: the system's temporary folder).
    void SetRunLimit(std::size_t positions) { m_runLimit = positions ? positions : 1; }
    void SetSpillFolder(std::string folder) { m_spillFolder = std::move(folder); }
    // Why the last AddGameToBook or Finish failed (a run could not be written or read), or "".
    const std::string& Error() const { return m_error; }

    // Room for `positions` more positions without growing (up to the run limit).
    void Reserve(std::size_t positions);
    // The records of an existing book, `count` records of 32 bytes in file order (sorted or not;
    // equal pairs are merged like the others).
    void AddFileRecords(const std::uint8_t* bytes, std::size_t count);
    // Adds every position after a move of `g`, in the main line and in every variation, made in g's
    // own variant from its start position with the side its header names. Main-line positions
    // count the game's result (1-0, draw, 0-1; a game without a result or lost on time counts
    // nothing); the book mark comes from the move mark. A game whose variant or start key is not
    // valid adds nothing.
    void AddGameToBook(const TGame& g);
    // Positions added so far (file records not included).
    std::size_t PositionCount() const { return m_spilled + m_entries.size(); }

    // Sorts and merges everything added: counters summed (stopping at 65,535), the larger mark and
    // comment number kept (a stored mark above 7 counts as 0), the other bytes of the earliest
    // record of each pair (the file's, when it has one). Hands the records to `sink` in order, in
    // chunks of whole records; stops when the sink returns false. Returns the number of records, or
    // -1 when the sink or a run failed (Error() then says which). The builder is empty afterwards.
    std::int64_t Finish(const std::function<bool(const std::uint8_t* data, std::size_t n)>& sink);
    // Finish into one buffer.
    std::vector<std::uint8_t> Finish();

    // A position packed into two words that sort as (key, side) do, with the result and the mark
    // in the low bits (gamedb/book/book_positions.h).
    using TEntry = TBookEntry;
    // Adds the positions of one game as TBookWalker lists them, data[0..count) (they go whole into
    // one run).
    void AddPositions(const TEntry* data, std::size_t count);

  private:
    // Hands the buffer to a thread that sorts it and appends it to the run file; false (with
    // m_error) when that fails, or when the run before failed.
    bool Spill();
    // Waits for the thread of the last Spill; false (with m_error) when its run failed.
    bool WaitForSpill();
    // Sorts `entries` by (hi, lo).
    void SortEntries(std::vector<TEntry>& entries);
    // Spills the buffer when `positions` more would not fit in the run; false when that fails.
    bool MakeRoom(std::size_t positions);

    std::vector<TBookRecord> m_file;
    std::vector<TEntry> m_entries;
    std::vector<TEntry> m_sortBuffer; // the radix sort's scratch, as long as the largest run
    // The run being sorted and written by m_spiller, which alone touches it, m_sortBuffer and the run
    // file until it is joined; m_spillError is its failure, read after the join.
    std::vector<TEntry> m_spilling;
    std::thread m_spiller;
    std::string m_spillError;
    std::size_t m_runLimit;
    std::string m_spillFolder;
    std::string m_error;
    int m_runFile = -1;
    std::vector<std::size_t> m_runs; // positions in each run on file, in file order
    std::size_t m_spilled = 0;
    TBookWalker m_walker;
};

// Called every 100th game with the number of games read so far.
using TBookProgress = std::function<void(int gamesRead)>;

struct TBookBuildReport {
    bool ok = false;
    bool cancelled = false;     // the user stopped it: the book is as it was
    std::int64_t records = 0;   // records written
    std::int64_t positions = 0; // positions added from the games
    int skippedGames = 0;       // games the database could not give (damaged, unreadable)
    std::string error;          // what failed, with the system's reason
    std::string warning;        // a build that is done, but not as safely as it should be
};

// Adds the games `games` (numbers in `db`, in this order) to the book `fileName`: reads the book
// when it exists (a missing file starts empty; any other failure to read it stops the build
// before anything is written), reads each game into a scratch record (a game the database reports
// damaged is skipped and counted), and replaces the file with the sorted, merged records through
// a temporary file, so on any error the old book is left as it was. The games are read in the order
// of their blocks in the move file (the book does not depend on the order). `stopRequested` (when
// given) is asked after each progress step: true abandons the build, leaving the old book.
TBookBuildReport BuildBook(const std::string& fileName, const TGameDatabase& db,
                           const std::vector<std::int32_t>& games, const TBookProgress& progress,
                           const std::function<bool()>& stopRequested = {});

// The "Build tree" command: closes the program's book, BuildBook, shows "Total " and the number of
// records (or the error) through `prompt`, and reopens the current variant's book (a book that
// cannot be read is reported there too).
TBookBuildReport BuildBookFile(const std::string& fileName, const TGameDatabase& db,
                               const std::vector<std::int32_t>& games, const TBookProgress& progress,
                               IUserPrompt& prompt, const std::function<bool()>& stopRequested = {});

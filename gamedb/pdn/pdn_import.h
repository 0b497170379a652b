#pragma once
// PDN import: the games of a PDN file into a new game database.
//
// The reader (TPdnReader) turns bytes into games and reports, with no file or database: the fuzz
// entry, the benchmark and the tests call it. The driver (ImportPdnDatabase) reads the file, builds
// the database under staged names and puts it in place at the end, shows the progress, writes
// the log of the games not read whole beside the database, and ends with a message.
// Texts of the store are CP1251; messages are UTF-8 in the user's language; file names are the file
// system's (UTF-8).
// Threads: one import on one thread (the interface thread for the database window).

#include "gamedb/pdn/pdn_reader.h"
#include "gamedb/store/game_database.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class IProgress;
class IUserPrompt;

// How one game was read.
struct TPdnGameReport {
    std::int64_t number = 0;               // the game's number in the file, from 1
    std::int64_t line = 0;                 // the line it begins on
    std::string firstLine;                 // that line (CP1251, cut to 200 characters)
    std::string white, black, event, date; // the tag values as written (CP1251)
    bool whole = true;                     // read whole: nothing below is set
    bool empty = false;                    // neither a tag nor a move nor unread text: not a game
    std::string reason;                    // why not
    std::string unread;                    // the text not read into the game
};

// Reads one game text into `g`: the tags first, so that GameType (20, 21, 22, 23, 25, 26, 29)
// sets the game's variant, which FEN, White/Black and the moves then follow; without it the game is
// of `currentVariant`. A GameType of no variant or a FEN that cannot be read stores the game deleted
// without moves; an unmatched move stores what was read, marked deleted. A text with no readable
// tag and no move (a line holding only "[") sets report.empty: there is nothing to store.
// `usedSlots`: g's slots past it are as InitGame leaves them, so only those up to it are cleared.
void ReadPdnGame(const TPdnGameText& text, TGameType currentVariant, TGame& g, TPdnGameReport& report,
                 int usedSlots = MaxNodes);

// Bytes to games.
class TPdnReader {
  public:
    TPdnReader(std::string_view bytes, TGameType currentVariant) : m_text(bytes), m_variant(currentVariant) {}
    // Reads `source` through a buffer of `bufferBytes` (see TPdnTextReader).
    TPdnReader(IPdnByteSource& source, TGameType currentVariant, std::size_t bufferBytes = PdnReadBufferBytes)
        : m_text(source, bufferBytes), m_variant(currentVariant) {}
    // The next game; false at the end of the bytes or at a read error (Failed). When `g` is the
    // game of the last call, only the slots that call filled are cleared: between the calls the
    // caller may store the game but must not change its nodes.
    bool Next(TGame& g, TPdnGameReport& report);
    std::int64_t Offset() const { return m_text.Offset(); }
    bool Failed() const { return m_text.Failed(); }

  private:
    TPdnTextReader m_text;
    TGameType m_variant;
    TPdnGameText m_game;
    std::int64_t m_number = 0;
    const TGame* m_last = nullptr; // the game of the last call, its slots 1..m_lastSlots filled
    int m_lastSlots = 0;
};

// One line of the import log for a game not read whole: its numbers in the file and the database,
// its first line, White, Black, Event, Date, the reason and the whole unread text.
std::string PdnLogEntry(const TPdnGameReport& report, std::int64_t databaseNumber);

enum class TPdnImportStatus {
    Done,        // the whole file was read
    Cancelled,   // the user kept the existing database, or stopped the import: nothing changed
    Refused,     // nothing changed: the target is the open database, or a bad variant
    CannotOpen,  // nothing changed: the file cannot be opened or read to its end
    WriteFailed, // stopped when the store refused a game (a name list full); the games before it
                 // are in the new database
    CannotCreate // nothing changed: the database cannot be made or put in place, or a file error
                 // (a full or failing disk) stopped the import
};

struct TPdnImportResult {
    TPdnImportStatus status = TPdnImportStatus::Done;
    std::int64_t games = 0;       // games stored
    std::int64_t whole = 0;       // of those, read whole
    std::string databaseFileName; // the index file of the new database
    std::string logPath;          // the log written, "" when every game was read whole
    std::string message;          // the closing message shown
};

// The database an import of `pdnFileName` makes by default: its name with ".vqb".
std::string PdnImportDatabaseName(const std::string& pdnFileName);

// Imports the PDN file into a new database `databaseFileName` ("" for PdnImportDatabaseName),
// games without a GameType tag in `currentVariant`. An existing database of that name is replaced
// only when `prompt` confirms; the open database `open` (when given) is never replaced, nor a name that
// is a folder. The new database is built under staged names beside it and put in place as one step
// at the end (TDbReplacement, gamedb/store/db_file.h), so a cancelled or failed import, or one killed on
// the way, leaves the old files as they were; once put in place it stays, even when a rename is
// left for the next open to finish. Progress "Import PDN Database" over the file's bytes, stepped
// every 100th game; a stop asked there abandons the new database. The file is read through a buffer
// of `bufferBytes` (see TPdnTextReader), so memory does not grow with the file. A text with neither
// tags nor moves is not stored; the log names its line. The closing message (games imported, read
// whole, the log's path) and any refusal go to `prompt`; a message that says "nothing imported"
// means nothing changed.
TPdnImportResult ImportPdnDatabase(const std::string& pdnFileName, const std::string& databaseFileName,
                                   TGameType currentVariant, IUserPrompt& prompt, IProgress& progress,
                                   const TGameDatabase* open = nullptr,
                                   std::size_t bufferBytes = PdnReadBufferBytes);

// The games of a PDN source for an import, read on threads of their own: one splits the bytes into
// game texts in file order, workers read the texts into games (TPdnReader's games and reports),
// and the caller takes them in file order while the next ones are read.
// Threads: one caller thread. The source is read by the feed's splitting thread alone from the
// construction until Next returns false or the feed is destroyed; destroying it stops and joins
// its threads.
class TPdnGameFeed {
  public:
    TPdnGameFeed(IPdnByteSource& source, TGameType currentVariant, std::size_t bufferBytes, int workers = 2);
    ~TPdnGameFeed();
    TPdnGameFeed(const TPdnGameFeed&) = delete;
    TPdnGameFeed& operator=(const TPdnGameFeed&) = delete;

    // The next game as TPdnReader::Next gives it, and the bytes of the source read up to its end
    // (TPdnReader::Offset); both valid until the next call, and the game the caller's to store
    // (WriteGame sets its header). False at the end of the source or at a read error (then Failed).
    bool Next(TGame*& game, const TPdnGameReport*& report, std::int64_t& offset);
    // The source failed to read; asked once Next returned false.
    bool Failed() const;

  private:
    static constexpr std::size_t BatchGames = 16;
    static constexpr std::size_t Slots = 8; // batches in flight
    struct TItem {
        TPdnGameText text;
        std::int64_t number = 0, offset = 0;
        std::unique_ptr<TGame> game = std::make_unique<TGame>();
        int usedSlots = MaxNodes; // the slots of `game` the last game read into it filled
        TPdnGameReport report;
    };
    struct TBatch {
        std::vector<TItem> items = std::vector<TItem>(BatchGames);
        std::size_t count = 0;
        bool parsed = false;
    };
    void Split(IPdnByteSource& source, std::size_t bufferBytes);
    void Parse();

    TGameType m_variant;
    std::vector<TBatch> m_batches;
    // Guarded by m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_split = 0;   // batches whose texts are in
    std::size_t m_parsing = 0; // batches handed to a worker
    std::size_t m_taken = 0;   // batches the caller is done with
    bool m_ended = false;      // the splitter read the whole source (or failed)
    bool m_failed = false;     // the source failed to read
    bool m_stop = false;       // the caller went away
    // The caller's side.
    std::size_t m_batch = 0, m_item = 0;
    bool m_holding = false;
    std::vector<std::thread> m_threads;
};

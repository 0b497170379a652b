#pragma once
// PDN export: games as PDN text, CP1251 with CR LF line ends, that this program and others read
// back. Per game: the tags (White and Black by the variant's colours, Event, Site, Round, Date with
// "?" for unknown parts, Termination for a loss on time, Result, GameType, and FEN for a set-up
// start or when the other side moves first), an empty line, the whole move tree on one line
// (comments in braces, marks as numeric annotation glyphs, variations nested in parentheses,
// no move numbers), the result, and an empty line.
// Re-entrant; the export of a list runs on the thread that owns the database.

#include "gamedb/store/game_database.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class IProgress;

// The FEN tag line of the game's start ("[FEN \"W:W21,22:B1,2.\"]" with CR LF), or "" for the
// variant's standard start with the first side to move.
std::string WritePdnFen(const TGame& g);

// The whole PDN text of one game.
std::string PdnGameText(const TGame& g);
// Appends it to `out` (reads nodes 1..node count only).
void AppendPdnGameText(const TGame& g, std::string& out);

// Appends one game to `out`; false when the stream fails.
bool WritePdnGame(const TGame& g, std::ostream& out);

struct TPdnExportResult {
    bool ok = true;
    std::int64_t written = 0; // games written
    std::int64_t damaged = 0; // games that could not be read from the database, not written
    bool cancelled = false;   // the user stopped it: the games written before stay in the file
    std::string message;      // for the user, "" when all went well
};

// The file an export to the name the user chose writes: that name without its extension + ".pdn".
std::string PdnExportFileName(const std::string& chosen);

// Appends games `games` (numbers in `db`, in this order) to the file `pdnFileName` (created when
// missing), with progress "Export to PDN" stepped every 100th game (a stop asked there ends it). A failed
// open or write stops the export and is reported in the result; the games written before stay in the file.
TPdnExportResult ExportPdnGames(const TGameDatabase& db, const std::vector<std::int32_t>& games,
                                const std::string& pdnFileName, IProgress& progress);

// The PDN text of a list of games of a database, read and written on worker threads in batches
// while the caller writes out the texts before, in the order of the list (ExportPdnGames and vqdb).
// Threads: one caller thread. The workers read the database's index and move files (positioned
// reads) and nothing else of it, so nothing may change the database while a feed lives; destroying
// the feed stops and joins them.
class TPdnExportFeed {
  public:
    // Games `games` (numbers in `db`, in this order); `games` must outlive the feed.
    TPdnExportFeed(const TGameDatabase& db, const std::vector<std::int32_t>& games, int workers = 2);
    ~TPdnExportFeed();
    TPdnExportFeed(const TPdnExportFeed&) = delete;
    TPdnExportFeed& operator=(const TPdnExportFeed&) = delete;

    // How the next game of the list was read (Ok, or the status ReadGame gives), and when Ok its
    // whole PDN text (PdnGameText), valid until the next call. False past the last game.
    bool Next(TDbStatus& status, std::string_view& text);

  private:
    static constexpr std::size_t BatchGames = 64;
    static constexpr std::size_t Slots = 8; // batches in flight
    struct TBatch {
        std::size_t first = 0, count = 0; // games first .. first + count - 1 of the list
        std::vector<TDbStatus> status;    // of each game
        std::vector<std::size_t> end;     // where each game's text ends
        std::string text;                 // the texts, one after the other
        bool written = false;
    };
    void Work();

    const TGameDatabase& m_db;
    const std::vector<std::int32_t>& m_games;
    std::vector<TBatch> m_batches;
    std::size_t m_batchCount;
    // Guarded by m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_handedOut = 0; // batches given to a worker
    std::size_t m_taken = 0;     // batches the caller is done with
    bool m_stop = false;
    // The caller's side.
    std::size_t m_next = 0; // the next game of the list
    std::vector<std::thread> m_threads;
};

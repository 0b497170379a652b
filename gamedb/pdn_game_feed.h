#pragma once
// The games of a PDN source for an import, read on threads of their own: one splits the bytes into
// game texts in file order, workers read the texts into games (TPdnReader's games and reports),
// and the caller takes them in file order while the next ones are read.
//
// Threads: one caller thread. The source is read by the feed's splitting thread alone from the
// construction until Next returns false or the feed is destroyed; destroying it stops and joins
// its threads.

#include "gamedb/pdn_import.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

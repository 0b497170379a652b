/*
 * Reads an import's games on threads, through a ring of Slots batches of up to BatchGames texts
 * each. The splitter fills batch b only after the caller has handed back batch b − Slots, and
 * publishes it by raising m_split. Workers claim batches in order through m_parsing and mark each
 * one parsed. Next waits until the caller's batch is parsed, hands out its items one by one, and
 * returns the slot by raising m_taken. Every counter and flag changes under m_mutex, and each
 * change is announced on m_changed.
 */
#include "gamedb/pdn_game_feed.h"

#include "gamedb/pdn_tags.h"

#include <algorithm>

TPdnGameFeed::TPdnGameFeed(IPdnByteSource& source, TGameType currentVariant, std::size_t bufferBytes,
                           int workers)
    : m_variant(currentVariant), m_batches(Slots) {
    m_threads.emplace_back([this, &source, bufferBytes] { Split(source, bufferBytes); });
    // One splitting thread plus 1 to 8 workers: workers = 0 gives one worker and 20 gives eight.
    for (int w = 0; w < std::clamp(workers, 1, 8); ++w)
        m_threads.emplace_back([this] { Parse(); });
}

TPdnGameFeed::~TPdnGameFeed() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void TPdnGameFeed::Split(IPdnByteSource& source, std::size_t bufferBytes) {
    TPdnTextReader reader(source, bufferBytes);
    std::int64_t number = 0;
    for (std::size_t b = 0;; ++b) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Batch b reuses the slot of batch b − Slots, so it waits until the caller is done
            // with that one; batch 8 waits for m_taken to reach 1.
            m_changed.wait(lock, [&] { return m_stop || b < m_taken + Slots; });
            if (m_stop) return;
        }
        // The batch is free: no other thread touches it until it is counted in m_split.
        TBatch& batch = m_batches[b % Slots];
        batch.count = 0;
        bool end = false;
        while (batch.count < BatchGames) {
            TItem& item = batch.items[batch.count];
            if (!reader.Next(item.text)) {
                end = true;
                break;
            }
            // Games are numbered from 1 in file order; the offset is the bytes read up to the end
            // of this game's text.
            item.number = ++number;
            item.offset = reader.Offset();
            ++batch.count;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            batch.parsed = false;
            // An empty last batch is not published, so Next never gets a batch without items.
            if (batch.count > 0) ++m_split;
            if (end) {
                m_ended = true;
                m_failed = reader.Failed();
            }
        }
        m_changed.notify_all();
        if (end) return;
    }
}

void TPdnGameFeed::Parse() {
    for (;;) {
        std::size_t b;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || m_parsing < m_split || m_ended; });
            // The wait passes on a stop, on work, or at the end; at the end with no batch left the
            // worker leaves.
            if (m_stop || m_parsing == m_split) return; // stopped, or every batch is handed out
            b = m_parsing++;
        }
        TBatch& batch = m_batches[b % Slots];
        for (std::size_t i = 0; i < batch.count; ++i) {
            // As TPdnReader::Next.
            TItem& item = batch.items[i];
            item.report = {};
            item.report.number = item.number;
            item.report.line = item.text.firstLine;
            item.report.firstLine = PdnTextToCp1251(item.text.firstLineText);
            // The game object is reused from the slot's last round; usedSlots passes how many of
            // its slots the previous game filled, and then takes this game's count for the next
            // round.
            ReadPdnGame(item.text, m_variant, *item.game, item.report, item.usedSlots);
            item.usedSlots = item.game->header.nodeCount;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            batch.parsed = true;
        }
        m_changed.notify_all();
    }
}

bool TPdnGameFeed::Next(TGame*& game, const TPdnGameReport*& report, std::int64_t& offset) {
    // The item handed out by the last call stays valid until here: only after a batch's last item
    // is its slot returned, and only then can the splitter overwrite it.
    if (m_holding && ++m_item == m_batches[m_batch % Slots].count) {
        // The batch is done: back to the splitter.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_taken = ++m_batch;
        }
        m_changed.notify_all();
        m_item = 0;
        m_holding = false;
    }
    if (!m_holding) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] {
            // Workers can finish out of order; the caller still waits for its own batch, which
            // keeps file order.
            return (m_batch < m_split && m_batches[m_batch % Slots].parsed) ||
                   (m_ended && m_batch == m_split);
        });
        // False is returned only at the end, once every published batch has been taken.
        if (m_batch == m_split) return false;
        m_holding = true;
    }
    TItem& item = m_batches[m_batch % Slots].items[m_item];
    game = item.game.get();
    report = &item.report;
    offset = item.offset;
    return true;
}

bool TPdnGameFeed::Failed() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failed;
}

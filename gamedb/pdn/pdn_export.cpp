/*
 * Turns stored games into PDN text and writes a list of them to a file. TMoveWriter walks a game's
 * move tree, and AppendPdnGameText puts the tags, the FEN and that move text together.
 * TPdnExportFeed reads and formats batches of games on worker threads, sharing a fixed ring of
 * batch slots with its one caller under a single mutex. ExportPdnGames takes the feed's texts in
 * list order and appends them to the file in large writes, with progress and cancel.
 */
#include "gamedb/pdn/pdn_export.h"

#include "gamedb/pdn/fen.h"
#include "gamedb/pdn/pdn_moves.h"
#include "gamedb/pdn/pdn_tags.h"
#include "gamedb/store/game_block.h"
#include "gamedb/store/game_block_reader.h"
#include "gamedb/text/message_table.h"
#include "gamedb/ui_seams/progress.h"
#include "platform/codepage.h"
#include "rules/file_names.h"
#include "rules/movegen.h"
#include "rules/notation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>

namespace {

constexpr const char* Eol = "\r\n";
// 1 MiB: the text gathered before one write to the file.
constexpr std::size_t ExportChunkBytes = std::size_t(1) << 20;

// A tag line; the value escaped, a line break in it (which would end the tag) a blank.
void Tag(std::string& out, const char* key, std::string_view value) {
    out += '[';
    out += key;
    out += " \"";
    for (const char c : value) {
        if (c == '\r' || c == '\n') {
            out += ' ';
            continue;
        }
        // The same escape as EscapePdnTagValue, so ParsePdnTag reads the value back unchanged.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += "\"]";
    out += Eol;
}

// Braces would end the comment for other readers: they become parentheses; line breaks blanks.
void Comment(std::string& out, const std::string& text) {
    // An empty comment writes nothing at all, not even "{ }".
    if (text.empty()) return;
    out += "{ ";
    // Only the part appended after `at` is rewritten, so text already in `out` keeps its own
    // braces.
    const std::size_t at = out.size();
    out += text;
    // Most comments hold none of those characters: looked for with memchr first.
    const char* data = text.data();
    const std::size_t size = text.size();
    if (!std::memchr(data, '{', size) && !std::memchr(data, '}', size) && !std::memchr(data, '\r', size) &&
        !std::memchr(data, '\n', size)) {
        out += " } ";
        return;
    }
    for (char* c = out.data() + at; c != out.data() + out.size(); ++c) {
        switch (*c) {
        case '{':
            *c = '(';
            break;
        case '}':
            *c = ')';
            break;
        case '\r':
        case '\n':
            *c = ' ';
            break;
        default:
            break;
        }
    }
    out += " } ";
}

void Glyph(std::string& out, int glyph) {
    // 0 means no mark, and nothing is written. A mark of 14 is written "$14 ".
    if (!glyph) return;
    char digits[16];
    out += '$';
    out.append(digits, std::to_chars(digits, digits + sizeof digits, glyph).ptr);
    out += ' ';
}

// The move tree on one line: each node's children in node order with the main-line child first,
// as ListChildNodes lists them.
class TMoveWriter {
  public:
    // Builds each node's child list in two passes of a counting sort over nodes 1..count. Free
    // nodes and nodes whose parent lies beyond MaxNodes are left out.
    TMoveWriter(const TGame& g, std::string& out) : m_game(g), m_out(out), m_variant(g.header.variant) {
        const int count = std::min<int>(g.header.nodeCount, MaxNodes);
        m_first.fill(0);
        for (int n = 1; n <= count; ++n)
            if (!g.nodes[n].free && g.nodes[n].parent <= MaxNodes) ++m_first[g.nodes[n].parent + 1u];
        // After the sums m_first[p] is where p's children begin. For two children of node 0 and
        // one of node 1 the counts 0,2,1 become 0,2,3.
        for (std::size_t p = 1; p < m_first.size(); ++p)
            m_first[p] = static_cast<std::uint16_t>(m_first[p] + m_first[p - 1]);
        std::array<std::uint16_t, NodeSlots> fill;
        // `fill` starts as a copy of the starts and advances as nodes are placed. Children
        // therefore land in increasing node number.
        std::copy(m_first.begin(), m_first.end() - 1, fill.begin());
        for (int n = 1; n <= count; ++n)
            if (!g.nodes[n].free && g.nodes[n].parent <= MaxNodes)
                m_children[fill[g.nodes[n].parent]++] = static_cast<std::uint16_t>(n);
        // The main-line child first, as the tree lists children.
        for (std::size_t p = 0; p < NodeSlots; ++p) {
            std::uint16_t* list = m_children.data() + m_first[p];
            const std::size_t size = m_first[p + 1] - m_first[p];
            for (std::size_t i = 1; i < size; ++i)
                if (g.nodes[list[i]].mainLine) std::swap(list[0], list[i]);
        }
    }

    // Starts from node 0, the root, whose children are the first moves.
    void Write(const TBoard& start, int side) { Line(0, start, side, 0); }

  private:
    // The line from `node` on, `board` being the position at `node`.
    void Line(int node, TBoard board, int side, int depth) {
        // A damaged tree could loop; a tree of 1,024 moves has no deeper line.
        while (depth <= MaxNodes) {
            const std::uint16_t* children = m_children.data() + m_first[std::size_t(node)];
            const std::size_t size = m_first[std::size_t(node) + 1] - m_first[std::size_t(node)];
            if (size == 0) return;
            TBoard after = board;
            // The main move is written first. Each variation then follows in parentheses as an
            // alternative to it, played from the same `board`, before the main line goes on: "m1 (
            // v1 v1b ) m2 ...".
            Node(children[0], board, side, after);
            for (std::size_t i = 1; i < size; ++i) {
                m_out += "( ";
                TBoard v = board;
                Node(children[i], board, side, v);
                // The variation goes on with the other side to move, from the position after its
                // first move.
                Line(children[i], v, side ^ 1, depth + 1);
                m_out += ") ";
            }
            node = children[0];
            board = after;
            side ^= 1;
            ++depth;
        }
    }

    // Writes the move of `node` played on `board`; `after` receives the position after it.
    void Node(int node, const TBoard& board, int side, TBoard& after) {
        const TMove& m = m_game.nodes[std::size_t(node)];
        Comment(m_out, m_game.commentBefore[std::size_t(node)]);
        if (m.captures) {
            // A capture may share its origin and final square with another route.
            FindMoves(board, side, m_list, m_variant);
            AppendPdnMoveToken(m_out, m, &m_list, m_variant);
        } else {
            AppendPdnMoveToken(m_out, m, nullptr, m_variant);
        }
        m_out += ' ';
        Comment(m_out, m_game.commentAfter[std::size_t(node)]);
        Glyph(m_out, MoveMarkGlyph(MoveMarkOf(m.annotation)));
        Glyph(m_out, PositionMarkGlyph(PositionMarkOf(m.annotation)));
        // `after` is built here rather than by the caller, so a variation gets a position with
        // this move played.
        after = board;
        MakeMove(m, after, m_variant);
    }

    const TGame& m_game;
    std::string& m_out;
    TGameType m_variant;
    TMoveList m_list;
    // The children of node p are m_children[m_first[p] .. m_first[p + 1]).
    std::array<std::uint16_t, NodeSlots + 1> m_first;
    std::array<std::uint16_t, NodeSlots> m_children;
};

void AppendFen(const TGame& g, std::string& out) {
    const TGameType v = g.header.variant;
    // The standard start with the first side to move needs no FEN tag.
    if (g.startKey == StandardKeyOf(v) && g.header.startSide == 0) return;
    TBoard board;
    KeyToPosition(g.startKey, board);
    Tag(out, "FEN", FenValue(board, g.header.startSide ? 1 : 0, v));
}

} // namespace

std::string WritePdnFen(const TGame& g) {
    std::string out;
    AppendFen(g, out);
    return out;
}

void AppendPdnGameText(const TGame& g, std::string& out) {
    // An invalid variant is written as Russian, so the tags and numbering still come out readable.
    const TGameType v = IsValidVariant(g.header.variant) ? g.header.variant : TGameType(gtRussian);
    const TGameIndexRecord& h = g.header;
    // The player names keep their sides: g.white is side 0's name, tagged "Black" when side 0
    // plays Black in this variant.
    const bool side0White = SideIsWhite(0, v);
    Tag(out, side0White ? "White" : "Black", g.white);
    Tag(out, side0White ? "Black" : "White", g.black);
    Tag(out, "Event", g.tournament);
    Tag(out, "Site", g.site);
    // Round 3, subround 2 gives "3.2"; round 0 gives "", and a subround then still adds ".2".
    std::string round = h.round ? std::to_string(h.round) : std::string();
    if (h.subround) round += "." + std::to_string(h.subround);
    Tag(out, "Round", round);
    Tag(out, "Date", PdnDateText(h.day, h.month, h.year));
    // A loss on time is no PDN result: the Termination tag before Result tells it.
    if (h.result == grWhiteOnTime || h.result == grBlackOnTime) Tag(out, "Termination", "time forfeit");
    Tag(out, "Result", PdnResultText(h.result));
    char gameType[16];
    Tag(out, "GameType",
        std::string_view(
            gameType, std::to_chars(gameType, gameType + sizeof gameType, VariantTraits(v).pdnGameType).ptr));
    AppendFen(g, out);
    out += Eol;

    TBoard start;
    KeyToPosition(g.startKey, start);
    // The moves start from the stored start position, with side 1 to move when startSide is set.
    TMoveWriter(g, out).Write(start, h.startSide ? 1 : 0);
    // The result token ends the move text, followed by the empty line that separates games.
    out += PdnResultText(h.result);
    out += Eol;
    out += Eol;
}

std::string PdnGameText(const TGame& g) {
    std::string out;
    AppendPdnGameText(g, out);
    return out;
}

bool WritePdnGame(const TGame& g, std::ostream& out) {
    const std::string text = PdnGameText(g);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed write leaves the stream failed and gives false.
    return static_cast<bool>(out);
}

std::string PdnExportFileName(const std::string& chosen) {
    return StripExtension(chosen) + ".pdn";
}

TPdnExportFeed::TPdnExportFeed(const TGameDatabase& db, const std::vector<std::int32_t>& games, int workers)
    : m_db(db), m_games(games), m_batches(Slots), m_batchCount((games.size() + BatchGames - 1) / BatchGames) {
    // Asking for zero or for more than 8 workers gives 1 or 8.
    for (int w = 0; w < std::clamp(workers, 1, 8); ++w)
        m_threads.emplace_back([this] { Work(); });
}

TPdnExportFeed::~TPdnExportFeed() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_stop is set under the lock so a worker cannot miss the wake-up between testing its
        // wait predicate and sleeping.
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void TPdnExportFeed::Work() {
    // Each worker reads through its own reader: games asked in increasing numbers cost no file
    // call of their own.
    TGameReader reader(m_db);
    auto game = std::make_unique<TGame>();
    for (;;) {
        std::size_t b;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(
                lock, [&] { return m_stop || m_handedOut == m_batchCount || m_handedOut < m_taken + Slots; });
            // A worker leaves when stopped or once every batch is handed out. The batches still
            // running are finished by the other workers.
            if (m_stop || m_handedOut == m_batchCount) return;
            b = m_handedOut++;
        }
        // The batch's slot is free: no other thread touches it until it is marked written.
        TBatch& batch = m_batches[b % Slots];
        batch.first = b * BatchGames;
        // Only the last batch can be short: count = games.size() - first.
        batch.count = std::min(BatchGames, m_games.size() - batch.first);
        batch.status.clear();
        batch.end.clear();
        batch.text.clear();
        for (std::size_t i = 0; i < batch.count; ++i) {
            const TDbStatus s = reader.Read(m_games[batch.first + i], *game);
            // An unreadable game adds no text. Its end equals the previous end, so Next hands out
            // an empty view for it.
            if (s == TDbStatus::Ok) AppendPdnGameText(*game, batch.text);
            batch.status.push_back(s);
            batch.end.push_back(batch.text.size());
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the lock so Next, waiting on `written`, sees the filled vectors.
            batch.written = true;
        }
        m_changed.notify_all();
    }
}

bool TPdnExportFeed::Next(TDbStatus& status, std::string_view& text) {
    // Called only from the one caller thread; m_next is not guarded.
    if (m_next == m_games.size()) return false;
    const std::size_t b = m_next / BatchGames, i = m_next % BatchGames;
    TBatch& batch = m_batches[b % Slots];
    // The mutex is taken only at a batch's first game. The rest of the batch is read without it,
    // since no worker writes to a written slot.
    if (i == 0) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (b > 0) {
            // The batch before is done: its slot goes back to the workers.
            m_batches[(b - 1) % Slots].written = false;
            m_taken = b;
            m_changed.notify_all();
        }
        // The `first` check keeps the caller from taking a slot that still holds the batch from
        // Slots batches earlier.
        m_changed.wait(lock, [&] { return batch.written && batch.first == b * BatchGames; });
    }
    ++m_next;
    status = batch.status[i];
    const std::size_t begin = i == 0 ? 0 : batch.end[i - 1];
    text = std::string_view(batch.text).substr(begin, batch.end[i] - begin);
    return true;
}

TPdnExportResult ExportPdnGames(const TGameDatabase& db, const std::vector<std::int32_t>& games,
                                const std::string& pdnFileName, IProgress& progress) {
    TPdnExportResult result;
    const std::string& shown = pdnFileName;
    // Appends in binary mode, so an existing file keeps its games and the CR LF ends stay as
    // written.
    std::ofstream out(pdnFileName, std::ios::binary | std::ios::app);
    if (!out) {
        result.ok = false;
        result.message = Msg(TMsg::CannotWrite, {shown});
        return result;
    }
    {
        TProgressScope scope(progress, "Export to PDN", shown, static_cast<std::int64_t>(games.size()), 0);
        // The games are read and written as text on threads of their own; the text of many games
        // goes to the file in one write.
        TPdnExportFeed feed(db, games);
        std::string text;
        const auto flush = [&] {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
            // A failed write leaves the stream failed, which is reported after close.
            return static_cast<bool>(out);
        };
        TDbStatus status;
        std::string_view game;
        for (std::size_t i = 0; feed.Next(status, game); ++i) {
            // Progress and the cancel check come every 100th game of the list only. A cancel is
            // seen at game 100, 200 and so on.
            if ((i + 1) % 100 == 0) {
                scope.Step(static_cast<std::int64_t>(i + 1), 0);
                if (scope.CancelRequested()) {
                    result.cancelled = true;
                    break;
                }
            }
            if (status != TDbStatus::Ok) {
                ++result.damaged;
                continue;
            }
            text += game;
            // When the flush fails the loop stops before the game is counted. The failure shows in
            // out.fail() below.
            if (text.size() >= ExportChunkBytes && !flush()) break;
            ++result.written;
        }
        // The feed is destroyed with this scope after the loop, which stops and joins its workers
        // even after a cancel or a break.
        if (!text.empty()) flush();
    }
    out.flush();
    out.close();
    // The fail state is sticky, so this also catches a write that failed earlier in the loop.
    if (out.fail()) {
        result.ok = false;
        result.message = Msg(TMsg::ExportStopped, {shown, result.written});
    } else if (result.cancelled) {
        result.message = Msg(TMsg::ExportCancelled, {result.written, shown});
    } else if (result.damaged > 0) {
        result.message = Msg(TMsg::ExportUnreadable, {result.damaged});
    }
    return result;
}

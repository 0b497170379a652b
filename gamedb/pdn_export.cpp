/*
 * Turns a stored game into PDN text and appends lists of games to a file. PdnGameText writes the
 * tag block through Tag, then hands the move tree to TMoveWriter. TMoveWriter indexes each node's
 * children once and walks from the root. For each move it writes comments and glyphs through Node
 * and replays the move on a board copy, so a capture can be told apart from the other legal moves
 * of its position. ExportPdnGames reads each chosen game into one reused TGame, writes it through
 * WritePdnGame, and turns the counts and the stream state into the result and its message.
 */
#include "gamedb/pdn_export.h"

#include "gamedb/fen.h"
#include "gamedb/message_table.h"
#include "gamedb/pdn_moves.h"
#include "gamedb/pdn_tags.h"
#include "gamedb/progress.h"
#include "platform/codepage.h"
#include "rules/file_names.h"
#include "rules/movegen.h"
#include "rules/notation.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>

namespace {

constexpr const char* Eol = "\r\n";

// A line break would end the tag or the move line.
std::string OneLine(std::string text) {
    // Each CR and LF becomes one space, so "a\r\nb" keeps its length as "a  b".
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// Writes [key "value"] and CR LF; the value is flattened to one line before it is escaped, and an
// empty value still gives the tag, as Round does for a game without a round.
void Tag(std::string& out, const char* key, const std::string& value) {
    out += '[';
    out += key;
    out += " \"";
    out += EscapePdnTagValue(OneLine(value));
    out += "\"]";
    out += Eol;
}

// Braces would end the comment for other readers: they become parentheses.
void Comment(std::string& out, const std::string& text) {
    // An empty comment writes nothing, not an empty pair of braces.
    if (text.empty()) return;
    out += "{ ";
    for (char c : text)
        out += c == '{' ? '(' : c == '}' ? ')' : c == '\r' || c == '\n' ? ' ' : c;
    out += " } ";
}

void Glyph(std::string& out, int glyph) {
    // Glyph 0 means no mark, so nothing is written; otherwise "$n " follows, as in "$18 ".
    if (!glyph) return;
    out += '$';
    out += std::to_string(glyph);
    out += ' ';
}

// Writes the move tree in PDN order: at each position the main-line move, then each alternative in
// parentheses with its whole continuation, and then the main line goes on.
class TMoveWriter {
  public:
    TMoveWriter(const TGame& g, std::string& out) : m_game(g), m_out(out), m_variant(g.header.variant) {
        // Only nodes 1..min(node count, MaxNodes) are read; free slots and nodes whose parent
        // index lies past MaxNodes are left out of every child list.
        const int count = std::min<int>(g.header.nodeCount, MaxNodes);
        for (int n = 1; n <= count; ++n)
            if (!g.nodes[n].free && g.nodes[n].parent <= MaxNodes) m_children[g.nodes[n].parent].push_back(n);
        // The main-line child first, as the tree lists children.
        for (auto& list : m_children)
            for (std::size_t i = 1; i < list.size(); ++i)
                if (g.nodes[list[i]].mainLine) std::swap(list[0], list[i]);
    }

    // Node 0 is the root, so its children are the first moves.
    void Write(const TBoard& start, int side) { Line(0, start, side, 0); }

  private:
    // The line from `node` on, `board` being the position at `node`.
    void Line(int node, TBoard board, int side, int depth) {
        // A damaged tree could loop; a tree of 1,024 moves has no deeper line.
        while (depth <= MaxNodes) {
            const std::vector<int>& children = m_children[node];
            if (children.empty()) return;
            // Each pass writes one main-line move and its alternatives; the main line goes on in
            // this loop rather than by recursion, and only alternatives recurse, one level deeper
            // each.
            TBoard after = board;
            Node(children[0], board, side, after);
            for (std::size_t i = 1; i < children.size(); ++i) {
                m_out += "( ";
                TBoard v = board;
                Node(children[i], board, side, v);
                // The alternative's continuation starts from the position after it, with the other
                // side to move.
                Line(children[i], v, side ^ 1, depth + 1);
                m_out += ") ";
            }
            // Next pass: the main-line child becomes the node and its resulting position the
            // board.
            node = children[0];
            board = after;
            side ^= 1;
            ++depth;
        }
    }

    // Writes the move of `node` played on `board`; `after` receives the position after it.
    void Node(int node, const TBoard& board, int side, TBoard& after) {
        const TMove& m = m_game.nodes[node];
        Comment(m_out, m_game.commentBefore[node]);
        if (m.captures) {
            // A capture may share its origin and final square with another route.
            FindMoves(board, side, m_list, m_variant);
            // The token is chosen against every legal move of `board`, which is why each node's
            // position is replayed.
            m_out += PdnMoveToken(m, m_list, m_variant);
        } else {
            m_out += MoveToText(m, m_variant, true, "x");
        }
        m_out += ' ';
        Comment(m_out, m_game.commentAfter[node]);
        // Both marks are kept together in `annotation`; each kind becomes its own glyph after the
        // comment, the move mark "!" giving "$1 ".
        Glyph(m_out, MoveMarkGlyph(MoveMarkOf(m.annotation)));
        Glyph(m_out, PositionMarkGlyph(PositionMarkOf(m.annotation)));
        // The position after the move is built last, from a copy of `board`.
        after = board;
        MakeMove(m, after, m_variant);
    }

    const TGame& m_game;
    std::string& m_out;
    TGameType m_variant;
    TMoveList m_list;
    std::array<std::vector<int>, NodeSlots> m_children;
};

} // namespace

// Compares the start with the variant's standard start by position key; only a different position,
// or side 1 to move, needs a FEN tag.
std::string WritePdnFen(const TGame& g) {
    const TGameType v = g.header.variant;
    TPositionKey standard;
    PositionToKey(StartPositionOf(v), standard);
    if (g.startKey == standard && g.header.startSide == 0) return {};
    TBoard board;
    KeyToPosition(g.startKey, board);
    std::string out;
    Tag(out, "FEN", FenValue(board, g.header.startSide ? 1 : 0, v));
    return out;
}

std::string PdnGameText(const TGame& g) {
    // An invalid variant byte is written as Russian for the colours and the GameType tag.
    const TGameType v = IsValidVariant(g.header.variant) ? g.header.variant : TGameType(gtRussian);
    const TGameIndexRecord& h = g.header;
    std::string out;
    const bool side0White = SideIsWhite(0, v);
    // g.white is written as side 0's player: under White when side 0 is white in this variant,
    // else under Black.
    Tag(out, side0White ? "White" : "Black", g.white);
    Tag(out, side0White ? "Black" : "White", g.black);
    Tag(out, "Event", g.tournament);
    Tag(out, "Site", g.site);
    // Round 3 with subround 2 gives "3.2" and round 3 alone gives "3"; round 0 gives "", unless a
    // subround adds ".s".
    std::string round = h.round ? std::to_string(h.round) : std::string();
    if (h.subround) round += "." + std::to_string(h.subround);
    Tag(out, "Round", round);
    Tag(out, "Date", PdnDateText(h.day, h.month, h.year));
    // A loss on time is no PDN result: the Termination tag before Result tells it.
    if (h.result == grWhiteOnTime || h.result == grBlackOnTime) Tag(out, "Termination", "time forfeit");
    Tag(out, "Result", PdnResultText(h.result));
    Tag(out, "GameType", std::to_string(VariantTraits(v).pdnGameType));
    out += WritePdnFen(g);
    // The empty line between the tags and the move text.
    out += Eol;

    TBoard start;
    KeyToPosition(g.startKey, start);
    auto writer = std::make_unique<TMoveWriter>(g, out);
    writer->Write(start, h.startSide ? 1 : 0);
    // The result ends the move line; the second CR LF leaves the empty line between games.
    out += PdnResultText(h.result);
    out += Eol;
    out += Eol;
    return out;
}

bool WritePdnGame(const TGame& g, std::ostream& out) {
    const std::string text = PdnGameText(g);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // The stream's state after the write, so a full disk or a closed stream gives false.
    return static_cast<bool>(out);
}

std::string PdnExportFileName(const std::string& chosen) {
    return StripExtension(chosen) + ".pdn";
}

TPdnExportResult ExportPdnGames(const TGameDatabase& db, const std::vector<std::int32_t>& games,
                                const std::string& pdnFileName, IProgress& progress) {
    TPdnExportResult result;
    const std::string& shown = pdnFileName;
    // Opened for appending and in binary, so games already in the file stay and CR LF is written
    // as is.
    std::ofstream out(pdnFileName, std::ios::binary | std::ios::app);
    if (!out) {
        result.ok = false;
        result.message = Msg(TMsg::CannotWrite, {shown});
        return result;
    }
    {
        TProgressScope scope(progress, "Export to PDN", shown, static_cast<std::int64_t>(games.size()), 0);
        auto game = std::make_unique<TGame>();
        for (std::size_t i = 0; i < games.size(); ++i) {
            // Progress and the stop request are checked only at the 100th, 200th, ... game; a stop
            // leaves the games written before it in the file.
            if ((i + 1) % 100 == 0) {
                scope.Step(static_cast<std::int64_t>(i + 1), 0);
                if (scope.CancelRequested()) {
                    result.cancelled = true;
                    break;
                }
            }
            // A game that cannot be read is counted and skipped, and the export goes on.
            if (ReadGame(db, games[i], false, *game) != TDbStatus::Ok) {
                ++result.damaged;
                continue;
            }
            // A failed write ends the loop; it is reported from the stream state after closing.
            if (!WritePdnGame(*game, out)) break;
            ++result.written;
        }
    }
    // Closing writes the last data, so a write error may first show here; in the message a failure
    // outranks a stop, and a stop outranks unreadable games.
    out.flush();
    out.close();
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

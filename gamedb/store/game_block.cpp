/*
 * Turns a game's move tree into its block of the move file and back, checks a game before it is
 * written, and derives the header flags a write stores. EncodeGameMoves writes exactly the fields
 * DecodeGameBlock reads, in the same order, so a change to one needs the same change in the other.
 * CheckGameForStore makes the decoder's checks beforehand, so a stored game decodes. Each routine
 * works on nodes 1..header.nodeCount, and every parent chain ends at node 0, the root.
 */
#include "gamedb/store/game_block.h"

#include "gamedb/store/game_index_record.h"
#include "platform/byte_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

TPositionKey KeyOf(const TBoard& b) {
    TPositionKey k;
    PositionToKey(b, k);
    return k;
}

bool HasCommentItem(const TGame& g, int n) {
    return g.nodes[n].annotation != 0 || !g.commentBefore[n].empty() || !g.commentAfter[n].empty();
}

// Leaves the game empty: node count 0, every slot from 1 up reset, and node 0 kept in use as the
// root.
void ClearTree(TGame& g) {
    g.header.nodeCount = 0;
    for (int n = 1; n < NodeSlots; ++n) {
        g.nodes[n] = TMove{};
        ClearNode(g, n);
    }
    g.nodes[0].free = 0;
}

bool SquaresOnBoard(const TMove& m, int squares) {
    auto on = [&](int s) { return s >= 1 && s <= squares; };
    if (!on(m.from)) return false;
    // A move without captures has one square after `from`, and k capture pairs have 2k, so 3
    // captures check six squares.
    const int used = m.captures ? 2 * m.captures : 1;
    for (int i = 0; i < used; ++i)
        if (!on(m.squares[i])) return false;
    return true;
}

// Every node in use reaches the root through nodes in use among 1..count, without a cycle. A move
// hanging from a free slot would become the child of whatever move reuses that slot.
bool ParentLinksSound(const TGame& g) {
    // Callers have checked the node count and every parent of a node in use against it.
    const int count = std::min<int>(g.header.nodeCount, MaxNodes);
    std::array<std::uint8_t, NodeSlots> state; // 0 unknown, 1 on the current path, 2 sound
    // Only 0..count are reset, because callers have bounded every parent that is followed by the
    // count.
    std::fill(state.begin(), state.begin() + count + 1, std::uint8_t(0));
    std::array<std::uint16_t, NodeSlots> path;
    for (int start = 1; start <= count; ++start) {
        if (g.nodes[start].free) continue;
        std::size_t length = 0;
        int n = start;
        // Climbs until the root or a node already proved sound. Each node is marked 1 once and 2
        // once, so the check is linear. Example: node 4 with parent 5 and node 5 with parent 4
        // both become 1, then 4 is met again at state 1.
        while (n != 0 && state[std::size_t(n)] != 2) {
            if (g.nodes[std::size_t(n)].free) return false;
            if (state[std::size_t(n)] == 1) return false; // a cycle
            state[std::size_t(n)] = 1;
            path[length++] = static_cast<std::uint16_t>(n);
            n = g.nodes[std::size_t(n)].parent;
        }
        // The whole path hangs from the root, so later walks can stop at any of its nodes.
        for (std::size_t i = 0; i < length; ++i)
            state[path[i]] = 2;
    }
    return true;
}

} // namespace

const TPositionKey& StandardKey64() {
    // Built on the first call and kept, so later calls return the same object.
    static const TPositionKey k = KeyOf(StartPosition64);
    return k;
}

const TPositionKey& StandardKey100() {
    static const TPositionKey k = KeyOf(StartPosition100);
    return k;
}

const TPositionKey& StandardKeyOf(TGameType variant) {
    return VariantTraits(variant).boardSize == 10 ? StandardKey100() : StandardKey64();
}

bool CheckGameForStore(const TGame& g) {
    const TGameType variant = g.header.variant;
    const int count = g.header.nodeCount;
    if (!IsValidVariant(variant) || count > MaxNodes) return false;
    // The same checks DecodeGameMoves makes: a game it would call damaged is never written.
    const int squares = SquaresOf(variant);
    // A set-up key must be valid for the board, while the standard key is taken without the test.
    if (g.startKey != StandardKeyOf(variant) && !IsValidKey(g.startKey, squares)) return false;
    for (int n = 1; n <= count; ++n) {
        const TMove& m = g.nodes[n];
        // Checked on free slots too, because the decoder rejects an oversized capture count in any
        // slot.
        if (m.captures > MaxCapturePairs) return false;
        if (!m.free && (m.parent > count || !SquaresOnBoard(m, squares))) return false;
    }
    return ParentLinksSound(g);
}

void EncodeGameMoves(const TGame& g, TMoveBytes& mb) {
    std::vector<std::uint8_t>& out = mb.bytes;
    // Written through a pointer into room made at once, the block's exact size.
    const int count = std::min<int>(g.header.nodeCount, MaxNodes);
    // One byte marks a standard or set-up start, and a set-up start adds the key's bytes.
    std::size_t room = g.startKey == StandardKeyOf(g.header.variant) ? 1 : 1 + g.startKey.size();
    for (int n = 1; n <= count; ++n) {
        const TMove& m = g.nodes[n];
        const int caps = std::min<int>(m.captures, MaxCapturePairs);
        // Flag byte, parent (one byte below 256, else two), a count byte only when the count does
        // not fit the flag's low three bits, `from`, then 2 * caps squares or one. Example: parent
        // 300, 3 captures, no comment gives 1 + 2 + 0 + 1 + 6 = 10 bytes.
        room += 1 + (m.parent < 256 ? 1 : 2) + (caps >= 8 ? 1 : 0) + 1 + (caps ? 2 * caps : 1);
        // The annotation and the two comment lengths take two bytes each, followed by the texts
        // cut as the writer cuts them.
        if (HasCommentItem(g, n))
            room += 6 + std::min(g.commentBefore[n].size(), MaxCommentLength) +
                    std::min(g.commentAfter[n].size(), MaxCommentLength);
    }
    const std::size_t start = out.size();
    // The loop below must write exactly `room` bytes, so both passes size each field the same way.
    out.resize(start + room);
    std::uint8_t* p = out.data() + start;
    const auto be16 = [&](std::uint16_t v) {
        *p++ = static_cast<std::uint8_t>(v >> 8);
        *p++ = static_cast<std::uint8_t>(v);
    };
    const auto comment = [&](const std::string& c) {
        const std::size_t n = std::min(c.size(), MaxCommentLength);
        // MaxCommentLength is 65535, so the cut length always fits the two-byte field.
        be16(static_cast<std::uint16_t>(n));
        std::memcpy(p, c.data(), n);
        p += n;
    };
    if (g.startKey == StandardKeyOf(g.header.variant)) {
        *p++ = 0;
    } else {
        *p++ = 1;
        p = std::copy(g.startKey.begin(), g.startKey.end(), p);
    }
    for (int n = 1; n <= count; ++n) {
        const TMove& m = g.nodes[n];
        const int caps = std::min<int>(m.captures, MaxCapturePairs);
        const bool hasComment = HasCommentItem(g, n);
        std::uint8_t f = 0;
        // Bits: 128 main line, 64 free, 32 comment group, 16 one-byte parent, and 8 when the count
        // sits in bits 0..2. Example: a main-line move with parent 5 and 2 captures gives 128 + 16
        // + 8 + 2 = 154.
        if (m.mainLine) f |= 128;
        if (m.free) f |= 64;
        if (hasComment) f |= 32;
        if (m.parent < 256) f |= 16;
        if (caps < 8) f |= static_cast<std::uint8_t>(8 + caps);
        *p++ = f;
        // The comment group comes before the parent, in the order the decoder reads.
        if (hasComment) {
            be16(m.annotation);
            comment(g.commentBefore[n]);
            comment(g.commentAfter[n]);
        }
        if (m.parent < 256)
            *p++ = static_cast<std::uint8_t>(m.parent);
        else
            be16(m.parent);
        // With bit 8 clear, the count gets its own byte after the parent.
        if (caps >= 8) *p++ = static_cast<std::uint8_t>(caps);
        *p++ = m.from;
        const int used = caps ? 2 * caps : 1;
        p = std::copy(m.squares.begin(), m.squares.begin() + used, p);
    }
}

TDecodeResult DecodeGameMoves(TMoveBytes& mb, TGame& g, bool clearTail) {
    // A read position past the end is clamped and leaves no bytes to decode.
    const std::size_t start = std::min(mb.pos, mb.bytes.size());
    std::size_t used = 0;
    const TDecodeResult r =
        DecodeGameBlock(mb.bytes.data() + start, mb.bytes.size() - start, g, clearTail, true, used);
    // A damaged block leaves the read position where it was.
    if (r == TDecodeResult::Ok) mb.pos = start + used;
    return r;
}

TDecodeResult DecodeGameBlock(const std::uint8_t* data, std::size_t size, TGame& g, bool clearTail,
                              bool comments, std::size_t& used) {
    TByteReader in(data, size);
    const TGameType variant = g.header.variant;
    const int count = g.header.nodeCount;
    auto damaged = [&] {
        ClearTree(g);
        return TDecodeResult::Damaged;
    };
    // The node count comes from g's header, not from the block, so the caller sets it before
    // decoding.
    if (!IsValidVariant(variant) || count > MaxNodes) return damaged();
    const int squares = SquaresOf(variant);

    // 0 means the standard start; any other byte is followed by startKey.size() key bytes.
    if (in.U8() == 0) {
        g.startKey = StandardKeyOf(variant);
    } else {
        if (!in.Bytes(g.startKey.data(), g.startKey.size()) || !IsValidKey(g.startKey, squares))
            return damaged();
    }
    for (int n = 1; n <= count && in.Ok(); ++n) {
        TMove& m = g.nodes[n];
        // Reset first, so fields the block leaves out start from their defaults.
        m = TMove{};
        const std::uint8_t f = in.U8();
        m.mainLine = (f & 128) ? 1 : 0;
        m.free = (f & 64) ? 1 : 0;
        if (f & 32) {
            m.annotation = in.Be16();
            // Into the strings' own storage: a reader that refills one game keeps it.
            for (std::string* text : {&g.commentBefore[n], &g.commentAfter[n]}) {
                // The text's start is taken before Skip, which checks that `length` bytes remain
                // and moves past them, and the text is then copied from data + at.
                const std::size_t length = in.Be16(), at = in.Position();
                if (!comments)
                    in.Skip(length);
                else if (in.Skip(length))
                    text->assign(reinterpret_cast<const char*>(data + at), length);
                else
                    text->clear();
            }
        } else if (comments) {
            // Without a comment group, texts left from an earlier game in this g are cleared, but
            // only when comments are read.
            g.commentBefore[n].clear();
            g.commentAfter[n].clear();
        }
        m.parent = (f & 16) ? in.U8() : in.Be16();
        // With bit 8 set the count is bits 0..2; otherwise it is the next byte.
        const int caps = (f & 8) ? (f & 7) : in.U8();
        // A free slot may keep a stale parent; a move in use must hang below a slot of this game.
        if (caps > MaxCapturePairs || (!m.free && m.parent > count)) return damaged();
        m.captures = static_cast<std::uint8_t>(caps);
        m.from = in.U8();
        // The capture count was bounded above before it sizes this read.
        in.Bytes(m.squares.data(), caps ? 2 * caps : 1);
        // Free slots keep whatever they held; only moves in use must lie on the board.
        if (in.Ok() && !m.free && !SquaresOnBoard(m, squares)) return damaged();
    }
    // The loop stops once the reader fails, and this test turns any short read into Damaged before
    // the parent links are walked.
    if (in.Failed() || !ParentLinksSound(g)) return damaged();
    used = in.Position();
    // Slots past the count are reset only when asked and otherwise keep what they held.
    for (int n = count + 1; clearTail && n < NodeSlots; ++n) {
        g.nodes[n] = TMove{};
        ClearNode(g, n);
    }
    g.nodes[0].free = 0;
    return TDecodeResult::Ok;
}

std::uint8_t ComputeGameFlags(const TGame& g) {
    // Only the deleted bit survives from the stored flags, and the rest are rebuilt.
    std::uint8_t flags = g.header.flags & gfDeleted;
    const TGameType variant = g.header.variant;
    if (g.startKey != StandardKeyOf(variant)) {
        TBoard b;
        KeyToPosition(g.startKey, b);
        TPieceCount pc;
        CountPieces(b, pc);
        const int full = VariantTraits(variant).piecesPerSide;
        // A set-up with every piece of both sides counts as full, so one side a piece short gives
        // gfOtherSetUp.
        flags |= (pc.pieces0 == full && pc.pieces1 == full) ? gfFullSetUp : gfOtherSetUp;
    }
    int items = 0, variations = 0;
    std::size_t chars = 0;
    const int count = std::min<int>(g.header.nodeCount, MaxNodes);
    for (int n = 1; n <= count; ++n) {
        if (g.nodes[n].free) continue;
        items += g.nodes[n].annotation != 0;
        items += !g.commentBefore[n].empty();
        items += !g.commentAfter[n].empty();
        chars += std::min(g.commentBefore[n].size(), MaxCommentLength);
        chars += std::min(g.commentAfter[n].size(), MaxCommentLength);
        variations += g.nodes[n].mainLine == 0;
    }
    // Items are annotations and non-empty comments of moves in use. Example: 3 items with 320
    // characters give many comments, 3 items with 40 give few, and none set neither bit.
    if (items > 5 || chars >= 301)
        flags |= gfManyComments;
    else if (items > 0)
        flags |= gfFewComments;
    // Variations are moves in use off the main line: 6 or more set many, and 1 to 5 set few.
    if (variations > 5)
        flags |= gfManyVariations;
    else if (variations > 0)
        flags |= gfFewVariations;
    return flags;
}

/*
 * Builds a position's book move list. It reads the position's own record for its comment, plays
 * each legal move and looks up the resulting position with the other side to move, then rates the
 * rows found. Rating turns the stored counters into a score and a share, sets the recommended flag
 * from the mark or from those numbers, and orders the rows by selection.
 */
#include "gamedb/book/book_moves.h"

#include "gamedb/book/book_comments.h"
#include "rules/movegen.h"
#include "rules/notation.h"
#include "rules/variant_traits.h"

#include <utility>

namespace {

// Row a ranks before row b: recommended first, then the lower mark, then the greater share + score.
bool RanksBefore(const TBookMoveRow& a, const TBookMoveRow& b) {
    if (a.recommended != b.recommended) return a.recommended > b.recommended;
    if (a.mark != b.mark) return a.mark < b.mark;
    // When recommended and mark are equal, share + score decides: 40 + 70 ranks above 60 + 45.
    return a.share + a.score > b.share + b.score;
}

} // namespace

void RateBookMoves(std::vector<TBookMoveRow>& rows, int side, TGameType variant) {
    // The counter of the side to move's own colour holds its wins: "1-0" for White, "0-1" for Black.
    const bool white = SideIsWhite(side, variant);
    std::uint64_t all = 0;
    for (TBookMoveRow& r : rows) {
        // For Black, result1 and result3 swap roles, so f and a are always taken from the side to
        // move.
        const std::uint32_t f = white ? r.result1 : r.result3;
        const std::uint32_t a = white ? r.result3 : r.result1;
        const std::uint32_t d = r.draws;
        const std::uint32_t t = f + a + d;
        all += t;
        // With f 5, a 2 and d 3, t is 10 and the score is 80. With 1 win in 8 games and no draws,
        // the exact value is 12.5, which rounds to the even 12.
        r.score = static_cast<std::uint8_t>(t == 0 ? 50 : RoundHalfEven(std::uint64_t(f + d) * 100, t));
        if (t > 0) r.text += " +" + std::to_string(f) + "-" + std::to_string(a) + "=" + std::to_string(d);
    }
    for (TBookMoveRow& r : rows) {
        const std::uint32_t t = std::uint32_t(r.result1) + r.result3 + r.draws;
        // The total all is only known after the first pass, hence this second loop: row totals of
        // 10 and 30 give shares of 25 and 75.
        r.share = static_cast<std::uint8_t>(all == 0 ? 0 : RoundHalfEven(std::uint64_t(t) * 100, all));
        if (r.mark >= 1 && r.mark <= 4)
            r.recommended = 1;
        else if (r.mark >= 5)
            r.recommended = 0;
        else
            r.recommended = (r.score >= 50 && r.share >= 20) || (r.score >= 70 && r.share >= 10);
    }
    // This runs after the recommended flag is set, so an unmarked move is judged by its numbers
    // but ranks as mark 4. Its text already holds the symbol for mark 0.
    for (TBookMoveRow& r : rows)
        if (r.mark == 0) r.mark = 4;
    // A selection as the list has always been ordered: at each place the first of the best rows.
    const std::size_t n = rows.size();
    for (std::size_t p = 0; p + 1 < n; ++p) {
        std::size_t best = p;
        for (std::size_t q = p + 1; q < n; ++q)
            if (RanksBefore(rows[q], rows[best])) best = q;
        if (best != p) std::swap(rows[p], rows[best]);
    }
}

void ListBookMoves(const TBookFile* book, const std::vector<std::string>& comments, const TBoard& board,
                   int side, TGameType variant, const std::string& takeSeparator, TBookMoveList& out) {
    out.rows.clear();
    if (!book || !book->Whole()) return;
    TPositionKey key;
    PositionToKey(board, key);
    if (const std::int64_t at = book->FindBookPosition(key, side); at == 0) {
        out.positionComment.clear();
    } else {
        TBookRecord r;
        if (book->ReadBookRecord(at, r) && r.comment != 0)
            out.positionComment = BookCommentLine(comments, r.comment);
    }

    FindUniqueMoves(board, side, out.legalMoves, variant);
    // Records are keyed by the side to move, so the position after the move is looked up with the
    // opponent to move.
    const int other = side ? 0 : 1;
    for (std::size_t i = 0; i < out.legalMoves.size() && out.rows.size() < MaxBookMoveRows; ++i) {
        const TMove& m = out.legalMoves[i];
        TBoard after = board;
        MakeMove(m, after, variant);
        PositionToKey(after, key);
        TBookRecord r;
        const std::int64_t at = book->FindBookPosition(key, other);
        if (at == 0 || !book->ReadBookRecord(at, r)) continue;
        TBookMoveRow row;
        row.moveNumber = static_cast<int>(i + 1);
        row.move = m;
        row.result1 = r.result1;
        row.result3 = r.result3;
        row.draws = r.draws;
        row.mark = static_cast<std::uint8_t>(BookMarkOf(r.mark));
        row.text = MoveToText(m, variant, true, takeSeparator) + BookMarkSymbols[row.mark];
        out.rows.push_back(std::move(row));
    }
    RateBookMoves(out.rows, side, variant);
}

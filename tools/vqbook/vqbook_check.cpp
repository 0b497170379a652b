/*
 * Checks a book's raw bytes and prints them. CheckBookBytes counts whole records and leftover
 * bytes, decodes each record in turn, compares it with the one before for order and repeated
 * key-and-side pairs, and tests its key, side and mark. Every fault is counted, but only the first
 * few get a problem line. DumpBookBytes prints one line per whole record, with its mark symbol and
 * comment text.
 */
#include "tools/vqbook/vqbook_check.h"

#include "gamedb/book/book_comments.h"
#include "gamedb/book/book_record.h"

#include <cstdio>

namespace {
// Later faults still raise their counters, so a broken book gives a short list with full totals.
constexpr std::size_t MaxProblemLines = 20;

std::string Hex(const TPositionKey& key) {
    std::string s;
    char buf[3];
    for (std::uint8_t b : key) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        s += buf;
    }
    return s;
}
} // namespace

TBookCheck CheckBookBytes(const std::vector<std::uint8_t>& bytes) {
    TBookCheck c;
    // E.g. a size of two records plus 5 bytes gives records 2 and trailingBytes 5; the tail is
    // never decoded.
    c.records = static_cast<std::int64_t>(bytes.size() / BookRecordSize);
    c.trailingBytes = static_cast<std::int64_t>(bytes.size() % BookRecordSize);
    auto problem = [&](std::int64_t n, const std::string& what) {
        if (c.problems.size() < MaxProblemLines)
            c.problems.push_back("record " + std::to_string(n) + ": " + what);
    };
    TBookRecord prev, r;
    for (std::int64_t n = 1; n <= c.records; ++n) {
        DecodeBookRecord(bytes.data() + (n - 1) * BookRecordSize, r);
        if (n > 1) {
            const int order = CompareBookPosition(prev, r);
            if (order == 0) {
                ++c.duplicates;
                problem(n, "the same key and side as record " + std::to_string(n - 1));
            } else if (order > 0) {
                ++c.outOfOrder;
                problem(n, "sorts before record " + std::to_string(n - 1));
            }
        }
        if (!IsValidKey(r.key)) {
            ++c.badKeys;
            problem(n, "a key byte above 124");
        }
        if (r.side > 1) {
            ++c.badSides;
            problem(n, "side " + std::to_string(r.side));
        }
        if (r.mark > MaxBookMark) {
            ++c.badMarks;
            problem(n, "mark " + std::to_string(r.mark) + " (read as none)");
        }
        // prev keeps even a faulty record, so each record is compared only with its direct
        // predecessor.
        prev = r;
    }
    if (c.trailingBytes)
        problem(c.records + 1, std::to_string(c.trailingBytes) + " bytes of a partial record");
    return c;
}

void DumpBookBytes(const std::vector<std::uint8_t>& bytes, const std::vector<std::string>& comments,
                   std::ostream& out) {
    TBookRecord r;
    for (std::size_t n = 1; n * BookRecordSize <= bytes.size(); ++n) {
        DecodeBookRecord(bytes.data() + (n - 1) * BookRecordSize, r);
        out << n << "  " << Hex(r.key) << "  " << int(r.side) << "  +" << r.result1 << " =" << r.draws << " -"
            << r.result3 << "  " << int(r.mark);
        // A mark above MaxBookMark would index past the symbol table, so it prints no symbol.
        if (r.mark <= MaxBookMark && *BookMarkSymbols[r.mark]) out << " (" << BookMarkSymbols[r.mark] << ')';
        // Comment 0 means none.
        if (r.comment) out << "  comment " << r.comment << ": " << BookCommentLine(comments, r.comment);
        out << '\n';
    }
}

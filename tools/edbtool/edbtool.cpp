// edbtool compress RAW
// edbtool probe FILE --squares S --side 0|1
// edbtool convert SIX
//
// Developer front end of the endgame-database tools. S has one character per square from
// square 1: '.' empty, 'w'/'W' man/king of side 0, 'b'/'B' man/king of side 1.
// Exit status: 0 done, 1 "no value", 2 a usage or file error.

#include "rules/board_text.h"
#include "rules/edb_index.h"
#include "rules/edb_tools.h"
#include "rules/endgame_db.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Prints the reason and the usage text to stderr and returns 2, the usage exit status, so callers
// can return its result directly.
int Usage(const char* why) {
    std::fprintf(
        stderr,
        "edbtool: %s\nusage: edbtool compress RAW\n       edbtool probe FILE --squares S --side 0|1\n"
        "       edbtool convert SIX\n",
        why);
    return 2;
}

// Progress callback given to CompressEdb; the flush makes each line appear at once even when
// stdout is piped.
void ShowTotals(const TCompressTotals& t) {
    std::printf("blocks %u  read %llu  written %llu  largest %u  ratio %d%%\n", t.blocks,
                static_cast<unsigned long long>(t.bytesRead), static_cast<unsigned long long>(t.bytesWritten),
                t.largestBlock, t.Ratio());
    std::fflush(stdout);
}

int Compress(const std::string& raw) {
    // The output name is derived from the input by CompressedName, and the name reported is the
    // one the result carries.
    const TToolResult r = CompressEdb(raw, CompressedName(raw), EdbBlockCount, ShowTotals);
    if (!r.ok) {
        std::fprintf(stderr, "edbtool: %s\n", r.error.c_str());
        return 2;
    }
    std::printf("ok: %s\n", r.output.c_str());
    return 0;
}

int Convert(const std::string& six) {
    const std::string out = ConvertedName(six);
    const TToolResult r = ConvertEdb(six, out);
    if (!r.ok) {
        std::fprintf(stderr, "edbtool: %s\n", r.error.c_str());
        return 2;
    }
    std::printf("ok: %s\n", r.output.c_str());
    return 0;
}

int Probe(const std::string& file, const TBoard& board, int side) {
    std::string error;
    if (!OpenEndgameDatabaseFile(file, &error)) {
        std::fprintf(stderr, "edbtool: %s\n", error.c_str());
        return 2;
    }
    // The position index is computed on a copy flipped when side is 1, while the probe still
    // receives the original board and the side.
    TBoard turned = board;
    if (side == 1) FlipBoard(turned, EdbSquares);
    const TEdbPositionIndex index = EdbPositionIndex(turned);
    // A file opened by its path answers for every 8x8 variant.
    const auto score = ProbeEndgameDatabase(board, static_cast<int>(index.n), side, 1, gtRussian);
    // No score gives exit status 1, kept apart from file and usage errors (2).
    if (!score) {
        std::printf("no value\n");
        return 1;
    }
    // The existing message calls indexes without a value number one-piece positions; a failed
    // block read prints value -1 but still exits 0.
    if (const auto number = EdbValueNumber(index)) {
        const auto value = ReadEdbBlock(*number);
        std::printf("value %d score %d\n", value ? *value : -1, *score);
    } else {
        std::printf("one piece, not stored: score %d\n", *score);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Every command needs at least one operand after it.
    if (argc < 3) return Usage("too few arguments");
    const std::string command = argv[1];
    if (command == "compress" && argc == 3) return Compress(argv[2]);
    if (command == "convert" && argc == 3) return Convert(argv[2]);
    // compress or convert with extra arguments also ends here, because their argc checks failed
    // above.
    if (command != "probe") return Usage(("unknown command or arguments: " + command).c_str());

    const char* squares = nullptr;
    int side = -1;
    // Options follow the file in argv[2]; a flag without a following value, or any other word, is
    // rejected, and a repeated flag overrides the earlier one.
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--squares" && hasValue)
            squares = argv[++i];
        else if (a == "--side" && hasValue) {
            const std::string s = argv[++i];
            // -2 marks a given but invalid side and -1 a missing one; both fail the check below
            // with the same message.
            side = s == "0" ? 0 : s == "1" ? 1 : -2;
        } else
            return Usage(("unknown argument " + a).c_str());
    }
    TBoard board;
    // Checked only after all options are parsed, so --squares and --side may come in either order.
    if (!squares || !SquaresFromText(squares, EdbSquares, board))
        return Usage("--squares needs 32 characters of . w W b B");
    if (side < 0) return Usage("--side needs 0 or 1");
    return Probe(argv[2], board, side);
}

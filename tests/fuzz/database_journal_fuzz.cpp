// The journals the next open reads: any bytes as the journal of an interrupted replacement (beside
// an old database and the staged files of a new one), then as the journal of an interrupted append
// (beside a database that a copy made longer). A journal that reads back whole is one this program
// writes (it formats back to the same bytes). Whatever the bytes, the open ends with the
// replacement's three files byte for byte the old set or the new one, no file outside the set
// touched; and with the append's files as they were, or cut to exactly the sizes of a journal that
// reads back whole, fits them and names a process that no longer runs.
// Input: the journal's bytes.
#include "fuzz_files.h"
#include "gamedb/list/database_commands.h"
#include "gamedb/store/append_journal.h"
#include "gamedb/store/db_file.h"
#include "gamedb/store/game_database.h"
#include "tests/support/random_games.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace {

using TSet = std::array<std::vector<std::uint8_t>, 3>; // index, names, moves

constexpr long StagedPid = 99999999; // above any process id: the process that staged them is gone

struct TFixture {
    TSet oldSet, newSet, appendedSet; // appendedSet: the old set after a copy of the new games into it
    TDbFileNames target, staged;
};

TSet Read(const TDbFileNames& f) {
    return {test_support::ReadBytes(f.index), test_support::ReadBytes(f.names),
            test_support::ReadBytes(f.moves)};
}

void Write(const TDbFileNames& f, const TSet& s) {
    test_support::WriteBytes(f.index, s[0]);
    test_support::WriteBytes(f.names, s[1]);
    test_support::WriteBytes(f.moves, s[2]);
}

const TFixture& Fixture() {
    static const TFixture f = [] {
        TFixture x;
        test_support::TRandomGameOptions o;
        o.moves = 6;
        test_support::WriteRandomDatabase(fuzz_files::Path("made_old.vqb"), 3, 1, o);
        test_support::WriteRandomDatabase(fuzz_files::Path("made_new.vqb"), 2, 2, o);
        x.oldSet = Read(DatabaseFileNames(fuzz_files::Path("made_old.vqb")));
        x.newSet = Read(DatabaseFileNames(fuzz_files::Path("made_new.vqb")));
        TGameDatabase from;
        OpenDatabase(fuzz_files::Path("made_new.vqb"), from, TOpenMode::ReadOnly);
        TGameList list;
        list.Reset(from.gameCount);
        SetAllSelected(list, true);
        CopyListedGames(from, list, 1, fuzz_files::Path("made_old.vqb"));
        CloseDatabase(from);
        x.appendedSet = Read(DatabaseFileNames(fuzz_files::Path("made_old.vqb")));
        x.target = DatabaseFileNames(fuzz_files::Path("journal.vqb"));
        x.staged = StagedFileNames(x.target, StagedPid);
        return x;
    }();
    return f;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

void OpenAndClose(const TFixture& f) {
    static TGameDatabase db;
    OpenDatabase(f.target.index, db);
    Check(db.open);
    CloseDatabase(db);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TFixture& f = Fixture();
    Check(f.appendedSet != f.oldSet);
    const std::string text(reinterpret_cast<const char*>(data), size);

    // As the journal of a replacement.
    std::vector<TJournalEntry> entries;
    if (ParseDatabaseJournal(text, f.target, entries)) Check(FormatDatabaseJournal(entries) == text);
    Write(f.target, f.oldSet);
    Write(f.staged, f.newSet);
    fuzz_files::Write("journal.vqb~journal", data, size);
    OpenAndClose(f);
    TSet now = Read(f.target);
    Check(now == f.oldSet || now == f.newSet);
    // Only the set's own files were renamed: a staged file is gone only when it is now in place.
    const TSet staged = Read(f.staged);
    for (std::size_t i = 0; i < 3; ++i)
        Check(!staged[i].empty() || now == f.newSet || f.newSet[i].empty());

    // As the journal of an append.
    for (const std::string* p : {&f.staged.index, &f.staged.names, &f.staged.moves})
        std::filesystem::remove(*p);
    std::filesystem::remove(JournalFileName(f.target));
    TAppendSizes sizes;
    long pid = 0;
    const bool parsed = ParseAppendJournal(text, sizes, pid).Ok();
    if (parsed) Check(FormatAppendJournal(sizes, pid) == text);
    // The copy of a process that runs is left alone (this process runs none).
    const bool runs =
        parsed && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
    Write(f.target, f.appendedSet);
    fuzz_files::Write("journal.vqb~append", data, size);
    OpenAndClose(f);
    now = Read(f.target);
    const TSet& a = f.appendedSet;
    const bool fits = parsed && !runs && sizes.index <= a[0].size() && sizes.names <= a[1].size() &&
                      sizes.moves <= a[2].size();
    TSet cut = a;
    if (fits) {
        cut[0].resize(sizes.index);
        cut[1].resize(sizes.names);
        cut[2].resize(sizes.moves);
    }
    Check(now == cut);
    // Acted on, the journal is gone; refused, it stays for the user to look at.
    Check(std::filesystem::exists(AppendJournalFileName(f.target.index)) == !fits);
    if (fits && sizes == TAppendSizes{f.oldSet[0].size(), f.oldSet[1].size(), f.oldSet[2].size()})
        Check(now == f.oldSet);
    std::filesystem::remove(AppendJournalFileName(f.target.index));
    return 0;
}

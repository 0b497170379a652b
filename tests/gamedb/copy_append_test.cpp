// Copying into an existing database is one append: every game with its names, or nothing. The
// append's journal, what the next open does with one that is left, a cancelled copy, and a target
// that may only be read.

#include "gamedb/list/database_commands.h"
#include "gamedb/store/append_journal.h"
#include "gamedb/store/db_file.h"
#include "gamedb/store/game_append.h"
#include "gamedb/store/game_index_record.h"
#include "gamedb/ui_seams/progress.h"
#include "gamedb_test_util.h"
#include "platform/codepage.h"
#include "platform/file_calls.h"

#include <algorithm>
#include <cstring>

using namespace gamedb_test;

namespace {

namespace fs = std::filesystem;

using TSet = std::array<Bytes, 3>; // index, names, moves

// Above the system's largest process id: never a running process.
constexpr long GonePid = 99999999;

// Asks to stop after `games` games.
class TCancelAfter final : public IProgress {
  public:
    explicit TCancelAfter(int games) : m_games(games) {}
    void BeginProgress(const std::string&, const std::string&, std::int64_t, std::int64_t) override {}
    void StepProgress(std::int64_t, std::int64_t) override {}
    void EndProgress() override {}
    bool CancelRequested() const override { return ++m_asked > m_games; }

  private:
    int m_games;
    mutable int m_asked = 0;
};

class CopyAppend : public TDbTest {
  protected:
    void SetUp() override {
        TDbTest::SetUp();
        test_support::TRandomGameOptions o;
        o.moves = 8;
        ASSERT_TRUE(test_support::WriteRandomDatabase(Path("src.vqb"), 10, 31, o));
        // One game whose players the target knows in another letter case, or not at all.
        TGameDatabase src;
        OpenDatabase(Path("src.vqb"), src);
        auto g = NewGame(gtRussian);
        g->white = "ANNA";
        g->black = "Clara";
        g->tournament = "Spring Cup";
        ASSERT_EQ(WriteGame(*g, 0, src, true), TDbStatus::Ok);
        CloseDatabase(src);
        MakeTarget();
        before = SetOf("t");
        from.prompt = &prompt;
        OpenDatabase(Path("src.vqb"), from, TOpenMode::ReadOnly);
        ASSERT_EQ(from.gameCount, 11);
        list.Reset(from.gameCount);
    }
    void TearDown() override {
        CloseDatabase(from);
        TDbTest::TearDown();
    }
    // The target: three games by "Anna" and "Boris".
    void MakeTarget() {
        TGameDatabase t;
        ASSERT_TRUE(CreateDatabase(Path("t.vqb"), t));
        for (int i = 0; i < 3; ++i) {
            auto g = NewGame(gtRussian);
            g->white = i % 2 ? "Boris" : "Anna";
            g->black = i % 2 ? "Anna" : "Boris";
            g->tournament = "Cup";
            g->site = "Town";
            g->header.year = static_cast<std::uint16_t>(2000 + i);
            ASSERT_EQ(WriteGame(*g, 0, t, true), TDbStatus::Ok);
        }
        CloseDatabase(t);
    }
    TSet SetOf(const std::string& base) const {
        return {ReadBytes(Path(base + ".vqb")), ReadBytes(Path(base + ".vqn")),
                ReadBytes(Path(base + ".vqm"))};
    }
    void Lay(const std::string& base, const TSet& s) const {
        WriteBytes(Path(base + ".vqb"), s[0]);
        WriteBytes(Path(base + ".vqn"), s[1]);
        WriteBytes(Path(base + ".vqm"), s[2]);
    }
    // Every game of a database as "white/black/tournament/site/nodes", names in lower case.
    std::vector<std::string> Games(const std::string& name, TOpenMode mode = TOpenMode::ReadOnly) {
        TGameDatabase db;
        db.prompt = &prompt;
        OpenDatabase(name, db, mode);
        std::vector<std::string> out;
        auto g = NewGame(gtRussian);
        for (int n = 1; n <= db.gameCount; ++n) {
            EXPECT_EQ(ReadGame(db, n, false, *g), TDbStatus::Ok) << n;
            out.push_back(Cp1251LowerString(g->white + "/" + g->black + "/" + g->tournament + "/" + g->site) +
                          "/" + std::to_string(g->header.nodeCount));
        }
        CloseDatabase(db);
        return out;
    }
    std::vector<std::string> Others() const {
        std::vector<std::string> out;
        for (const std::string& n : tempDir.List())
            if (!n.starts_with("src.") && n != "t.vqb" && n != "t.vqn" && n != "t.vqm") out.push_back(n);
        return out;
    }
    // Every game of the source copied into the target.
    TCopyResult CopyAll(IProgress& progress = SilentProgress()) {
        SetAllSelected(list, true);
        return CopyListedGames(from, list, 1, Path("t.vqb"), progress);
    }

    TSet before;
    TGameDatabase from;
    TGameList list;
};

// Old games keep their names, new games get theirs (one the target knows in another letter case
// reuses it), and the name file only grows: the new names are lines after the old ones, however the
// old file ended.
TEST_F(CopyAppend, TheOldGamesKeepTheirNamesAndTheNewOnesGetTheirs) {
    struct TCase {
        const char* name;
        std::function<Bytes(Bytes)> names; // the target's name file from the one written
    };
    const TCase cases[] = {
        {"as written", [](Bytes b) { return b; }},
        {"the last line without its break", [](Bytes b) { return Bytes(b.begin(), b.end() - 2); }},
        {"lines that are skipped",
         [](Bytes b) {
             const std::string junk = "#note\r\n\r\n";
             b.insert(b.begin(), junk.begin(), junk.end());
             return b;
         }},
    };
    const std::vector<std::string> sourceGames = Games(Path("src.vqb"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSet target = before;
        target[1] = c.names(before[1]);
        Lay("t", target);
        const std::vector<std::string> old = Games(Path("t.vqb"));
        prompt.messages.clear();
        const TCopyResult r = CopyAll();
        EXPECT_EQ(r.status, TCopyStatus::Copied);
        EXPECT_EQ(r.copied, 11);
        EXPECT_EQ(prompt.messages, std::vector<std::string>{});
        std::vector<std::string> expected = old;
        expected.insert(expected.end(), sourceGames.begin(), sourceGames.end());
        EXPECT_EQ(Games(Path("t.vqb")), expected);
        const TSet now = SetOf("t");
        // Only appended to: the old bytes of each file stand.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(std::equal(target[i].begin(), target[i].end(), now[i].begin())) << i;
        const std::string added(now[1].begin() + static_cast<std::ptrdiff_t>(target[1].size()), now[1].end());
        EXPECT_EQ(added.starts_with("\r\n"), target[1].back() != '\n') << added;
        EXPECT_NE(added.find("^Clara\r\n"), std::string::npos);
        EXPECT_EQ(added.find("ANNA"), std::string::npos);
        EXPECT_EQ(Others(), std::vector<std::string>{});
        TGameDatabase t;
        OpenDatabase(Path("t.vqb"), t);
        EXPECT_EQ(CheckDatabase(t).faultyGame, 0);
        CloseDatabase(t);
    }
}

// The repro of a copy that reported success while its games lost their names: the name file cannot
// take the new names (a full disk) at the very end. Nothing is copied, the message says why, and the
// target is byte for byte as it was.
TEST_F(CopyAppend, ANameFileThatCannotBeWrittenAtTheEndCopiesNothing) {
    ResetFileCallCounts();
    ASSERT_EQ(CopyAll().status, TCopyStatus::Copied);
    const std::uint64_t writes = FileCallCount(TFileCall::Write);
    Lay("t", before);
    prompt.messages.clear();
    ArmFileFault({TFileCall::Write, writes, TFileFault::Fail, ENOSPC}); // the last write: the names
    const TCopyResult r = CopyAll();
    DisarmFileFault();
    ASSERT_TRUE(FileFaultStruck());
    EXPECT_EQ(r.status, TCopyStatus::WriteFailed);
    EXPECT_EQ(r.copied, 0);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.messages[0].find(std::strerror(ENOSPC)), std::string::npos) << prompt.messages[0];
    EXPECT_NE(prompt.messages[0].find("nothing was copied"), std::string::npos) << prompt.messages[0];
    EXPECT_NE(prompt.messages[0].find("is as it was"), std::string::npos) << prompt.messages[0];
    EXPECT_EQ(SetOf("t"), before);
    EXPECT_EQ(Others(), std::vector<std::string>{});
    // The next copy takes the next game numbers and names.
    EXPECT_EQ(CopyAll().copied, 11);
    TGameDatabase t;
    OpenDatabase(Path("t.vqb"), t);
    EXPECT_EQ(t.gameCount, 14);
    EXPECT_EQ(CheckDatabase(t).faultyGame, 0);
    CloseDatabase(t);
}

// Stopped by the user after some games: nothing is copied, into an existing database or a new one.
TEST_F(CopyAppend, ACancelledCopyCopiesNothing) {
    TCancelAfter progress(4);
    TCopyResult r = CopyAll(progress);
    EXPECT_EQ(r.status, TCopyStatus::Cancelled);
    EXPECT_EQ(r.copied, 0);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{CopyCancelledMessage()});
    EXPECT_EQ(SetOf("t"), before);

    prompt.messages.clear();
    prompt.answers = {true}; // "Create new?"
    TCancelAfter again(4);
    r = CopyListedGames(from, list, 1, Path("n.vqb"), again);
    EXPECT_EQ(r.status, TCopyStatus::Cancelled);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{CopyCancelledMessage()});
    EXPECT_EQ(Others(), std::vector<std::string>{});
}

// A target that opens only for reading: one message that says why nothing was copied, and the
// target as it was.
TEST_F(CopyAppend, ATargetThatMayOnlyBeReadSaysInOneMessageWhy) {
    struct TCase {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    const TCase cases[] = {
        {"an index that ends in a partial record",
         [&] {
             Bytes index = before[0];
             index.resize(index.size() - 7);
             WriteBytes(Path("t.vqb"), index);
         },
         "partial record"},
        {"no name file", [&] { fs::remove(Path("t.vqn")); }, "name file"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Lay("t", before);
        c.make();
        const TSet made = SetOf("t");
        prompt.messages.clear();
        EXPECT_EQ(CopyAll().status, TCopyStatus::NotOpened);
        ASSERT_EQ(prompt.messages.size(), 1u);
        const std::string& m = prompt.messages[0];
        EXPECT_TRUE(m.starts_with("Error Opening database: ")) << m;
        EXPECT_NE(m.find(c.says), std::string::npos) << m;
        EXPECT_TRUE(m.ends_with(": nothing was copied.")) << m;
        EXPECT_EQ(SetOf("t"), made);
    }
}

// What a copy that was stopped leaves: the target's files grown past the journal's sizes.
class AppendLeft : public CopyAppend {
  protected:
    void SetUp() override {
        CopyAppend::SetUp();
        ASSERT_EQ(CopyAll().status, TCopyStatus::Copied);
        after = SetOf("t");
        journal = AppendJournalFileName(Path("t.vqb"));
        sizes = {before[0].size(), before[1].size(), before[2].size()};
    }
    // The target as a copy stopped after `games` of its games left it, with its journal.
    void LayStopped(std::size_t games) {
        TSet s = after;
        s[0].resize(before[0].size() + games * IndexRecordSize);
        Lay("t", s);
        WriteText(journal, FormatAppendJournal(sizes, GonePid));
    }

    TSet after;
    std::string journal;
    TAppendSizes sizes;
};

// The next open cuts the files back before it reads anything, says so, and removes the journal;
// vqdb's read-only open does it too, and the next copy starts from there.
TEST_F(AppendLeft, TheNextOpenUndoesIt) {
    for (const TOpenMode mode : {TOpenMode::ReadWrite, TOpenMode::ReadOnly})
        for (const std::size_t games : {std::size_t(0), std::size_t(5), std::size_t(11)}) {
            SCOPED_TRACE(std::to_string(games) + (mode == TOpenMode::ReadOnly ? " read-only" : ""));
            LayStopped(games);
            prompt.messages.clear();
            EXPECT_EQ(Games(Path("t.vqb"), mode).size(), 3u);
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_NE(prompt.messages[0].find("did not finish"), std::string::npos) << prompt.messages[0];
            EXPECT_NE(prompt.messages[0].find("as it was before"), std::string::npos) << prompt.messages[0];
            EXPECT_EQ(SetOf("t"), before);
            EXPECT_EQ(Others(), std::vector<std::string>{});
        }
    LayStopped(4);
    EXPECT_EQ(CopyAll().copied, 11);
    EXPECT_EQ(SetOf("t"), after);
}

// A journal that this program did not write, that does not fit the files, or whose copy still runs,
// is not acted on: the database opens read-only as its files stand (not past the recorded sizes),
// says why, and keeps it.
TEST_F(AppendLeft, AJournalThatDoesNotFitChangesNothing) {
    struct TCase {
        const char* name;
        std::string journal;
        int games; // the games the open shows
    };
    const TCase cases[] = {
        {"garbage", "\x01\x02 not a journal", 14},
        {"cut short", FormatAppendJournal(sizes, GonePid).substr(0, 40), 14},
        {"a file shorter than its size",
         FormatAppendJournal({sizes.index, sizes.names, after[2].size() + 1}, GonePid), 3},
        // Process 1 always runs: its copy is not to be cut short.
        {"a copy that is still running", FormatAppendJournal(sizes, 1), 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Lay("t", after);
        WriteText(journal, c.journal);
        prompt.messages.clear();
        TGameDatabase t;
        t.prompt = &prompt;
        ASSERT_EQ(OpenDatabase(Path("t.vqb"), t), TOpenResult::Opened);
        EXPECT_TRUE(t.readOnly);
        EXPECT_EQ(t.gameCount, c.games);
        CloseDatabase(t);
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_NE(prompt.messages[0].find("read-only"), std::string::npos) << prompt.messages[0];
        EXPECT_EQ(SetOf("t"), after);
        EXPECT_EQ(test_support::ReadText(journal), c.journal);
        // Nor does a copy or a replacement go over it.
        prompt.messages.clear();
        EXPECT_EQ(CopyAll().status, TCopyStatus::NotOpened);
        EXPECT_EQ(SetOf("t"), after);
    }
}

// Where the folder cannot be written the append cannot be undone: the database opens read-only
// with only the games and names it had before the copy, and nothing changes.
TEST_F(AppendLeft, WhereTheFolderCannotBeWrittenOnlyTheOldGamesAreRead) {
    LayStopped(7);
    const TSet stopped = SetOf("t");
    TGameDatabase old;
    ParseNameFile(std::string(before[1].begin(), before[1].end()), old);
    const std::vector<std::string> names = tempDir.List();
    fs::permissions(dir, fs::perms(0555));
    const std::string failed = AsUnprivileged([&]() -> std::string {
        prompt.messages.clear();
        TGameDatabase t;
        t.prompt = &prompt;
        if (OpenDatabase(Path("t.vqb"), t) != TOpenResult::Opened) return "not opened";
        std::string bad;
        if (!t.readOnly) bad += "writable; ";
        if (t.gameCount != 3) bad += "games: " + std::to_string(t.gameCount) + "; ";
        if (t.players.Names() != old.players.Names() || t.tournaments.Names() != old.tournaments.Names() ||
            t.sites.Names() != old.sites.Names())
            bad += "names: " + std::to_string(t.players.Size()) + " players; ";
        if (prompt.messages.size() != 1 ||
            prompt.messages[0].find("as it was before the copy is opened read-only") == std::string::npos)
            bad += "said: " + (prompt.messages.empty() ? std::string("nothing") : prompt.messages[0]) + "; ";
        auto g = NewGame(gtRussian);
        if (WriteGame(*g, 0, t, true) != TDbStatus::ReadOnly) bad += "a game was written; ";
        CloseDatabase(t);
        return bad;
    });
    fs::permissions(dir, fs::perms(0755));
    EXPECT_EQ(failed, "");
    EXPECT_EQ(SetOf("t"), stopped);
    EXPECT_EQ(tempDir.List(), names);
}

// While this process appends, another record opening the database leaves the append alone and sees
// the games before it; the append then commits whole.
TEST_F(CopyAppend, AnOpenWhileACopyRunsLeavesItAlone) {
    TGameDatabase t;
    t.prompt = &prompt;
    ASSERT_EQ(OpenDatabase(Path("t.vqb"), t), TOpenResult::Opened);
    TGameAppend append(t);
    ASSERT_TRUE(append.Begin());
    auto g = NewGame(gtRussian);
    g->white = "Dora";
    ASSERT_EQ(append.Append(*g), TDbStatus::Ok);
    const TSet running = SetOf("t");
    // Under another name of the same file.
    TGameDatabase other;
    other.prompt = &prompt;
    ASSERT_EQ(OpenDatabase(dir.string() + "/./t.vqb", other), TOpenResult::Opened);
    EXPECT_TRUE(other.readOnly);
    EXPECT_EQ(other.gameCount, 3);
    CloseDatabase(other);
    EXPECT_EQ(SetOf("t"), running);
    EXPECT_EQ(append.Commit().outcome, TAppendOutcome::Done);
    CloseDatabase(t);
    EXPECT_EQ(Games(Path("t.vqb")).size(), 4u);
    EXPECT_EQ(Others(), std::vector<std::string>{});
}

TEST(AppendJournal, ReadsOnlyWhatItWrites) {
    const std::string head = "Vantor Quillan append journal 1\npid 12\n";
    struct TCase {
        const char* name;
        std::string text;
        bool ok;
    };
    const TCase cases[] = {
        {"as written", head + "index 104\nnames 31\nmoves 97\nend\n", true},
        {"an empty database", head + "index 0\nnames 0\nmoves 1\nend\n", true},
        {"a leading zero", head + "index 0104\nnames 31\nmoves 97\nend\n", false},
        {"a blank too many", head + "index  104\nnames 31\nmoves 97\nend\n", false},
        {"a part of a game", head + "index 100\nnames 31\nmoves 97\nend\n", false},
        {"no type byte", head + "index 0\nnames 0\nmoves 0\nend\n", false},
        {"the files out of order", head + "names 31\nindex 104\nmoves 97\nend\n", false},
        {"a size past 18 digits", head + "index 1040000000000000000\nnames 31\nmoves 97\nend\n", false},
        {"a sign", head + "index 104\nnames -1\nmoves 97\nend\n", false},
        {"a line too many", head + "index 104\nnames 31\nmoves 97\nend\nend\n", false},
        {"no end of line", head + "index 104\nnames 31\nmoves 97\nend", false},
        {"a replacement's journal",
         "Vantor Quillan database journal 1\npid 12\nindex 104\nnames 31\nmoves 97\nend\n", false},
        {"no process", "Vantor Quillan append journal 1\nindex 104\nnames 31\nmoves 97\nend\n", false},
        {"process 0", "Vantor Quillan append journal 1\npid 0\nindex 104\nnames 31\nmoves 97\nend\n", false},
        {"a process id past 9 digits",
         "Vantor Quillan append journal 1\npid 1234567890\nindex 104\nnames 31\nmoves 97\nend\n", false},
        {"empty", "", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TAppendSizes sizes;
        long pid = 0;
        EXPECT_EQ(ParseAppendJournal(c.text, sizes, pid).Ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(FormatAppendJournal(sizes, pid), c.text);
        }
    }
    TAppendSizes sizes;
    long pid = 0;
    ASSERT_TRUE(ParseAppendJournal(head + "index 104\nnames 31\nmoves 97\nend\n", sizes, pid));
    EXPECT_EQ(sizes, (TAppendSizes{104, 31, 97}));
    EXPECT_EQ(pid, 12);
}

} // namespace

// A book build that is killed leaves its temporary file beside the book, as large as the new book;
// the next build and the book's opening clear it, but never the file of a build still running. A
// build whose folder cannot be synced after the rename says that the new book is in place.

#include "gamedb/book/book_builder.h"
#include "gamedb/book/book_file.h"
#include "gamedb/book/opening_book.h"
#include "gamedb_test_util.h"
#include "platform/file_calls.h"
#include "tests/support/random_games.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <numeric>
#include <sys/wait.h>
#include <unistd.h>

using namespace gamedb_test;

namespace {

namespace fs = std::filesystem;

// Where a build stopped at its rename tells the parent it got there.
int g_stoppedPipe = -1;
[[noreturn]] void SayStoppedAndWait() {
    const char c = 's';
    (void)!::write(g_stoppedPipe, &c, 1);
    for (;;)
        ::pause();
}

class BookLeftovers : public TDbTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::WriteRandomDatabase(Path("games.vqb"), 40, 5));
        db.prompt = &prompt;
        OpenDatabase(Path("games.vqb"), db, TOpenMode::ReadOnly);
        ASSERT_TRUE(db.open);
        games.resize(static_cast<std::size_t>(db.gameCount));
        std::iota(games.begin(), games.end(), 1);
        book = Path("tree.cbk");
        // The book as it is before each case: built from the first game only.
        const TBookBuildReport first = BuildBook(book, db, {1}, nullptr);
        ASSERT_TRUE(first.ok) << first.error;
    }
    void TearDown() override {
        DisarmFileFault();
        SetFileStopHandler(nullptr);
        CloseDatabase(db);
        OpeningBook().Close();
    }

    // The names beside the book that a build's temporary files have, with their sizes.
    std::vector<std::uintmax_t> Temporaries() const {
        std::vector<std::uintmax_t> sizes;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("tree.cbk.tmp-", 0) == 0) sizes.push_back(e.file_size());
        return sizes;
    }

    // Forks a build of every game that stops at its rename: killed there, or held there (alive,
    // holding its temporary file) until the caller kills it. The child's pid.
    pid_t BuildStoppedAtRename(bool hold) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            g_stoppedPipe = fds[1];
            if (hold) SetFileStopHandler(SayStoppedAndWait);
            ArmFileFault({TFileCall::Rename, 1, TFileFault::Stop, 0});
            BuildBook(book, db, games, nullptr);
            ::_exit(0); // not reached: the build stops at its rename
        }
        ::close(fds[1]);
        char c = 0;
        if (hold) {
            EXPECT_EQ(::read(fds[0], &c, 1), 1);
        }
        ::close(fds[0]);
        if (!hold) {
            int status = 0;
            EXPECT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FileFaultStopStatus);
        }
        return child;
    }

    TGameDatabase db;
    std::vector<std::int32_t> games;
    std::string book;
};

TEST_F(BookLeftovers, AKilledBuildsFileIsClearedByTheNextBuildAndByOpeningTheBook) {
    const test_support::TBytes before = test_support::ReadBytes(book);
    struct TCase {
        const char* name;
        std::function<void()> clear;
    };
    const TCase cases[] = {
        {"the next build", [&] { ASSERT_TRUE(BuildBook(book, db, {2}, nullptr).ok); }},
        {"opening the book", [&] { ASSERT_TRUE(TBookFile::Open(book)); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test_support::WriteBytes(book, before));
        BuildStoppedAtRename(false);
        EXPECT_EQ(test_support::ReadBytes(book), before); // the old book, whole
        const auto left = Temporaries();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_GT(left[0], before.size()) << "the new book, written in full";
        c.clear();
        EXPECT_EQ(Temporaries(), std::vector<std::uintmax_t>{});
    }
}

TEST_F(BookLeftovers, ARunningBuildsFileIsLeftAlone) {
    const pid_t running = BuildStoppedAtRename(true);
    ASSERT_EQ(Temporaries().size(), 1u);
    RemoveBookLeftovers(book);
    ASSERT_TRUE(TBookFile::Open(book));
    EXPECT_TRUE(BuildBook(book, db, {2}, nullptr).ok);
    EXPECT_EQ(Temporaries().size(), 1u) << "a build still writing lost its file";
    ::kill(running, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(running, &status, 0), running);
    RemoveBookLeftovers(book);
    EXPECT_EQ(Temporaries(), std::vector<std::uintmax_t>{});
}

TEST_F(BookLeftovers, OnlyTheBooksOwnTemporaryNamesAreTouched) {
    // Look-alikes of other files, and a new empty one a build may be about to take.
    const std::string others[] = {"tree.cbk.tmp-abc12", "tree.cbk.tmp-ABC123", "tree.cbk.tmp-abc1234",
                                  "tree.cbk.bak", "other.cbk.tmp-abc123"};
    for (const std::string& name : others)
        ASSERT_TRUE(test_support::WriteText(Path(name), "data"));
    ASSERT_TRUE(test_support::WriteText(Path("tree.cbk.tmp-new000"), ""));
    ASSERT_TRUE(test_support::WriteText(Path("tree.cbk.tmp-old000"), ""));
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(Path("tree.cbk.tmp-old000"), anHourAgo);
    RemoveBookLeftovers(book);
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(Path(name))) << name;
    EXPECT_TRUE(fs::exists(Path("tree.cbk.tmp-new000")));
    EXPECT_FALSE(fs::exists(Path("tree.cbk.tmp-old000")));
}

TEST_F(BookLeftovers, AFolderThatCannotBeSyncedAfterTheRenameLeavesTheNewBookAndSaysSo) {
    // The file's sync, the rename, then the folder's sync.
    ArmFileFault({TFileCall::Fsync, 2, TFileFault::Fail, EIO});
    const TBookBuildReport report = BuildBookFile(book, db, games, nullptr, prompt);
    EXPECT_TRUE(FileFaultStruck());
    EXPECT_TRUE(report.ok) << report.error;
    EXPECT_EQ(report.records * 32, static_cast<std::int64_t>(fs::file_size(book)));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].rfind("Total " + std::to_string(report.records), 0), 0u)
        << prompt.messages[0];
    EXPECT_NE(prompt.messages[0].find("The new book is in place, but cannot sync the folder"),
              std::string::npos)
        << prompt.messages[0];
    EXPECT_NE(prompt.messages[0].find("Input/output error"), std::string::npos) << prompt.messages[0];
}

} // namespace

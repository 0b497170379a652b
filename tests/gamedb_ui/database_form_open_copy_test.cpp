// The database window's Open and Copy offscreen: an open that fails keeps the database that was open,
// and a copy that copies nothing says why in one message.

#include "gamedb/list/database_commands.h"
#include "gamedb/store/game_index_record.h"
#include "gamedb/ui/database_form.h"
#include "gamedb/ui_seams/progress.h"
#include "tests/gamedb_ui/database_window_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

class DatabaseWindowOpenCopy : public test_support::DatabaseWindowTest<> {
  protected:
    DatabaseWindowOpenCopy() : DatabaseWindowTest("dbopencopy") {}
    void SetUp() override {
        // ASSERT_NO_FATAL_FAILURE is needed because OpenRandomDatabase asserts inside a helper.
        // Without it, a failed write or open would not stop SetUp, and Show would still run.
        ASSERT_NO_FATAL_FAILURE(OpenRandomDatabase(40, 5));
        Show(1000, 700);
    }
};

// Asks to stop after the first game.
class TStopAtOnce final : public IProgress {
  public:
    // These members ignore their arguments and do nothing, so no progress window appears; the copy
    // sees only CancelRequested.
    void BeginProgress(const std::string&, const std::string&, std::int64_t, std::int64_t) override {}
    void StepProgress(std::int64_t, std::int64_t) override {}
    void EndProgress() override {}
    // Returns true from the start, so a task that checks it after a step stops at that first
    // check.
    bool CancelRequested() const override { return true; }
};

// Three opens that fail must each leave the first database, its three-entry list and its caption
// untouched. Then an open that succeeds must replace all three.
TEST_F(DatabaseWindowOpenCopy, AnOpenThatFailsKeepsTheOpenDatabaseAndItsList) {
    // A search result is listed.
    session().GameList.Clear();
    // The list is indexed from 1 here. Appending 7, 3, 30 makes entry 2 game 3, which is what the
    // check after each failed open looks for.
    for (std::int32_t n : {7, 3, 30})
        session().GameList.Append(n);
    form->ListChanged();
    const std::string caption = form->windowTitle().toStdString();
    // A searched list shows the file name and "(found N)", here N = 3. This caption is saved to
    // compare against after each failed open.
    ASSERT_EQ(caption, file + " (found 3)");
    // `make` prepares the files named other.*, `answer` is fed to the creation question, and
    // `says` is text the one message must contain, or null when no message is checked.
    struct TCase {
        const char* name;
        std::function<void()> make;
        bool answer; // to "Create new?"
        const char* says;
    };
    const TCase cases[] = {
        {"not a database",
         [&] {
             // The three files exist but hold an empty index and a one-byte second file, so the
             // open gets past the existence check and fails on content.
             test_support::WriteBytes(dir.File("other.vqb"), {});
             test_support::WriteBytes(dir.File("other.vqm"), {7});
             test_support::WriteText(dir.File("other.vqn"), "");
         },
         false, "Wrong database type"},
        {"a folder", [&] { std::filesystem::create_directory(dir.File("other.vqb")); }, false,
         "is not a file"},
        {"creation declined", [] {}, false, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all also clears the directory left by "a folder", so each case starts with no
        // other.* files.
        for (const char* ext : {".vqb", ".vqn", ".vqm"})
            std::filesystem::remove_all(dir.File(std::string("other") + ext));
        c.make();
        // Cleared so that the one-message check counts only this open's messages.
        prompts.messages.clear();
        prompts.files = {dir.File("other.vqb")};
        prompts.answers = {c.answer};
        form->OpenClick();
        if (c.says) {
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_NE(prompts.messages[0].find(c.says), std::string::npos) << prompts.messages[0];
        }
        ASSERT_TRUE(session().GameDatabase.open);
        EXPECT_EQ(session().GameDatabase.indexFileName, file);
        EXPECT_EQ(session().GameListCount(), 3);
        EXPECT_EQ(session().GameList[2].gameNumber, 3);
        EXPECT_EQ(form->windowTitle().toStdString(), caption);
        TQuickGameHeader h;
        // Game 40 is the last of the 40 generated. Reading its header shows the original database
        // is still usable, not just flagged open.
        EXPECT_EQ(ReadQuickHeader(session().GameDatabase, 40, h), TDbStatus::Ok);
    }
    // One that opens replaces it.
    for (const char* ext : {".vqb", ".vqn", ".vqm"})
        std::filesystem::remove_all(dir.File(std::string("other") + ext));
    // A valid six-game database from seed 8, which the next open must switch to.
    ASSERT_TRUE(test_support::WriteRandomDatabase(dir.File("other.vqb"), 6, 8));
    prompts.files = {dir.File("other.vqb")};
    form->OpenClick();
    EXPECT_EQ(session().GameDatabase.indexFileName, dir.File("other.vqb"));
    EXPECT_EQ(session().GameListCount(), 6);
    // An unfiltered list's caption shows only the count, without "found".
    EXPECT_EQ(form->windowTitle().toStdString(), dir.File("other.vqb") + " (6)");
}

TEST_F(DatabaseWindowOpenCopy, ACopyIntoATargetThatMayOnlyBeReadSaysWhyInOneMessage) {
    const std::string target = dir.File("ro.vqb");
    ASSERT_TRUE(test_support::WriteRandomDatabase(target, 3, 9));
    // The untruncated index bytes, before five are cut off.
    auto index = test_support::ReadBytes(target);
    index.resize(index.size() - 5); // a partial record: opened read-only
    test_support::WriteBytes(target, index);
    // The chained assignment marks entries 2 and 4, so the copy has games to copy.
    session().GameList[2].selected = session().GameList[4].selected = 1;
    prompts.files = {target};
    form->Copy1Click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    const std::string& m = prompts.messages[0];
    // The message has three parts: a fixed prefix, the open error's own reason, and the closing
    // notice.
    EXPECT_TRUE(m.starts_with("Error Opening database: ")) << m;
    EXPECT_NE(m.find("partial record"), std::string::npos) << m;
    EXPECT_TRUE(m.ends_with("nothing was copied.")) << m;
    // The target still matches the truncated bytes exactly, so nothing was written to it.
    EXPECT_EQ(test_support::ReadBytes(target), index);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(DatabaseWindowOpenCopy, ACancelledCopySaysThatNothingWasCopied) {
    const std::string target = dir.File("to.vqb");
    ASSERT_TRUE(test_support::WriteRandomDatabase(target, 3, 9));
    const auto before = test_support::ReadBytes(target);
    TStopAtOnce stop;
    // Reset to null before the test returns, because `stop` is a local that dies here while the
    // form lives on until TearDown.
    session().progress = &stop;
    form->SelectallClick();
    prompts.files = {target};
    form->Copy1Click();
    // Exactly one message, and it is the cancellation notice rather than an open or write error.
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"Copying cancelled: nothing was copied."});
    EXPECT_EQ(test_support::ReadBytes(target), before);
    session().progress = nullptr;
}

} // namespace

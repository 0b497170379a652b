// The database window's long commands stopped with the progress window's Cancel button, offscreen and
// in Russian: each stops, keeps what it says it keeps, and says so in the user's language once the
// progress window is gone.

#include "gamedb/book/book_builder.h"
#include "gamedb/pdn/pdn_export.h"
#include "gamedb/pdn/pdn_import.h"
#include "gamedb/store/game_index_record.h"
#include "gamedb/text/language.h"
#include "gamedb/text/message_table.h"
#include "gamedb/ui/database_form.h"
#include "gamedb/ui/f_imp_chb.h"
#include "gamedb/ui/f_match_par.h"
#include "gamedb/ui/f_search.h"
#include "platform/file_io.h"
#include "tests/gamedb/chb_test_file.h"
#include "tests/gamedb_ui/database_window_fixture.h"
#include "tests/support/language_check.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

constexpr std::int32_t Games = 250;

// The program's progress window, whose Cancel button is clicked (a queued click, as the user's
// arrives) when the task makes its `steps`-th step.
class TCancelClickAfter final : public IProgress {
  public:
    TCancelClickAfter(TFImpCHB& window, int steps) : m_window(window), m_steps(steps) {}
    void BeginProgress(const std::string& caption, const std::string& text, std::int64_t maximum,
                       std::int64_t count) override {
        m_window.BeginProgress(caption, text, maximum, count);
    }
    void StepProgress(std::int64_t position, std::int64_t count) override {
        if (++m_stepped == m_steps) {
            QPushButton* cancel = m_window.CancelButton();
            QMetaObject::invokeMethod(
                cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); }, Qt::QueuedConnection);
        }
        m_window.StepProgress(position, count);
    }
    void SetProgressText(const std::string& text) override { m_window.SetProgressText(text); }
    void EndProgress() override { m_window.EndProgress(); }
    bool CancelRequested() const override { return m_window.CancelRequested(); }

  private:
    TFImpCHB& m_window;
    int m_steps;
    int m_stepped = 0;
};

// The window's messages and questions, each with whether the progress window was up when it came.
class TWatchingPrompt final : public IUserPrompt, public IFileChooser {
  public:
    explicit TWatchingPrompt(const TFImpCHB& window) : m_window(window) {}
    void ShowMessage(const std::string& text) override { Said(text); }
    bool Confirm(const std::string& text) override {
        Said(text);
        return true;
    }
    std::optional<std::string> OpenFile(const std::string&, const std::string&, const std::string&) override {
        return file;
    }
    std::optional<std::string> SaveFile(const std::string&, const std::string&, const std::string&) override {
        return file;
    }

    std::vector<std::string> said;
    bool saidUnderProgress = false;
    std::optional<std::string> file; // what every file dialog chooses

  private:
    void Said(const std::string& text) {
        said.push_back(text);
        saidUnderProgress = saidUnderProgress || m_window.isVisible();
    }
    const TFImpCHB& m_window;
};

class DatabaseWindowCancel : public test_support::DatabaseWindowTest<> {
  protected:
    DatabaseWindowCancel() : DatabaseWindowTest("dbcancel") {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenRandomDatabase(Games, 11));
        session().GameDatabase.prompt = &watching;
        session().chooser = &watching;
        Show(1000, 700);
    }
    void TearDown() override {
        session().progress = nullptr;
        session().GameDatabase.prompt = &prompts;
        DatabaseWindowTest::TearDown();
    }
    // Runs `command` with the Cancel button clicked at the `steps`-th step; what was said must be in
    // Russian, after the progress window closed, and the window enabled again.
    void RunCancelled(int steps, const std::function<void()>& command) {
        TCancelClickAfter cancel(progressWindow, steps);
        session().progress = &cancel;
        watching.said.clear();
        command();
        session().progress = nullptr;
        EXPECT_TRUE(progressWindow.CancelRequested());
        EXPECT_FALSE(progressWindow.isVisible());
        EXPECT_FALSE(watching.saidUnderProgress);
        EXPECT_TRUE(form->isEnabled());
        ASSERT_FALSE(watching.said.empty());
        for (const std::string& text : watching.said)
            EXPECT_EQ(test_support::LatinWords(text), std::vector<std::string>{}) << text;
    }
    const std::string& Said() const { return watching.said.back(); }
    bool Says(const std::string& part) const { return Said().find(part) != std::string::npos; }
    void SelectAll() {
        form->SelectallClick();
        ASSERT_EQ(MarkedGameCount(session().GameList), session().GameListCount());
    }

    test_support::TLanguageScope russian{langRussian};
    TFImpCHB progressWindow;
    TWatchingPrompt watching{progressWindow};
};

TEST_F(DatabaseWindowCancel, CopyCopiesNothing) {
    const std::string target = dir.File("to.vqb");
    ASSERT_TRUE(test_support::WriteRandomDatabase(target, 3, 9));
    const auto before = test_support::ReadBytes(target);
    SelectAll();
    watching.file = target;
    ASSERT_NO_FATAL_FAILURE(RunCancelled(1, [&] { form->Copy1Click(); }));
    EXPECT_EQ(Said(), "Копирование отменено: ничего не скопировано.");
    EXPECT_EQ(test_support::ReadBytes(target), before);
    // The window spoke Russian while it stopped.
    EXPECT_EQ(progressWindow.CancelButton()->text(), QString::fromUtf8(Phrase(83)));
    EXPECT_EQ(progressWindow.EstimateLabel()->text(), QString::fromStdString(Msg(TMsg::ProgressStopping)));
}

TEST_F(DatabaseWindowCancel, MatchKeepsTheMarksOfTheGamesComparedAndSaysHowMany) {
    // No game marked deleted; each of the first 200 gets a copy at the end.
    TGameDatabase& db = session().GameDatabase;
    for (std::int32_t n = 1; n <= Games; ++n) {
        TGameIndexRecord r;
        ASSERT_EQ(ReadIndexRecord(db, n, r), TDbStatus::Ok);
        r.flags &= static_cast<std::uint8_t>(~gfDeleted);
        ASSERT_EQ(WriteIndexRecord(db, n, r), TDbStatus::Ok);
    }
    auto g = std::make_unique<TGame>();
    for (std::int32_t n = 1; n <= 200; ++n) {
        ASSERT_EQ(ReadGame(db, n, false, *g), TDbStatus::Ok);
        g->header.flags = 0;
        ASSERT_EQ(WriteGame(*g, 0, db, true), TDbStatus::Ok);
    }
    db.gameCount = IndexRecordCount(db);
    form->RefreshGameList();
    const auto deleted = [&] {
        int n = 0;
        for (std::int32_t k = 1; k <= db.gameCount; ++k) {
            TGameIndexRecord r;
            EXPECT_EQ(ReadIndexRecord(db, k, r), TDbStatus::Ok);
            n += (r.flags & gfDeleted) != 0;
        }
        return n;
    };
    auto dialog = std::make_unique<TFMatchPar>();
    Hand(&TDatabaseForm::TDialogs::FMatchPar, dialog.get());
    dialog->fastmatch->setChecked(false); // games in game order: the marks are those of the first ones
    QTimer::singleShot(0, dialog.get(), [&] { dialog->OkButton->click(); });
    ASSERT_NO_FATAL_FAILURE(RunCancelled(2, [&] { form->Delect1Click(); }));
    const int marked = deleted();
    EXPECT_GT(marked, 0);
    EXPECT_LT(marked, 200); // stopped part-way
    EXPECT_TRUE(Says("(" + std::to_string(marked) + ")")) << Said();
    EXPECT_TRUE(Says(" из " + std::to_string(db.gameCount))) << Said();
    EXPECT_GT(session().GameListCount(), marked); // each copy listed after its first game
}

TEST_F(DatabaseWindowCancel, PdnImportLeavesTheOldDatabase) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "[Event \"e\"]\n1. c3-d4 *\n\n";
    test_support::WriteText(dir.File("old.pdn"), text);
    ASSERT_TRUE(test_support::WriteRandomDatabase(dir.File("old.vqb"), 4, 2));
    const auto before = test_support::ReadBytes(dir.File("old.vqb"));
    watching.file = dir.File("old.pdn");
    ASSERT_NO_FATAL_FAILURE(RunCancelled(1, [&] { form->ImportPDN1Click(); }));
    ASSERT_EQ(watching.said.size(), 2u); // the question to replace it, then what came of it
    EXPECT_TRUE(watching.said[0].find("old.vqb") != std::string::npos) << watching.said[0];
    EXPECT_TRUE(Says(dir.File("old.vqb"))) << Said();
    EXPECT_EQ(test_support::ReadBytes(dir.File("old.vqb")), before);
    EXPECT_EQ(session().GameDatabase.indexFileName, file); // the open one stays
}

TEST_F(DatabaseWindowCancel, ChbImportMakesNoDatabase) {
    chb_test::TGameRecord g;
    g.codes = {0x049B, 0x0B64, 0x06ED, 0x0DA4}; // c3-d4 f6-e5 d4:f6 g7:e5
    std::vector<chb_test::Record> records(301, chb_test::MakeRecord(g));
    records[0] = chb_test::JunkRecord();
    chb_test::WriteRecords(dir.File("games.chb"), records);
    watching.file = dir.File("new.chb");
    std::filesystem::rename(dir.File("games.chb"), dir.File("new.chb"));
    ASSERT_NO_FATAL_FAILURE(RunCancelled(1, [&] { form->OpenCHBClick(); }));
    ASSERT_EQ(watching.said.size(), 2u); // the variant's question, then what came of it
    EXPECT_TRUE(watching.said[0].find(std::string(Phrase(5))) != std::string::npos) << watching.said[0];
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.vqb")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.vqm")));
}

TEST_F(DatabaseWindowCancel, PdnExportKeepsTheGamesWrittenAndSaysHowMany) {
    SelectAll();
    const std::string pdn = dir.File("out.pdn");
    watching.file = pdn;
    ASSERT_NO_FATAL_FAILURE(RunCancelled(1, [&] { form->PDN1Click(); }));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(pdn, text));
    TPdnReader back(text, gtRussian);
    auto g = std::make_unique<TGame>();
    TPdnGameReport report;
    int games = 0;
    while (back.Next(*g, report))
        ++games;
    EXPECT_EQ(games, 99); // the 100th step asked; the games before it are in the file
    EXPECT_TRUE(Says("(99)")) << Said();
    EXPECT_TRUE(Says(pdn)) << Said();
}

TEST_F(DatabaseWindowCancel, TreeBuildKeepsTheOldBook) {
    const std::string book = dir.File("tree.cbk");
    ASSERT_TRUE(BuildBook(book, session().GameDatabase, {1, 2, 3}, nullptr).ok);
    const auto before = test_support::ReadBytes(book);
    watching.file = book;
    ASSERT_NO_FATAL_FAILURE(RunCancelled(1, [&] { form->ABuildtree1Click(); }));
    EXPECT_EQ(test_support::ReadBytes(book), before);
    EXPECT_TRUE(Says(book)) << Said();
    EXPECT_EQ(form->windowTitle(), "100"); // the caption counted the games read
}

TEST_F(DatabaseWindowCancel, SearchListsWhatTheGamesBeforeTheStopGave) {
    // 2,500 games of the index alone: the search steps every 1,000.
    std::vector<TGameIndexRecord> records(2500);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].result = static_cast<std::uint8_t>(i % 4);
    ASSERT_EQ(ReplaceIndexFile(session().GameDatabase, records), TDbStatus::Ok);
    form->RefreshGameList();
    auto search = std::make_unique<TFSearch>();
    Hand(&TDatabaseForm::TDialogs::FSearch, search.get());
    QTimer::singleShot(0, search.get(), [&] { search->Button1->click(); });
    ASSERT_NO_FATAL_FAILURE(RunCancelled(2, [&] { form->Search1Click(); }));
    ASSERT_GT(session().GameListCount(), 0);
    EXPECT_LE(session().GameList[session().GameListCount()].gameNumber, 1000);
    EXPECT_TRUE(Says("1000 из 2500")) << Said();
    EXPECT_TRUE(Says("(" + std::to_string(session().GameListCount()) + ")")) << Said();
}

} // namespace

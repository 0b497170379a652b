// The database window offscreen on a generated database: a page taller than a hundred lines, the
// last page, clicks and double clicks on the panel, commands on an empty list, the check, and the
// caption with no database.

#include "gamedb/list/database_commands.h"
#include "gamedb/list/game_list.h"
#include "gamedb/list/game_list_page.h"
#include "gamedb/ui/database_form.h"
#include "gamedb/ui/database_hooks.h"
#include "gamedb/ui/db_panel.h"
#include "platform/steady_clock.h"
#include "tests/gamedb/chb_test_file.h"
#include "tests/gamedb_ui/database_window_fixture.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// 200 games are more than a 900-pixel panel shows and more than the tall page of the first test
// holds, so scrolling is always exercised.
constexpr std::int32_t Games = 200;

// Each test gets 200 games from seed 3, and a load hook that records the current game in `loaded`
// instead of loading. The clock reads `ns`, so the test sets the time each press happens at.
class DatabaseWindow : public test_support::DatabaseWindowTest<> {
  protected:
    DatabaseWindow() : DatabaseWindowTest("dbwindow") {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenRandomDatabase(Games, 3));
        TDatabaseHooks& h = DatabaseHooks();
        h.loadGameFromList = [this] {
            loaded.push_back(session().GameDatabase.currentGame);
            return true;
        };
        // The source reads `ns` at each call, so changing `ns` before a press changes the time the
        // form sees.
        SetSteadyClockSource([this] { return std::chrono::nanoseconds(ns); });
        Show(1200, 900);
    }
    // The clock is reset only after the base TearDown has destroyed the form, so nothing later
    // reads this fixture's `ns`.
    void TearDown() override {
        DatabaseWindowTest::TearDown();
        SetSteadyClockSource({});
    }
    // The panel's y in the middle of page line `line` (1 = the first shown).
    int LineY(int line) const { return ListTop + (line - 1) * form->DBPanel->LineHeight() + 3; }
    // Centiseconds times 10^7 gives nanoseconds, so 185 cs becomes 1'850'000'000 ns. Every press
    // is at x = 100.
    void Press(int button, int line, std::int64_t centiseconds) {
        ns = centiseconds * 10'000'000;
        form->DBPanelMouseDown(button, 100, LineY(line));
    }

    std::vector<std::int32_t> loaded;
    std::int64_t ns = 1'000'000'000;
};

TEST_F(DatabaseWindow, ATallPageHoldsMoreThanAHundredLinesAndTheLastEndsWithTheLastGame) {
    // 4200 pixels gives a page of more than 100 lines but fewer than 200, so the scroll bar still
    // has work to do.
    Show(1200, 4200);
    TDBPanel& panel = *form->DBPanel;
    const std::int32_t lines = panel.Page().lines;
    ASSERT_GT(lines, 100);
    ASSERT_LT(lines, Games);
    EXPECT_TRUE(panel.ScrollBar->isEnabled());
    ASSERT_EQ(static_cast<std::int32_t>(panel.Lines().size()), lines);
    EXPECT_EQ(panel.Lines()[0].number, "1");
    EXPECT_EQ(panel.Lines()[lines - 1].number, std::to_string(lines));

    // At the scroll maximum the first entry is 200 minus the page size, so the last page is full
    // and ends exactly on game 200.
    panel.ScrollTo(panel.ScrollBar->maximum());
    EXPECT_EQ(panel.Lines().back().number, std::to_string(Games));
    EXPECT_EQ(panel.FirstEntry(), Games - lines);

    // Every line is drawn, the current one on grey.
    panel.ScrollTo(0);
    // Painting into a white image means any pixel left white was not drawn by Paint.
    QImage image(panel.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        panel.Paint(p);
    }
    // The first line is current after scrolling to 0. Its left edge at x = 3 must be mid-grey.
    EXPECT_EQ(image.pixelColor(3, LineY(1)), QColor(128, 128, 128));
    EXPECT_NE(image.pixelColor(3, LineY(lines)), QColor(Qt::white));
}

TEST_F(DatabaseWindow, AShortListFitsWithoutScrolling) {
    session().GameList.Clear();
    for (std::int32_t n : {5, 9, 2})
        session().GameList.Append(n);
    form->ListChanged();
    TDBPanel& panel = *form->DBPanel;
    EXPECT_FALSE(panel.ScrollBar->isEnabled());
    EXPECT_EQ(panel.Page().lines, 3);
    ASSERT_EQ(panel.Lines().size(), 3u);
    EXPECT_EQ(panel.Lines()[1].number, "9");
    EXPECT_EQ(form->windowTitle().toStdString(), file + " (found 3)");
}

TEST_F(DatabaseWindow, ClicksSelectMoveAndADoubleClickLoads) {
    Press(1, 3, 100); // right: select line 3 and make it current
    EXPECT_EQ(session().GameList[3].selected, 1);
    EXPECT_EQ(session().GameDatabase.currentGame, 3);
    // One selected game out of 200 appears as "(1/200)".
    EXPECT_EQ(form->windowTitle().toStdString(), file + " (1/200)");

    // These two clicks are 10 cs apart, but on different lines, so they only move the current
    // game.
    Press(0, 5, 110); // quick clicks on two lines only move
    Press(0, 6, 120);
    EXPECT_EQ(session().GameDatabase.currentGame, 6);
    EXPECT_TRUE(loaded.empty());

    // This is 40 cs after the click at 120. It then becomes the reference: the click at 185 loads
    // because it is 25 cs after 160, though it is 65 cs after 120.
    Press(0, 6, 160); // slow second click: no load
    EXPECT_TRUE(loaded.empty());
    Press(0, 6, 185); // within 30 cs on the current line: load, and the window closes
    EXPECT_EQ(loaded, std::vector<std::int32_t>{6});
    // A load accepts the window with result 1.
    EXPECT_EQ(form->result(), 1);

    // Right-clicking again clears the selection.
    Press(1, 3, 300);
    EXPECT_EQ(session().GameList[3].selected, 0);
    // With the selection cleared, the caption goes back to the plain count.
    EXPECT_EQ(form->windowTitle().toStdString(), file + " (200)");
}

// Every command runs on an empty list. The index must stay byte-identical, no question may be
// asked and no game loaded.
TEST_F(DatabaseWindow, AnEmptyListTouchesNoGame) {
    session().GameList.Clear();
    form->ListChanged();
    EXPECT_EQ(session().GameDatabase.currentGame, 0);
    const auto index = test_support::ReadBytes(file);
    form->Editheader1Click();
    form->ReplaceClick();
    form->DeleteClick();
    form->FormKeyDown(TListKey::Insert);
    form->FormKeyDown(TListKey::Delete);
    prompts.files = {dir.File("other.vqb")};
    // The copy is scripted with a target and a yes, so an empty question list shows it stopped
    // before asking anything.
    prompts.answers = {true};
    form->Copy1Click();
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(test_support::ReadBytes(file), index);
    form->Load1Click();
    EXPECT_TRUE(loaded.empty());
    // Across all these commands, exactly one message appears: "Database not opened.".
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "Database not opened.");
}

TEST_F(DatabaseWindow, ACurrentPositionFromAnotherDatabaseIsBroughtIntoTheList) {
    // Game 150 is valid in the 200-game database but beyond the 10-game one opened next. The open
    // must move the current game to 1.
    session().GameDatabase.currentGame = 150;
    CloseDatabase(session().GameDatabase);
    const std::string small = dir.File("small.vqb");
    ASSERT_TRUE(test_support::WriteRandomDatabase(small, 10, 4));
    prompts.files = {small};
    const auto cwd = std::filesystem::current_path();
    form->OpenClick();
    // The dialog starts in Bases; the process stays where it was (relative book names).
    EXPECT_EQ(std::filesystem::current_path(), cwd);
    ASSERT_TRUE(session().GameDatabase.open);
    EXPECT_EQ(session().GameListCount(), 10);
    EXPECT_EQ(session().GameDatabase.currentGame, 1);
    // The dialog folder is built from the fixture's appDir hook, which returns the temporary
    // folder.
    EXPECT_EQ(prompts.dialogs.back().folder, dir.Dir() + "Bases");
}

TEST_F(DatabaseWindow, BuildTreeTakesTheListedGamesIntoTheChosenBook) {
    session().GameList.Clear();
    for (std::int32_t n : {4, 8, 15})
        session().GameList.Append(n);
    form->ListChanged();
    // The first build gets the book name. The second dialog returns nothing, which is the cancel
    // used further down.
    prompts.files = {dir.File("tree.CBK"), std::nullopt};
    form->ABuildtree1Click();
    ASSERT_EQ(prompts.dialogs.size(), 1u);
    EXPECT_EQ(prompts.dialogs[0].title, "Open Book/Tree");
    EXPECT_EQ(prompts.dialogs[0].folder, dir.Dir() + "Books");
    EXPECT_TRUE(std::filesystem::exists(dir.File("tree.cbk")));
    ASSERT_EQ(prompts.messages.size(), 1u);
    // rfind at position 0 checks that the message starts with "Total ".
    EXPECT_EQ(prompts.messages[0].rfind("Total ", 0), 0u) << prompts.messages[0];
    EXPECT_TRUE(form->isEnabled());
    const auto built = test_support::ReadBytes(dir.File("tree.cbk"));
    EXPECT_FALSE(built.empty());

    form->ABuildtree1Click(); // cancelled: the book stays
    EXPECT_EQ(test_support::ReadBytes(dir.File("tree.cbk")), built);

    // With no database, the build gives the message and opens no dialog. The count stays at the
    // two from before.
    CloseDatabase(session().GameDatabase);
    form->ABuildtree1Click();
    EXPECT_EQ(prompts.messages.back(), "Database not opened.");
    EXPECT_EQ(prompts.dialogs.size(), 2u);
}

TEST_F(DatabaseWindow, BuildTreeCountsTheGamesReadInTheCaption) {
    // The caption as it changes while the window stays up.
    struct TTitles : QObject {
        std::vector<std::string> seen;
        // Records each caption change and returns false, so the event still reaches the form.
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::WindowTitleChange)
                seen.push_back(static_cast<QWidget*>(o)->windowTitle().toStdString());
            return false;
        }
    } titles;
    form->installEventFilter(&titles);
    prompts.files = {dir.File("tree.cbk")};
    form->ABuildtree1Click();
    form->removeEventFilter(&titles);
    // For 200 games the caption changes twice, to "100" and then "200".
    EXPECT_EQ(titles.seen, (std::vector<std::string>{"100", "200"}));
    // Unlike the check command, the build leaves the count as the final caption.
    EXPECT_EQ(form->windowTitle(), "200");
}

// Both imports start in Bases, as Open does. A CHB file says nothing of its variant: the question
// before the import and the log name the variant its games are read in.
TEST_F(DatabaseWindow, ImportsStartInBasesAndTheChbImportNamesItsVariant) {
    const std::string chb = dir.File("Bases/old.chb");
    std::filesystem::create_directories(dir.File("Bases"));
    chb_test::TGameRecord bad;
    bad.codes = {0x049B, chb_test::CodeOf(1, 32)}; // the second move matches nothing: logged
    // A junk record comes first, then the record with the unmatched move.
    chb_test::WriteRecords(chb, {chb_test::JunkRecord(), chb_test::MakeRecord(bad)});
    const std::string target = dir.File("Bases/old.vqb"), log = dir.File("Bases/old.log");

    struct Row {
        TGameType variant;
        const char* name;
        bool answer;
    } rows[] = {{gtEnglish, "English", false}, {gtItalian, "Italian", true}, {gtCzech, "Czech", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Read before the import, because the expected wording of the question depends on it.
        const bool existed = std::filesystem::exists(target);
        DatabaseHooks().currentVariant = [&row] { return row.variant; };
        prompts.dialogs.clear();
        prompts.questions.clear();
        prompts.files = {chb};
        prompts.answers = {row.answer};
        form->OpenCHBClick();
        ASSERT_EQ(prompts.dialogs.size(), 1u);
        EXPECT_EQ(prompts.dialogs[0].folder, dir.Dir() + "Bases");
        ASSERT_EQ(prompts.questions.size(), 1u);
        const std::string& q = prompts.questions[0];
        EXPECT_NE(q.find(std::string(" as ") + row.name + " games "), std::string::npos) << q;
        EXPECT_NE(q.find(existed ? "replacing it" : "the new database"), std::string::npos) << q;
        if (!row.answer) {
            EXPECT_FALSE(std::filesystem::exists(target)) << "a refused question imports nothing";
            continue;
        }
        TGameDatabase db;
        OpenDatabase(target, db);
        ASSERT_TRUE(db.open);
        TGame g;
        ASSERT_EQ(ReadGame(db, 1, false, g), TDbStatus::Ok);
        EXPECT_EQ(g.header.variant, row.variant);
        CloseDatabase(db);
        const std::string text = test_support::ReadText(log);
        // Only the log's first line is compared. It must name the file and the variant.
        EXPECT_EQ(text.substr(0, text.find('\n')), "Import of " + chb + " as " + row.name + " games");
    }

    // The import dialog is cancelled; only its starting folder is checked.
    prompts.files = {std::nullopt};
    form->ImportPDN1Click();
    EXPECT_EQ(prompts.dialogs.back().folder, dir.Dir() + "Bases");
}

TEST_F(DatabaseWindow, ExportedPdnAppendsAndImportsBackIntoANewDatabase) {
    // Counts games by their "[Event " tags, searching again one character past each match.
    const auto games = [](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = text.find("[Event "); at != std::string::npos;
             at = text.find("[Event ", at + 1))
            ++n;
        return n;
    };
    // Two selected games, then the current one alone ("Ok"), appended to the same file.
    session().GameList[4].selected = session().GameList[9].selected = 1;
    prompts.files = {dir.File("out.PDN")};
    form->PDN1Click();
    // Exports start in Export/PDN under the application folder.
    EXPECT_EQ(prompts.dialogs.back().folder, dir.Dir() + "Export/PDN");
    const std::string pdn = dir.File("out.pdn");
    EXPECT_EQ(games(test_support::ReadText(pdn)), 2u);
    EXPECT_TRUE(prompts.messages.empty());
    form->DeselectallClick();
    session().GameDatabase.currentGame = 7;
    prompts.files = {dir.File("out.pdn")};
    form->PDN1Click();
    // The second export appends, giving 2 + 1 = 3 games in the same file.
    EXPECT_EQ(games(test_support::ReadText(pdn)), 3u);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "Ok");

    // Import: a new database beside the file; the open one stays open and unchanged.
    prompts.files = {pdn};
    form->ImportPDN1Click();
    EXPECT_TRUE(session().GameDatabase.open);
    EXPECT_EQ(session().GameDatabase.indexFileName, file);
    EXPECT_EQ(session().GameListCount(), Games);
    TGameDatabase imported;
    // The import creates out.vqb beside out.pdn.
    OpenDatabase(dir.File("out.vqb"), imported);
    ASSERT_TRUE(imported.open);
    EXPECT_EQ(imported.gameCount, 3);
    TQuickGameHeader a, b;
    // The imported game 3 is the one appended last, taken from current game 7, so their headers
    // must agree.
    ASSERT_EQ(ReadQuickHeader(imported, 3, a), TDbStatus::Ok);
    ASSERT_EQ(ReadQuickHeader(session().GameDatabase, 7, b), TDbStatus::Ok);
    EXPECT_EQ(a.white, b.white);
    EXPECT_EQ(a.header.fullMoves, b.header.fullMoves);
    CloseDatabase(imported);

    // Nothing to export from an empty list; nothing at all with no database.
    session().GameList.Clear();
    form->ListChanged();
    prompts.files = {pdn};
    // With an empty list, the export must leave the file byte-identical.
    const auto before = test_support::ReadBytes(pdn);
    form->PDN1Click();
    EXPECT_EQ(test_support::ReadBytes(pdn), before);
    CloseDatabase(session().GameDatabase);
    const std::size_t dialogs = prompts.dialogs.size();
    form->PDN1Click();
    // With no database, not even the file dialog is shown.
    EXPECT_EQ(prompts.dialogs.size(), dialogs);
    EXPECT_EQ(prompts.messages.back(), "Database not opened.");
}

TEST_F(DatabaseWindow, CheckSaysOkAndRestoresTheCaption) {
    form->Checkdatabase1Click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "OK!");
    EXPECT_EQ(form->windowTitle().toStdString(), file + " (200)");
}

TEST_F(DatabaseWindow, WithNoDatabaseTheCaptionIsDatabaseAndNothingIsDrawn) {
    CloseDatabase(session().GameDatabase);
    form->RefreshGameList();
    EXPECT_EQ(form->windowTitle(), "Database");
    EXPECT_EQ(session().GameListCount(), 0);
    EXPECT_EQ(session().GameDatabase.currentGame, 0);
    EXPECT_TRUE(form->DBPanel->Lines().empty());
    form->Load1Click();
    form->CleanUpdatabase1Click();
    // Two messages, one from each command run with no database.
    EXPECT_EQ(prompts.messages.size(), 2u);
}

} // namespace

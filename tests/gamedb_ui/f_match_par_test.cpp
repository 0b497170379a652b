// "Match games": the dialog's defaults and results, and the command in the database window on a
// database with planted copies.

#include "gamedb/list/game_list.h"
#include "gamedb/store/game_index_record.h"
#include "gamedb/ui/database_form.h"
#include "gamedb/ui/database_hooks.h"
#include "gamedb/ui/f_match_par.h"
#include "tests/gamedb_ui/database_window_fixture.h"
#include "tests/support/deleted_marks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs `act` on the dialog once it is shown modally.
void WhenShown(TFMatchPar& d, std::function<void()> act) {
    // The zero-delay timer fires only once an event loop runs, which here is the one inside
    // exec(), so posting it before exec() lets act drive the modal dialog. Because the timer's
    // context is the dialog, a dialog destroyed first drops the call. The visibility check keeps
    // act from running on a dialog that is not up.
    QTimer::singleShot(0, &d, [&d, act = std::move(act)] {
        if (d.isVisible()) act();
    });
}

// Only Moves and fast start checked, and Options() reflects that; the second half flips every
// control so each field of TDuplicateOptions is seen to follow its own control. Index 1 of the two
// combos maps to withoutCaptures and partialLength.
TEST(MatchDialog, DefaultsAndWhatTheControlsSay) {
    TFMatchPar d;
    EXPECT_EQ(d.windowTitle(), "Match games");
    EXPECT_FALSE(d.Names->isChecked());
    EXPECT_FALSE(d.Year->isChecked());
    EXPECT_FALSE(d.Tournament->isChecked());
    EXPECT_TRUE(d.Moves->isChecked());
    EXPECT_TRUE(d.fastmatch->isChecked());
    EXPECT_EQ(d.matchtype->currentText(), "Exact match");
    EXPECT_EQ(d.matchlength->currentText(), "Complete length");
    // Options() reads the controls when called, so the later call after the edits sees the new
    // state without the dialog being run.
    TDuplicateOptions o = d.Options();
    EXPECT_TRUE(o.moves && o.fast && !o.names && !o.year && !o.tournament && !o.withoutCaptures &&
                !o.partialLength);
    d.Names->setChecked(true);
    d.Moves->setChecked(false);
    d.matchtype->setCurrentIndex(1);
    d.matchlength->setCurrentIndex(1);
    d.fastmatch->setChecked(false);
    EXPECT_EQ(d.matchtype->currentText(), "w/o captions");
    EXPECT_EQ(d.matchlength->currentText(), "Partial length");
    o = d.Options();
    EXPECT_TRUE(o.names && !o.moves && o.withoutCaptures && o.partialLength && !o.fast);
}

// The dialog ends with 1 for OK and 2 for Cancel or Escape, not Qt's 0 for rejection. One dialog
// is run three times, so each exec needs its own posted action.
TEST(MatchDialog, OkGivesOneCancelAndEscapeTwo) {
    TFMatchPar d;
    WhenShown(d, [&d] { d.OkButton->click(); });
    EXPECT_EQ(d.exec(), 1);
    WhenShown(d, [&d] { d.CancelButton->click(); });
    EXPECT_EQ(d.exec(), 2);
    WhenShown(d, [&d] {
        // sendEvent delivers the key press synchronously to the dialog, as a user's Escape would
        // arrive.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &esc);
    });
    EXPECT_EQ(d.exec(), 2);
}

// Builds a six-game database, then appends two planted copies so the database holds eight games
// with two known duplicate pairs, and hands the window a dialog the test can click.
class MatchCommand : public test_support::DatabaseWindowTest<> {
  protected:
    MatchCommand() : DatabaseWindowTest("matchwindow") {}
    void SetUp() override {
        std::vector<std::unique_ptr<TGame>> games;
        ASSERT_NO_FATAL_FAILURE(OpenRandomDatabase(6, 5, &games));
        // Game 7 is game 2 again, game 8 game 5 with other names; no game starts deleted.
        ASSERT_TRUE(test_support::SetDeletedMarks(session().GameDatabase, {}));
        // games is zero-based, so games[1] is game 2. Its flags are cleared so the copy carries
        // none of the original's header flags.
        TGame copy = *games[1];
        copy.header.flags = 0;
        ASSERT_EQ(WriteGame(copy, 0, session().GameDatabase, true), TDbStatus::Ok);
        copy = *games[4];
        copy.header.flags = 0;
        // Only White's name differs from game 5, so the pair matches on moves but not once names
        // are compared.
        copy.white = "Another";
        ASSERT_EQ(WriteGame(copy, 0, session().GameDatabase, true), TDbStatus::Ok);
        // The two writes grew the index; gameCount is reread from it so the window works on all
        // eight games.
        session().GameDatabase.gameCount = IndexRecordCount(session().GameDatabase);
        dialog = std::make_unique<TFMatchPar>();
        // The command shows this instance instead of one of its own, which is what lets WhenShown
        // click its buttons.
        Hand(&TDatabaseForm::TDialogs::FMatchPar, dialog.get());
        Show(1000, 700);
    }
    void TearDown() override {
        dialog.reset();
        DatabaseWindowTest::TearDown();
    }
    // Game numbers in list order, so tests compare both membership and order.
    std::vector<std::int32_t> Listed() const {
        std::vector<std::int32_t> out;
        for (const TGameListEntry& e : session().GameList.Entries())
            out.push_back(e.gameNumber);
        return out;
    }
    // A failed read is reported through EXPECT, and the flag test then runs on the unfilled
    // record.
    bool Deleted(std::int32_t n) const {
        TGameIndexRecord r;
        EXPECT_EQ(ReadIndexRecord(session().GameDatabase, n, r), TDbStatus::Ok);
        return (r.flags & gfDeleted) != 0;
    }

    std::unique_ptr<TFMatchPar> dialog;
};

TEST_F(MatchCommand, TheMenuItemListsTheOriginalsFollowedByTheirCopies) {
    QAction* item = form->Item("Delect1");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // OK accepts the defaults, so the match compares moves only, with Fast on.
    WhenShown(*dialog, [this] { dialog->OkButton->click(); });
    item->trigger();
    // Each original before its copy; Fast lists the groups in the order of their moves.
    const std::vector<std::int32_t> listed = Listed();
    // Two groups of two give four entries; with Fast the group order follows the moves, so both
    // group orders pass, but within a group the original must come first.
    EXPECT_TRUE(listed == (std::vector<std::int32_t>{2, 7, 5, 8}) ||
                listed == (std::vector<std::int32_t>{5, 8, 2, 7}));
    EXPECT_TRUE(Deleted(7));
    EXPECT_TRUE(Deleted(8));
    EXPECT_FALSE(Deleted(2));
    EXPECT_FALSE(Deleted(5));
    // The current game is the first list position after the command.
    EXPECT_EQ(session().GameDatabase.currentGame, 1);
    EXPECT_EQ(form->windowTitle().toStdString(), file + " (found 4)");
    EXPECT_TRUE(form->isEnabled());

    // With names compared the renamed copy is no copy.
    dialog->Names->setChecked(true);
    WhenShown(*dialog, [this] { dialog->OkButton->click(); });
    // The slot is called directly this time; the result must be exactly one pair, so the new
    // search replaces the earlier list rather than adding to it.
    form->Delect1Click();
    EXPECT_EQ(Listed(), (std::vector<std::int32_t>{2, 7}));
}

TEST_F(MatchCommand, CancelLeavesListAndMarksAlone) {
    // Cancel must leave all eight games listed and game 7 unmarked, so the command does nothing
    // after a refused dialog.
    WhenShown(*dialog, [this] { dialog->CancelButton->click(); });
    form->Delect1Click();
    EXPECT_EQ(session().GameListCount(), 8);
    EXPECT_FALSE(Deleted(7));
}

TEST_F(MatchCommand, WithNoDatabaseItSaysSo) {
    CloseDatabase(session().GameDatabase);
    // The only prompt is the one message; the test expects exactly one.
    form->Delect1Click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "Database not opened.");
}

} // namespace

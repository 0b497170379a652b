// Every dialog opens centred on the window that opened it: the main window's dialogs on the main
// window wherever it stands, the database window's on the database window while the main window is
// hidden at the screen's corner, and message boxes on either.

#include "app/core/language.h"
#include "app/ui/captions.h"
#include "app/ui/main_form.h"
#include "gamedb/store/game_database.h"
#include "gamedb/ui/database_form.h"
#include "gamedb/ui/f_imp_chb.h"
#include "gamedb/ui/game_info_form.h"
#include "gamedb/ui/qt_prompts.h"
#include "main_window_fixture.h"
#include "tests/support/random_games.h"
#include "tests/support/scripted_database_prompts.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

class DialogPlace : public TMainWindowFixture {
  protected:
    void SetUp() override {
        TMainWindowFixture::SetUp();
        f = Start(false);
        // Not maximised, and away from the screen's middle, yet with room around its middle for the
        // largest dialog on the test's screen of 800 x 600.
        f->showNormal();
        f->setGeometry(QRect(QPoint(170, 50), f->minimumSize().expandedTo(QSize(520, 400))));
        QApplication::processEvents();
    }
    void TearDown() override {
        if (f && f->DatabaseForm()) {
            CloseDatabase(f->DatabaseForm()->Session().GameDatabase);
            f->DatabaseForm()->Session().GameDatabase.prompt = m_prompt;
        }
        TMainWindowFixture::TearDown();
    }

    // The database window as the main window shows it (modal, the main window hidden), with a
    // database of a few games open so that every command shows its dialog.
    TDatabaseForm* ShowDatabaseWindow() {
        TDatabaseForm* d = f->DatabaseForm();
        TDatabaseSession& s = d->Session();
        m_prompt = s.GameDatabase.prompt;
        s.GameDatabase.prompt = &m_scripted;
        EXPECT_TRUE(test_support::WriteRandomDatabase(Dir() + "/games.vqb", 6, 3));
        OpenDatabase(Dir() + "/games.vqb", s.GameDatabase);
        d->RefreshGameList();
        f->move(0, 0); // where a main window left at the corner would centre its dialogs
        f->hide();
        d->setWindowModality(Qt::ApplicationModal);
        d->show();
        QApplication::processEvents();
        return d;
    }

    // Runs `show`, which shows a dialog modally, and returns where the dialog's frame was centred once
    // it was up (the dialog is then cancelled); no point when none came up. `title` gets its title.
    static std::optional<QPoint> CentreWhileShown(const std::function<void()>& show, QWidget* below,
                                                  QString* title = nullptr) {
        std::optional<QPoint> centre;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || d == below || !d->isVisible()) return;
            poll.stop();
            centre = d->frameGeometry().center();
            if (title) *title = d->windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(d)) dialog->reject();
        });
        poll.start(5);
        test_support::TWatchdog watchdog("a dialog of the test");
        show();
        return centre;
    }

    static void ExpectCentredOn(const std::optional<QPoint>& centre, const QWidget* opener) {
        ASSERT_TRUE(centre.has_value()) << "no dialog came up";
        const QPoint want = opener->frameGeometry().center();
        EXPECT_LE(std::abs(centre->x() - want.x()), 2) << centre->x() << " for " << want.x();
        EXPECT_LE(std::abs(centre->y() - want.y()), 2) << centre->y() << " for " << want.y();
    }

    TMainForm* f = nullptr;

  private:
    test_support::TScriptedDatabasePrompts m_scripted;
    IUserPrompt* m_prompt = nullptr;
};

TEST_F(DialogPlace, TheMainWindowsDialogsOpenCentredOnIt) {
    std::vector<QDialog*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w);
            d && d->parentWidget() == f && d != f->DatabaseForm() && d != f->FImpCHB())
            dialogs.push_back(d);
    ASSERT_GE(dialogs.size(), 15u);
    for (QDialog* d : dialogs) {
        SCOPED_TRACE(d->objectName().toStdString());
        f->activateWindow();
        QApplication::processEvents();
        ExpectCentredOn(CentreWhileShown([d] { d->exec(); }, f), f);
    }
    // A message box too.
    ExpectCentredOn(CentreWhileShown(
                        [] {
                            ShowMessageBox(PromptOwner(), QMessageBox::Information, "Done", QMessageBox::Ok,
                                           QMessageBox::Ok);
                        },
                        f),
                    f);
}

TEST_F(DialogPlace, TheDatabaseWindowsDialogsOpenCentredOnIt) {
    TDatabaseForm* d = ShowDatabaseWindow();
    const std::pair<const char*, void (TDatabaseForm::*)()> commands[] = {
        {"Make tournaments list", &TDatabaseForm::Maketournamentslist1Click},
        {"Match games", &TDatabaseForm::Delect1Click},
        {"Sort games list", &TDatabaseForm::Sortgameslist1Click},
        {"New search", &TDatabaseForm::Search1Click},
        {"Headers, Set", &TDatabaseForm::Set1Click},
        {"Edit header", &TDatabaseForm::Editheader1Click},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        ExpectCentredOn(CentreWhileShown([d, command = command] { (d->*command)(); }, d), d);
    }
    TQtUserPrompt prompt;
    ExpectCentredOn(CentreWhileShown([&] { prompt.ShowMessage("OK!"); }, d), d);
    d->hide();
}

// The header dialog is titled by its phrase ("Game information") from the first time the database
// window opens it, in the language the program started in.
TEST_F(DialogPlace, GameInformationKeepsItsTitleTheFirstTimeTheDatabaseWindowOpensIt) {
    for (int language = langEnglish; language <= kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        Stop();
        f = Start(false);
        SetLanguage(language);
        TDatabaseForm* d = ShowDatabaseWindow();
        QString title;
        ASSERT_TRUE(CentreWhileShown([d] { d->Editheader1Click(); }, d, &title).has_value());
        EXPECT_EQ(title, QString::fromUtf8(PhraseText(2, language)));
        d->hide();
        CloseDatabase(d->Session().GameDatabase);
    }
    SetLanguage(langEnglish);
    EXPECT_EQ(f->GameInfoForm()->windowTitle(), "Game information");
}

} // namespace

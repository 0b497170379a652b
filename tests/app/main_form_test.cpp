/*
 * Exercises the main window from first start to close. Each test starts the program through the
 * window fixture in a directory of its own. It drives menu items, controls and dialogs by their
 * object names, then checks the shared Shell state, the game session and the settings file. The
 * settings file is written only by Stop, so checks on the file come after it. Dialog commands run
 * until their dialog closes, so each test queues its dialog actions (a zero timer or WhenShown)
 * before it calls the command.
 */
#include "app/core/board_geometry.h"
#include "app/core/builtin_engine.h"
#include "app/core/language.h"
#include "app/core/move_sound.h"
#include "app/core/shell_state.h"
#include "app/ui/captions.h"
#include "app/ui/forms.h"
#include "app/ui/interface_form.h"
#include "app/ui/main_form.h"
#include "app/ui/radio_group.h"
#include "app/ui/select_colors.h"
#include "app/ui/shell_prompts.h"
#include "session_fixture.h"
#include "tests/app/window_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Starts the program in a directory of its own, as the program entry does.
using MainFormTest = app_test::TWindowTest;
} // namespace

// With no settings file the start takes every default: Russian draughts from its start position,
// analysis mode, sound and highlight on, ':' between capture squares, short notation and the first
// language.
TEST_F(MainFormTest, FirstStartShowsTheDefaultsAndTheCloseWritesTheFile) {
    TMainForm* f = Start();
    EXPECT_EQ(Shell.AppDir, Dir() + "/");
    EXPECT_EQ(CurrentVariant(), gtRussian);
    EXPECT_EQ(CurrentBoard(), StartPosition64);
    EXPECT_EQ(SideToMove(), 0);
    EXPECT_EQ(CurrentNode(), 0);
    EXPECT_EQ(Shell.AnalysisMode, 1);
    EXPECT_TRUE(f->Item("Analysis_Mode")->isChecked());
    EXPECT_TRUE(f->Item("N9")->isChecked());
    EXPECT_FALSE(f->Control("ClockLabel")->isVisible());
    EXPECT_TRUE(Shell.SoundOn);
    EXPECT_TRUE(form->InterfaceForm()->Highlight->isChecked());
    EXPECT_EQ(Shell.CaptureSeparator, ":");
    EXPECT_FALSE(Shell.FullNotation);
    EXPECT_EQ(BuiltinEngine().HashTable().Size(), 262'144u)
        << "the built-in engine's table from its 7 MB default";
    EXPECT_EQ(f->LanguageForSettings(), 1);
    EXPECT_EQ(static_cast<QLabel*>(f->Control("GameType"))->text(), "Russian");
    EXPECT_EQ(MoveSoundData.size(), 2612u);
    EXPECT_TRUE(f->windowState() & Qt::WindowMaximized);
    // As large as the window allows.
    const QWidget* client = f->Client();
    EXPECT_EQ(f->Layout().board, FitBoardSize(client->width(), client->height()));
    EXPECT_EQ(f->Control("BoardImage")->width(), f->Layout().board);
    EXPECT_EQ(Shell.BoardSizeSetting, 10000) << "the request stays; the board is what fits";
    // The board picture keeps its own 880 x 880 size whatever the window; only the displayed image
    // is scaled to the fitted board.
    EXPECT_EQ(f->BoardPicture().Image().size(), QSize(880, 880));

    // Checked before Stop to show that starting alone does not create the file.
    EXPECT_FALSE(std::filesystem::exists(Ini()));
    Stop();
    ASSERT_TRUE(std::filesystem::exists(Ini()));
    TIniFile ini(Ini());
    EXPECT_EQ(ini.Find("Main", "PlayingMode"), "0");
    EXPECT_EQ(ini.Find("Main", "TypeOfGame"), "1");
    // Picture and book paths are built from AppDir, so the file holds full paths, not relative
    // ones.
    EXPECT_EQ(ini.Find("Main", "FigBKName"), Shell.AppDir + "Pics/default/bk.bmp");
    EXPECT_EQ(ini.Find("Engines", "PoolBook"), Shell.AppDir + "Books/Russian.cbk");
    // Only checks that the key was written; its value is not compared.
    EXPECT_TRUE(ini.Find("Main", "GameFontName"));
    // An empty database name is still written as a key with an empty value.
    EXPECT_EQ(ini.Find("Main", "Database"), "");
}

TEST_F(MainFormTest, SecondStartReadsTheSavedValuesBack) {
    {
        // The scope closes the writer before Start reads the file; the assert stops the test
        // rather than going on to test the defaults.
        TIniFile ini(Ini());
        ini.WriteBool("Main", "PlayingMode", true);
        ini.WriteInteger("Main", "TypeOfGame", 6);
        ini.WriteBool("Main", "Sound", false);
        ini.WriteBool("Main", "HighlightMove", false);
        ini.WriteInteger("Main", "BoardSize", 250);
        ini.WriteInteger("Main", "BoardDarkSquares", 0x102030);
        ini.WriteInteger("Main", "Notation", 1);
        ini.WriteInteger("Main", "TakeChar", 1);
        ini.WriteInteger("Main", "Language", 3);
        // The white man's picture is given the black man's file, so the two loaded pictures must
        // compare equal.
        ini.WriteString("Main", "FigWSName", RunDir() + "/Pics/default/bs.bmp");
        ini.WriteString("Main", "GameFontName", "DejaVu Serif");
        ini.WriteInteger("Main", "GameFontSize", 13);
        ini.WriteInteger("Main", "GameFontCharSet", 204);
        // A database that does not exist is not dropped: the same name must come back out at Stop.
        ini.WriteString("Main", "Database", "/nowhere/games.vqb");
        ini.WriteInteger("Engines", "VantorMemory", 33);
        ASSERT_TRUE(ini.Save());
    }
    TMainForm* f = Start();
    // PlayingMode true gives AnalysisMode 0, the reverse of the first start, where AnalysisMode 1
    // is written back as PlayingMode "0".
    EXPECT_EQ(Shell.AnalysisMode, 0);
    EXPECT_TRUE(f->Item("PlayMode")->isChecked());
    EXPECT_TRUE(f->Control("ClockLabel")->isVisible());
    EXPECT_EQ(CurrentVariant(), gtInternational);
    EXPECT_EQ(CurrentBoard(), StartPosition100);
    EXPECT_TRUE(f->Item("N22")->isChecked());
    // The variant label is built after the captions, in the saved language (Portuguese).
    EXPECT_EQ(static_cast<QLabel*>(f->Control("GameType"))->text(), PhraseString(10));
    EXPECT_NE(PhraseString(10), "International");
    EXPECT_EQ(CurrentLanguage(), 3);
    EXPECT_FALSE(Shell.SoundOn);
    EXPECT_FALSE(form->InterfaceForm()->Highlight->isChecked());
    // A saved size of 250 is used as it stands instead of the size fitted to the maximized window.
    EXPECT_EQ(f->Layout().board, 250);
    EXPECT_EQ(Shell.DarkSquareColor, 0x102030u);
    EXPECT_EQ(Shell.CaptureSeparator, "x");
    EXPECT_TRUE(Shell.FullNotation);
    EXPECT_EQ(f->LanguageForSettings(), 3);
    // Equal because both names lead to the same file.
    EXPECT_EQ(f->BoardPicture().PiecePicture(pcWhiteMan), f->BoardPicture().PiecePicture(pcBlackMan));
    EXPECT_EQ(f->Control("GamePanel")->font().pointSize(), 13);
    EXPECT_EQ(f->EngineOptionValues().vantorMemory, 33);
    Stop();
    // Written back unchanged, the database name included.
    TIniFile ini(Ini());
    EXPECT_EQ(ini.Find("Main", "TypeOfGame"), "6");
    EXPECT_EQ(ini.Find("Main", "BoardSize"), "250");
    EXPECT_EQ(ini.Find("Main", "GameFontCharSet"), "204");
    EXPECT_EQ(ini.Find("Main", "GameFontSize"), "13");
    EXPECT_EQ(ini.Find("Main", "Database"), "/nowhere/games.vqb");
    EXPECT_EQ(ini.Find("Engines", "VantorMemory"), "33");
    // The bool true is written back as "1".
    EXPECT_EQ(ini.Find("Main", "PlayingMode"), "1");
}

TEST_F(MainFormTest, GarbageInTheFileStartsWithTheDefaults) {
    {
        std::ofstream out(Ini());
        // Every value is outside what the program accepts: variant 0, language 77, notation 5,
        // capture character 9, a negative board size and a word where a bool belongs. Each must
        // fall back to its default, not be clamped to something odd.
        out << "[Main]\nTypeOfGame=0\nLanguage=77\nNotation=5\nTakeChar=9\nBoardSize=-300\nSound=yes\n"
               "FigBKName="
            << Dir() << "/broken.bmp\n";
        // Named like a bitmap but holding text, so loading the black king from it fails; the board
        // must still have a picture for that piece.
        std::ofstream(Dir() + "/broken.bmp") << "not a picture";
    }
    TMainForm* f = Start();
    EXPECT_EQ(CurrentVariant(), gtRussian);
    EXPECT_EQ(f->LanguageForSettings(), 1);
    EXPECT_EQ(form->InterfaceForm()->notation->ItemIndex(), 0);
    EXPECT_EQ(Shell.CaptureSeparator, ":");
    EXPECT_EQ(f->Layout().board, 200); // a board size below zero gives the smallest board
    EXPECT_TRUE(Shell.SoundOn);
    EXPECT_FALSE(f->BoardPicture().PiecePicture(pcBlackKing).isNull());
}

TEST_F(MainFormTest, TheBoardRegrowsWithTheWindow) {
    TMainForm* f = Start();
    // Leaves the maximized state the window starts in before the sizes below are asked for.
    f->showNormal();
    const auto resizeTo = [&](int w, int h) {
        f->resize(w, h);
        // Lets the resize events reach the layout before the board size is read.
        QCoreApplication::processEvents();
        const QWidget* client = f->Client();
        return std::pair{f->Layout().board, FitBoardSize(client->width(), client->height())};
    };
    const auto [large, largeFit] = resizeTo(1400, 950);
    EXPECT_EQ(large, largeFit);
    const auto [small, smallFit] = resizeTo(700, 520);
    EXPECT_EQ(small, smallFit);
    EXPECT_LT(small, large);
    // Going back to the first size must give the first board again, so the board also grows and
    // does not only shrink.
    const auto [again, againFit] = resizeTo(1400, 950);
    EXPECT_EQ(again, large) << "the board grows back with the window";
    EXPECT_EQ(f->Control("BoardImage")->width(), large);
}

TEST_F(MainFormTest, TheWindowSpeaksTheChosenLanguage) {
    TMainForm* f = Start();
    // Each tool button is paired with the phrase number its tooltip must show in every language.
    const std::pair<const char*, int> hints[] = {
        {"ToolButton2", 47},  {"ToolButton5", 12},  {"ToolButton4", 13},  {"ToolButton6", 2},
        {"ToolButton8", 14},  {"ToolButton9", 15},  {"ToolButton16", 36}, {"ToolButton12", 38},
        {"ToolButton17", 48}, {"ToolButton11", 35}, {"ToolButton18", 49}, {"ToolButton13", 39}};
    const char* items[5] = {"English1", "Russian1", "Portuguese1", "French1", "Italian1"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(items[i]);
        // Triggering one language item must leave it checked and the other four unchecked, as in a
        // radio group.
        f->Item(items[i])->trigger();
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(f->Item(items[j])->isChecked(), i == j);
        EXPECT_EQ(static_cast<QLabel*>(f->Control("GameType"))->text(), PhraseString(5)); // Russian draughts
        EXPECT_EQ(static_cast<QTabWidget*>(f->Control("PageControl1"))->tabText(0), PhraseString(46));
        for (const auto& [name, phrase] : hints) {
            SCOPED_TRACE(name);
            auto* b = static_cast<QToolButton*>(f->Control(name));
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(b->icon().isNull()) << "a picture, not a clipped word";
            EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_EQ(b->toolTip(), PhraseString(phrase));
        }
    }
    // The loop ends on Italian1, so the phrases are now the Italian ones and phrase 46, the first
    // tab's caption, reads "Albero".
    EXPECT_EQ(PhraseString(46), QString::fromUtf8("Albero"));
    // The depth panel's word follows the language; its figures stay.
    static_cast<QLabel*>(f->Control("DepthPanel"))->setText(PhraseString(59) + " 7 (12/30)");
    f->Item("Russian1")->trigger();
    EXPECT_EQ(static_cast<QLabel*>(f->Control("DepthPanel"))->text(), PhraseString(59) + " 7 (12/30)");
    EXPECT_EQ(PhraseString(59), QString::fromUtf8("Глубина"));
}

TEST_F(MainFormTest, ToolButtonsWithoutACommandAreDisabledAndLookIt) {
    TMainForm* f = Start();
    // The darkest pixel of the button as it is drawn.
    const auto darkest = [&](const char* name) {
        const QImage img = f->Control(name)->grab().toImage();
        // Starts at the lightest grey, so a grab with no pixels counts as fully faded.
        int d = 255;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                d = std::min(d, qGray(img.pixel(x, y)));
        return d;
    };
    for (const char* name : {"ToolButton17", "ToolButton18"}) { // "Search", "Internet game"
        SCOPED_TRACE(name);
        EXPECT_FALSE(f->Control(name)->isEnabled());
        // 150 is the line between the two looks: a disabled button's darkest pixel stays at or
        // above it, and an enabled one's falls below it.
        EXPECT_GE(darkest(name), 150) << "drawn faded, as a disabled button";
    }
    // The same measure tells an enabled picture.
    for (const char* name : {"ToolButton12", "ToolButton11"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(f->Control(name)->isEnabled());
        EXPECT_LT(darkest(name), 150);
    }
}

TEST_F(MainFormTest, TheBoardSizeMenuShowsTheChoice) {
    TMainForm* f = Start();
    EXPECT_TRUE(f->Item("N20")->isChecked()) << "Large by default";
    for (const char* item : {"N18", "N19", "N20"}) {
        SCOPED_TRACE(item);
        // Each size item must check itself and uncheck the other two.
        f->Item(item)->trigger();
        for (const char* other : {"N18", "N19", "N20"})
            EXPECT_EQ(f->Item(other)->isChecked(), std::string(item) == other);
    }
}

TEST_F(MainFormTest, BoardSizeCommandsAndReversal) {
    TMainForm* f = Start();
    // Measured once; the window is not resized in this test, so the fit stays valid for every
    // command.
    const int fit = FitBoardSize(f->Client()->width(), f->Client()->height());
    f->N18Click();
    EXPECT_EQ(f->Layout().board, 200);
    f->N19Click();
    // Halfway between the smallest board and the fit: a fit of 880 gives (880 + 200) / 2 = 540.
    EXPECT_EQ(f->Layout().board, (fit + 200) / 2);
    f->N20Click();
    EXPECT_EQ(f->Layout().board, fit);
    // The large-board command stores the same request as the default, not the size it produced.
    EXPECT_EQ(Shell.BoardSizeSetting, 10000);
    const QImage before = f->BoardPicture().Image();
    f->N28Click();
    EXPECT_EQ(Shell.BoardReversed, 1);
    EXPECT_TRUE(f->Item("N28")->isChecked());
    EXPECT_NE(f->BoardPicture().Image(), before);
    f->N28Click();
    // A second reversal restores the picture pixel for pixel.
    EXPECT_EQ(f->BoardPicture().Image(), before);
    // The limits are a width of 500 and a height of 380; one pixel less in either is refused.
    EXPECT_FALSE(TMainForm::FormCanResize(499, 800));
    EXPECT_FALSE(TMainForm::FormCanResize(800, 379));
    EXPECT_TRUE(TMainForm::FormCanResize(500, 380));
}

TEST_F(MainFormTest, VariantChangeKeepsTheGameUnlessTheBoardSizeChanges) {
    TMainForm* f = Start();
    TBoard changed = CurrentBoard();
    // Empties one square so that this position is distinct from any start position.
    changed[1] = 0;
    GameSession().NewGame(changed, 0); // a changed position
    f->SetGameType(gtEnglish, false);
    // The change to English keeps the edited game, since its board is the same size.
    EXPECT_EQ(CurrentBoard()[1], 0);
    EXPECT_EQ(static_cast<QLabel*>(f->Control("GameType"))->text(), "English");
    f->SetGameType(gtInternational, false);
    // Changing the board size replaces the game with the new variant's start position, and going
    // back does the same.
    EXPECT_EQ(CurrentBoard(), StartPosition100);
    f->SetGameType(gtRussian, false);
    EXPECT_EQ(CurrentBoard(), StartPosition64);
}

TEST_F(MainFormTest, InterfaceDialogSetsTheNotationAndTheSound) {
    TMainForm* f = Start();
    // The dialog takes SoundOn when shown; the main window reads the radio groups after it closes.
    QTimer::singleShot(0, [this] {
        EXPECT_TRUE(form->InterfaceForm()->Sound->isChecked());
        form->InterfaceForm()->Sound->setChecked(false);
        // Index 1 of each group gives the same values as 1 in the settings file: separator "x" and
        // full notation.
        form->InterfaceForm()->TakeChar->SetItemIndex(1);
        form->InterfaceForm()->notation->SetItemIndex(1);
        form->InterfaceForm()->close();
    });
    f->Interface1Click();
    EXPECT_FALSE(Shell.SoundOn);
    EXPECT_EQ(Shell.CaptureSeparator, "x");
    EXPECT_TRUE(Shell.FullNotation);
}

TEST_F(MainFormTest, HighlightLastMoveSwitchesTheHighlightOnTheBoardAtOnce) {
    TMainForm* f = Start();
    CountEngine();
    // Turned off so the move made below plays no sound.
    Shell.SoundOn = false;
    f->PlayModeClick();
    // c3-d4 with the mouse; c3 is then empty, so its square shows the highlight alone.
    const int from = XYToSquare(2, 2, 1), to = XYToSquare(3, 3, 1);
    for (int sq : {from, to}) {
        const TSquareCells c = SquareCells(sq, CurrentVariant(), false);
        // The click lands in widget pixels while the square cells are in picture pixels; k scales
        // between them. With a 440-wide board k is 0.5, so a square centre at picture x 100 is
        // clicked at x 50.
        const double k = f->Control("BoardImage")->width() / 880.0;
        QTest::mouseClick(f->Control("BoardImage"), Qt::LeftButton, {},
                          QPoint(int((c.darkX + c.size / 2) * k), int((c.y + c.size / 2) * k)));
    }
    // One node past the root means the two clicks made exactly one move.
    ASSERT_EQ(CurrentNode(), 1);
    const auto highlighted = [&] {
        const TSquareCells c = SquareCells(from, CurrentVariant(), false);
        // Reads the picture, not the screen: pure red at the centre of the emptied origin square.
        return f->BoardPicture().Image().pixel(c.darkX + c.size / 2, c.y + c.size / 2) == qRgb(255, 0, 0);
    };
    EXPECT_TRUE(highlighted());
    // The box switched in the dialog, the board behind it redrawn by the running timer.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        bool seen = false;
        WhenShown(form->InterfaceForm(), [&] {
            // On the box itself: the check box is as wide as the dialog, its label is not.
            const int h = form->InterfaceForm()->Highlight->height();
            // Clicks near the left edge so the click hits the indicator and not the label beside
            // it.
            QTest::mouseClick(form->InterfaceForm()->Highlight, Qt::LeftButton, {}, QPoint(h / 2, h / 2));
            // Parented to the dialog so it is destroyed with the dialog; every 5 ms it waits for
            // the board behind the open dialog to match the box.
            auto* poll = new QTimer(form->InterfaceForm());
            QObject::connect(poll, &QTimer::timeout, form->InterfaceForm(), [&, poll] {
                if (highlighted() != on) return;
                seen = true;
                poll->deleteLater();
                // Closes the dialog with its button only after the board is seen to change, which
                // ends Interface1Click.
                form->InterfaceForm()->Button1->click();
            });
            poll->start(5);
        });
        f->Interface1Click();
        // True only if the redraw happened while the dialog was still open.
        EXPECT_TRUE(seen);
        EXPECT_EQ(form->InterfaceForm()->Highlight->isChecked(), on);
    }
    // Saved as it was left.
    WhenShown(form->InterfaceForm(), [this] {
        form->InterfaceForm()->Highlight->setChecked(false);
        form->InterfaceForm()->Button1->click();
    });
    f->Interface1Click();
    Stop();
    EXPECT_EQ(TIniFile(Ini()).Find("Main", "HighlightMove"), "0");
}

TEST_F(MainFormTest, DefaultColorsAskForARestartWhenPicturesAreMissing) {
    Start();
    // A non-default colour, so the reset is visible.
    Shell.DarkSquareColor = 0x010203;
    form->SelectColors()->Button2Click();
    EXPECT_EQ(Shell.DarkSquareColor, DefaultDarkSquareColor);
    EXPECT_EQ(Shell.PiecePictures[0], Shell.AppDir + "Pics/default/bk.bmp");
    // The prompts fixture collects the message instead of showing it, so the text can be compared.
    EXPECT_EQ(prompts.messages, QStringList{"To see changes for figures please restart application"});
}

TEST_F(MainFormTest, ASettingsFileThatCannotBeReadWholeIsLeftAsItIs) {
    // The user's settings and then a sparse tail past the settings file's limit.
    { std::ofstream(Ini()) << "[Main]\nLanguage=2\nSound=0\n"; }
    // Extends the file with zero bytes to 100 past the reader's limit, behind the real settings.
    std::filesystem::resize_file(Ini(), TIniFile::MaxBytes + 100);
    const auto bytes = [this] {
        std::ifstream in(Ini(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string before = bytes();
    // What the program says on stderr, kept in a file while it runs.
    const std::string said = Dir() + "/stderr.txt";
    // Flushed before fd 2 is redirected so that earlier buffered output does not end up in the
    // file.
    std::fflush(stderr);
    // Keeps a copy of the real stderr so it can be restored after Stop.
    const int saved = ::dup(2);
    const int out = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(out, 0);
    ::dup2(out, 2);
    ::close(out);
    Start();
    // The Language=2 and Sound=0 in the file are not taken; the start uses the defaults.
    EXPECT_EQ(CurrentLanguage(), 1); // the defaults
    EXPECT_TRUE(Shell.SoundOn);
    Stop();
    // Flushed again so everything the program said is in the file before stderr is restored.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    // Stop left the oversized file untouched, byte for byte.
    EXPECT_EQ(bytes(), before);
    std::ifstream log(said);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        if (line.find("tavrix.ini") != std::string::npos) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("larger than"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("will not be written at exit"), std::string::npos) << lines[0];
}

TEST_F(MainFormTest, SettingsFollowTheCurrentDirectoryHoweverLongItsName) {
    // A directory name far past 255 characters: the settings file is still found and written there.
    std::filesystem::path deep = Dir();
    // Six parts of 60 characters each add over 360 characters to the path.
    for (int i = 0; i < 6; ++i)
        deep /= std::string(60, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    // The program takes AppDir from the current directory, so this must be set before Start.
    std::filesystem::current_path(deep);
    Start();
    EXPECT_EQ(Shell.AppDir, deep.string() + "/");
    EXPECT_GT(Shell.AppDir.size(), 255u);
    Stop();
    EXPECT_TRUE(std::filesystem::exists(deep / "tavrix.ini"));
    // The fixture's own directory gets no settings file this time.
    EXPECT_FALSE(std::filesystem::exists(Ini())); // not in the directory of the first start
    EXPECT_EQ(TIniFile((deep / "tavrix.ini").string()).Find("Main", "FigBKName"),
              Shell.AppDir + "Pics/default/bk.bmp");
}

TEST_F(MainFormTest, MoveSoundComesFromTheResourcesAndADamagedOneStaysSilent) {
    EXPECT_TRUE(LoadMoveSound(RunDir() + "/Resources/Move.wav"));
    // 2612 bytes, the same count the first test sees after a normal start.
    EXPECT_EQ(MoveSoundData.size(), 2612u);
    const std::string damaged = Dir() + "/Move.wav";
    {
        std::ifstream in(RunDir() + "/Resources/Move.wav", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Keeps the start of the file and cuts into the data chunk, so the load must fail.
        bytes.resize(60); // the data chunk is cut off
        std::ofstream(damaged, std::ios::binary) << bytes;
    }
    EXPECT_FALSE(LoadMoveSound(damaged));
    // A failed load leaves no data behind from the earlier good load.
    EXPECT_TRUE(MoveSoundData.empty());
    EXPECT_FALSE(LoadMoveSound(Dir() + "/none.wav"));
    PlayMoveSound(); // no data: returns at once, plays nothing
}

TEST_F(MainFormTest, SelectColorsTakesEffectAtOnceAndKeepsPicturesThatDoNotLoad) {
    TMainForm* f = Start();
    prompts.color = 0x0000FF; // red in a Windows colour value
    form->SelectColors()->lightcolorClick();
    EXPECT_EQ(Shell.LightSquareColor, 0x0000FFu);
    const QImage& img = f->BoardPicture().Image();
    EXPECT_TRUE(img.pixel(37, 400) == qRgb(255, 0, 0) || img.pixel(38, 400) == qRgb(255, 0, 0)); // the frame
    // No colour from the prompt behaves as a cancelled dialog.
    prompts.color.reset();
    form->SelectColors()->darkcolorClick(); // cancelled: nothing changes
    EXPECT_EQ(Shell.DarkSquareColor, DefaultDarkSquareColor);

    const std::string bad = Dir() + "/bad.bmp";
    // Begins with the bitmap signature but has no valid header.
    std::ofstream(bad) << "BM broken";
    prompts.file = QString::fromStdString(bad);
    const QImage before = f->BoardPicture().PiecePicture(pcWhiteKing);
    const std::string nameBefore = Shell.PiecePictures[pcWhiteKing];
    form->SelectColors()->PictureClick(pcWhiteKing);
    // The open dialog is asked for bitmaps and starts in the application's Pics folder.
    EXPECT_EQ(prompts.openedWith, (QStringList{"*.BMP", QString::fromStdString(Shell.AppDir + "Pics")}));
    EXPECT_EQ(f->BoardPicture().PiecePicture(pcWhiteKing), before);
    EXPECT_EQ(Shell.PiecePictures[pcWhiteKing], nameBefore);
    // The failed load shows one message and keeps both the old picture and its name.
    EXPECT_EQ(prompts.messages.size(), 1);

    prompts.file = QString::fromStdString(RunDir() + "/Pics/default/bk.bmp");
    form->SelectColors()->PictureClick(pcWhiteKing);
    EXPECT_EQ(Shell.PiecePictures[pcWhiteKing], RunDir() + "/Pics/default/bk.bmp");
    // Given the black king's file, the white king now shows the same picture.
    EXPECT_EQ(f->BoardPicture().PiecePicture(pcWhiteKing), f->BoardPicture().PiecePicture(pcBlackKing));

    // The dialog shows the pictures as the board draws them: no background colour around the piece.
    form->SelectColors()->ShowPictures();
    for (QLabel* label : {form->SelectColors()->bk, form->SelectColors()->bs, form->SelectColors()->ws,
                          form->SelectColors()->wk}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QImage shown = label->pixmap().toImage();
        ASSERT_FALSE(shown.isNull());
        // The corners are transparent and the centre opaque, so the piece is shown without a
        // background around it.
        EXPECT_EQ(qAlpha(shown.pixel(0, shown.height() - 1)), 0);
        EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2)), 255);
    }
}

#include "app/ui/main_form.h"

#include "app/core/language.h"
#include "app/core/move_sound.h"
#include "app/core/shell_state.h"
#include "app/ui/about_box.h"
#include "app/ui/board_image.h"
#include "app/ui/captions.h"
#include "app/ui/game_panel.h"
#include "app/ui/ibtn.h"
#include "app/ui/interface_form.h"
#include "app/ui/radio_group.h"
#include "app/ui/select_colors.h"
#include "gamedb/ui/database_form.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFontDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <cstdio>

namespace {
// The opening book's messages go to the database window's message boxes while that window exists,
// and nowhere once it is gone.
class TDatabaseWindowPrompt final : public IUserPrompt {
  public:
    explicit TDatabaseWindowPrompt(TDatabaseForm* window) : m_window(window) {}
    void ShowMessage(const std::string& text) override { Target().ShowMessage(text); }
    bool Confirm(const std::string& text) override { return Target().Confirm(text); }
    bool AskYesNo(const std::string& text) override { return Target().AskYesNo(text); }

  private:
    IUserPrompt& Target() { return m_window ? m_window->Session().Prompt() : SilentPrompt(); }
    QPointer<TDatabaseForm> m_window;
};
} // namespace

std::string ResourcePath(const TShellState& shell, const std::string& name) {
    if (!shell.ResourceDir.empty()) return shell.ResourceDir + name;
    return QCoreApplication::applicationDirPath().toStdString() + "/Resources/" + name;
}

TMainForm::TMainForm(TApplication& app, IShellPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_session(app.Session()), m_shell(app.Shell()), m_flags(app.Flags()),
      m_clocks(app.Clocks()), m_engines(app.Engines()), m_prompts(prompts) {
    setObjectName("MainForm");
    setWindowTitle("Vantor Quillan 2.0");
    m_client = new QWidget(this);
    m_client->setObjectName("ClientArea");
    setCentralWidget(m_client);
    BuildMenus();
    BuildToolBar();
    BuildControls();
    ConnectPlayCommands();
    WireEntryCommands();
    WireEngineCommands();
    // The window refuses sizes below 500 x 380 (FormCanResize).
    setMinimumSize(500, 380);
    resize(1024, 768);
    FormCreate();
}

TMainForm::~TMainForm() {
    // The application outlives this window: neither its stop button nor the book's prompt stay.
    m_engines.SetRequestStarted(nullptr);
    m_session.SetBookPrompt(nullptr);
    delete m_settingsFile;
}

void TMainForm::FormCreate() {
    CreateEngineIdleEvent();
    // The board picture is 880 x 880 from its construction.
    DrawBoard(true);
    // Without a window manager "maximised" is only a hint: nearly cover the screen in that case too.
    // With one, this is where the title bar's restore button puts the window, so its frame, not
    // known before the window is shown, must fit on the screen as well.
    if (const QScreen* sc = screen()) {
        const QRect a = sc->availableGeometry();
        const TScreenRect area{a.x(), a.y(), a.width(), a.height()};
        const TScreenRect r = FitWindowInScreen(area, area, WindowFrameAllowance);
        setGeometry(r.left, r.top, r.width, r.height);
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(25);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

QAction* TMainForm::Item(const QString& name) const {
    const auto it = m_items.find(name);
    return it == m_items.end() ? nullptr : it->second;
}

QWidget* TMainForm::Control(const QString& name) const {
    return findChild<QWidget*>(name);
}

void TMainForm::ApplyLanguage(int language) {
    SetLanguage(language);
    RefreshPhraseTexts();
}

void TMainForm::RefreshPhraseTexts() {
    GameType->setText(PhraseString(VariantPhrase(m_session.CurrentVariant())));
    SetBoardSize(0); // a longer label may need the button row moved
    PageControl1->setTabText(0, PhraseString(46));
    // The depth panel keeps its figures until the engine's next report; only its word changes.
    const QString depth = DepthPanel->text();
    if (!depth.isEmpty()) {
        const int blank = depth.indexOf(' ');
        DepthPanel->setText(PhraseString(59) + (blank < 0 ? QString() : depth.mid(blank)));
    }
    const char* languageItems[5] = {"English1", "Russian1", "Portuguese1", "French1", "Italian1"};
    for (int i = 0; i < 5; ++i)
        Item(languageItems[i])->setChecked(CurrentLanguage() == langEnglish + i);
}

void TMainForm::RefreshBoardSizeMarks() {
    const TBoardSizeItem item = m_view.BoardSizeItem();
    Item("N18")->setChecked(item == TBoardSizeItem::Small);
    Item("N20")->setChecked(item == TBoardSizeItem::Large);
    Item("N19")->setChecked(item == TBoardSizeItem::Average);
}

int TMainForm::LanguageForSettings() const {
    return CurrentLanguage();
}

void TMainForm::RebuildGamePanel() {
    TGameLock lock = m_session.Lock();
    GamePanel->SetNotationStyle(m_view.NotationStyle());
    GamePanel->SetCurrentNode(m_session.CurrentNode());
    GamePanel->DoBuildGameTree(m_session.CurrentGame(lock));
}

void TMainForm::ReadGameHeaderIntoPanel() {
    TGameLock lock = m_session.Lock();
    GamePanel->ReadGameHeader(m_session.CurrentGame(lock));
}

// ---- start-up ------------------------------------------------------------------------------

void TMainForm::ReadSettings() {
    // The opening book first: every variant switch below reopens it (its messages in the database
    // window's boxes), and the engine plays from it.
    m_bookPrompt = std::make_unique<TDatabaseWindowPrompt>(DatabaseForm());
    m_session.SetBookPrompt(m_bookPrompt.get());
    m_engines.SetBookMoves(&m_engines.OpeningBookMoves());
    // The settings file, and every other relative path of the program, hang off the directory
    // the program was started in.
    m_shell.AppDir = QDir::currentPath().toStdString();
    if (m_shell.AppDir.empty() || m_shell.AppDir.back() != '/') m_shell.AppDir += '/';
    delete m_settingsFile;
    m_settingsFile = new TIniFile(m_shell.AppDir + "tavrix.ini");
    if (!m_settingsFile->Refused().empty())
        std::fprintf(stderr, "tavrix: %s\n", m_settingsFile->Refused().c_str());
    TShellSettings current;
    current.darkSquares = m_shell.DarkSquareColor;
    current.lightSquares = m_shell.LightSquareColor;
    current.gameFont = GameFontSetting();
    current.databaseFont = DatabaseFontSetting();
    TShellSettings s = DefaultShellSettings(m_shell.AppDir, current);
    ReadShellSettings(*m_settingsFile, s);

    // The mode first: it places the game panel and shows or hides the clock, which the steps
    // below fill.
    if (s.playingMode)
        PlayModeClick();
    else
        Analysis_ModeClick();
    // The display values and piece pictures before anything is drawn (the variant switch below
    // draws the board).
    const TGameType variant = static_cast<TGameType>(s.typeOfGame);
    m_shell.SoundOn = s.sound;
    InterfaceForm()->Highlight->setChecked(s.highlightMove);
    m_shell.BoardSizeSetting = s.boardSize;
    RefreshBoardSizeMarks();
    m_shell.DarkSquareColor = s.darkSquares;
    m_shell.LightSquareColor = s.lightSquares;
    m_shell.PiecePictures = s.pictures;
    m_picture.LoadPieceBitmaps(m_shell.PiecePictures);
    // The language and notation before the captions and the game panel are built with them.
    const int language = s.language;
    InterfaceForm()->notation->SetItemIndex(s.notation);
    InterfaceForm()->TakeChar->SetItemIndex(s.takeChar);
    m_shell.CaptureSeparator =
        InterfaceForm()->TakeChar->ItemText(InterfaceForm()->TakeChar->ItemIndex()).left(1).toStdString();
    m_shell.FullNotation = InterfaceForm()->notation->ItemIndex() == 1;
    // The book names and memory sizes before the variant switch opens the variant's book and the
    // engines are set up with those sizes.
    m_engineControl.Options() = s.engines;
    ApplyEngineOptionControls();
    OpeningBook().SetSettings(BookSettingsOf(m_engineControl.Options()));
    // The captions before the variant switch, whose label is a phrase of the chosen language.
    ApplyLanguage(language);
    // The variant: its board, book and endgame database. The game itself is started at the end,
    // once the engine that plays it is known.
    SetGameType(variant, true);
    // The engines with the memory sizes read above; the outside engine's name comes from its
    // set-up, so it follows it.
    InitEngines();
    ApplyOskeenEngineName();
    // (The engine choices came with the engine options.) The fonts before the game panel shows the
    // new game.
    ApplyGameFont(s.gameFont);
    ApplyDatabaseFont(s.databaseFont);
    // The last database.
    m_databaseFile = s.database;
    OpenLastDatabase();
    // The variant's engine before the new game, which names it as Black.
    SelectEngineForVariant();
    NewGame();
    // The move sound and the endgame buffers last: nothing above plays a move or probes.
    m_app.MoveSound().LoadMoveSound(ResourcePath(m_shell, "Move.wav"));
    AllocateEndgameBuffers();
}

// ---- shutdown ------------------------------------------------------------------------------

TShellSettings TMainForm::CollectSettings() const {
    TShellSettings s;
    s.database = DatabaseFileSetting();
    s.playingMode = Item("PlayMode")->isChecked();
    s.typeOfGame = m_session.CurrentVariant();
    s.language = LanguageForSettings();
    s.sound = m_shell.SoundOn;
    s.highlightMove = InterfaceForm()->Highlight->isChecked();
    s.notation = InterfaceForm()->notation->ItemIndex();
    s.takeChar = InterfaceForm()->TakeChar->ItemIndex();
    s.boardSize = m_shell.BoardSizeSetting;
    s.darkSquares = m_shell.DarkSquareColor;
    s.lightSquares = m_shell.LightSquareColor;
    s.pictures = m_shell.PiecePictures;
    s.engines = m_engineControl.Options();
    s.gameFont = GameFontSetting();
    s.databaseFont = DatabaseFontSetting();
    return s;
}

void TMainForm::FormCloseQuery() {
    if (m_closed) return;
    m_closed = true;
    // The threads stop first, so no engine or board thread touches the game or the database while
    // they are saved.
    m_eboard.Stop();
    m_engineControl.StopAndWait();
    if (!m_settingsFile) // closed before the settings were read: nothing to write back
        return;
    // "Database" is taken while the database is still open (the name is its index file's), then
    // the database closes and writes its name lists, then every other key.
    const TShellSettings s = CollectSettings();
    m_settingsFile->WriteString("Main", "Database", s.database);
    CloseDatabase();
    WriteShellSettings(*m_settingsFile, s);
    // One atomic save: a failure leaves the old file as it was. A file that could not be read at
    // start-up was named on stderr then, and is left as it is.
    std::string error;
    if (m_settingsFile->Refused().empty() && !m_settingsFile->Save(&error))
        std::fprintf(stderr, "tavrix: settings not saved: %s\n", error.c_str());
    delete m_settingsFile;
    m_settingsFile = nullptr;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    FormCloseQuery(); // never refuses the close
    event->accept();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    FormResize(); // the size may have been set before the window became visible
}

void TMainForm::FormResize() {
    SetBoardSize(0);
}

// ---- fonts ---------------------------------------------------------------------------------

TFontSetting TMainForm::GameFontSetting() const {
    const QFont f = GamePanel->font();
    return {f.family().toStdString(), m_gameFontCharSet, f.pointSize() > 0 ? f.pointSize() : 10};
}

void TMainForm::ApplyGameFont(const TFontSetting& font) {
    QFont f = GamePanel->font();
    if (!font.name.empty()) f.setFamily(QString::fromStdString(font.name));
    if (font.size > 0) f.setPointSize(font.size);
    m_gameFontCharSet = font.charSet; // kept for the file: the toolkit picks scripts itself
    GamePanel->setFont(f);
}

// ---- game commands needed at start-up ----------------------------------------------------------

void TMainForm::NewGame() {
    m_play.StopClocks();
    m_engineControl.StopAndWait();
    m_seams.stopClocks();
    m_seams.stopEngineAndWait();
    m_seams.applyTimeControl();
    const std::string black = m_seams.engineLongName();
    const std::string tournament = NewGameTournament();
    const QDate today = QDate::currentDate();
    m_commands.StartNewGame(black, tournament, today.year(), today.month(), today.day());
    ReadGameHeaderIntoPanel();
    m_shell.BoardReversed = 0;
    Item("N28")->setChecked(false);
    m_entry.ClearClicks();
    for (QLabel* l : {EvalPanel, DepthPanel, Label2, TreeLabel, EnginePanel})
        l->clear();
    DrawBoard(true);
    RebuildGamePanel();
    ShowBookMoves(); // a new user sees the start position's book moves before the first move
}

void TMainForm::SetGameType(TGameType variant, bool keepGame) {
    if (!IsValidVariant(variant)) return;
    m_seams.stopEngineAndWait(); // the variant changes only while no engine request runs
    const std::string engineBefore = m_seams.engineLongName();
    const TGameType old = m_session.CurrentVariant();
    m_session.SetVariant(variant);
    GameType->setText(PhraseString(VariantPhrase(variant)));
    SetBoardSize(0); // a longer label may need the button row moved
    Item(VariantTraits(variant).controls.menuItem)->setChecked(true);
    if (!keepGame && VariantTraits(old).boardSize != VariantTraits(variant).boardSize) NewGame();
    SelectEngineForVariant();
    m_seams.selectEngineForVariant();
    FollowEngineInHeader(engineBefore);
    DrawBoard(true);
    RebuildGamePanel();
    ShowBookMoves(); // the variant's own book, for the position kept
}

void TMainForm::Analysis_ModeClick() {
    m_play.StopClocks();
    ClockLabel->hide();
    GamePanel->setGeometry(GamePanel->x(), 40, GamePanel->width(), m_client->height() - 220);
    Item("Analysis_Mode")->setChecked(true);
    m_shell.AnalysisMode = 1;
    m_seams.setStopRequested(!m_seams.isEngineBusy());
}

void TMainForm::PlayModeClick() {
    GamePanel->setGeometry(GamePanel->x(), 72, GamePanel->width(), m_client->height() - 252);
    ClockLabel->show();
    m_shell.AnalysisMode = 0;
    Item("PlayMode")->setChecked(true);
}

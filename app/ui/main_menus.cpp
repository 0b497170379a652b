// The main window's menus, tool bar and controls, with the object names of the form.

#include "app/core/language.h"
#include "app/ui/board_image.h"
#include "app/ui/captions.h"
#include "app/ui/game_panel.h"
#include "app/ui/ibtn.h"
#include "app/ui/main_form.h"
#include "gamedb/ui/menu_items.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <tuple>

namespace {
// Arrow pictures of the four navigation buttons: first, back, forward, last.
QPixmap NavigationPicture(int which) {
    // Each button picture is 35 by 35, the same size BuildControls gives the four navigation
    // buttons, so the picture fills the button.
    QPixmap pm(35, 35);
    pm.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    // With a one-pixel pen, a 34 by 34 rectangle at the origin covers pixels 0 to 34, so the frame
    // runs along all four edges of the picture.
    p.drawRect(0, 0, 34, 34);
    p.setBrush(QColor(0x20, 0x40, 0x80));
    // The pen is dropped so that the arrow and its bar are filled in the brush colour with no grey
    // outline.
    p.setPen(Qt::NoPen);
    // Values 0 and 1 (first, back) get a left-pointing arrow, and 2 and 3 (forward, last) a
    // right-pointing one.
    const bool left = which < 2;
    const QPolygon tri = left ? QPolygon({QPoint(24, 9), QPoint(24, 26), QPoint(11, 17)})
                              : QPolygon({QPoint(11, 9), QPoint(11, 26), QPoint(24, 17)});
    p.drawPolygon(tri);
    // Only the outer buttons get a bar. For which == 0 it spans x 8 to 10, just left of the
    // arrow's base at x 11, giving a "go to first" mark; for which == 3 it lies past the right
    // arrow's tip at x 24.
    if (which == 0) p.drawRect(8, 9, 3, 17);
    if (which == 3) p.drawRect(24, 9, 3, 17);
    return pm;
}

// Pictures of the set-up buttons: an empty board ("Clear") or the start position.
QPixmap SetupPicture(bool startPosition) {
    // The board is eight cells of 3 pixels plus one pixel on each side, 26 pixels in all; the grey
    // fill left outside the cells shows as the frame.
    constexpr int cell = 3, edge = 8 * cell + 2;
    QPixmap pm(edge, edge);
    pm.fill(QColor(0x60, 0x60, 0x60));
    QPainter p(&pm);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            // A square is dark when row + col is odd, so row 0 col 1 is dark and row 0 col 0 is
            // light.
            const bool dark = (row + col) % 2 == 1;
            QColor c = dark ? QColor(0x3F, 0x7F, 0x7F) : QColor(0xE4, 0xF2, 0xF2);
            // For the start position, the dark squares of rows 0 to 2 (four per row, twelve in
            // all) become black men and those of rows 5 to 7 white men. Rows 3 and 4 stay empty.
            if (dark && startPosition && row < 3) c = QColor(0x20, 0x20, 0x28);
            if (dark && startPosition && row > 4) c = QColor(0xFF, 0xFF, 0xFF);
            p.fillRect(1 + col * cell, 1 + row * cell, cell, cell, c);
        }
    return pm;
}

// The picture of a tool button with its disabled look made plain: the style's own greying leaves
// dark line drawings (the "Search" button's list) looking as enabled as any other.
QIcon WithFadedDisabledLook(const QIcon& icon) {
    QIcon out = icon;
    for (const QSize& size : icon.availableSizes()) {
        // Converting to ARGB32 gives four bytes per pixel, which is what lets each scan line be
        // read as an array of QRgb below.
        QImage grey = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < grey.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                const int g = qGray(line[x]);
                // Each pixel becomes its own grey value with 30% of its alpha; a fully opaque
                // pixel drops from 255 to 255*3/10 = 76.
                line[x] = qRgba(g, g, g, qAlpha(line[x]) * 3 / 10);
            }
        }
        // Only the Disabled mode is replaced; the copy keeps the original Normal and Active
        // pixmaps. An icon that reports no sizes comes back unchanged.
        out.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
    }
    return out;
}
} // namespace

// The item is registered under its object name in m_items, the map later lookups use, for example
// m_items["N5min1"] below.
QAction* TMainForm::AddItem(QMenu* menu, const char* name, const QString& text) {
    return AddMenuItem(m_items, menu, name, text);
}

// BuildMenus passes nullptr as the parent for the menus of the menu bar itself, and an existing
// menu for a submenu.
QMenu* TMainForm::AddMenu(QMenu* parent, const char* name, const QString& text) {
    return AddSubMenu(m_items, menuBar(), parent, name, text);
}

void TMainForm::BuildMenus() {
    QMenu* game = AddMenu(nullptr, "N1", "Game");
    AddItem(game, "N2", "New");
    AddItem(game, "Gsmeinformation1", "Game information");
    AddItem(game, "N24", "Setup position");
    QMenu* type = AddMenu(game, "N8", "Type");
    auto* variants = new QActionGroup(this);
    // Variants are numbered from 1 to VariantCount inclusive; the same number is cast to TGameType
    // when the item is chosen.
    for (int v = 1; v <= VariantCount; ++v) {
        // The English name: captions put the chosen language's.
        QAction* a = AddItem(type, VariantTraits(v).controls.menuItem,
                             PhraseString(VariantTraits(v).phrase, langEnglish));
        a->setCheckable(true);
        // The action group is exclusive, so checking one game type unchecks the others.
        variants->addAction(a);
        // v is captured by value, so each item keeps its own variant number after the loop has
        // moved on.
        connect(a, &QAction::triggered, this, [this, v] { SetGameType(static_cast<TGameType>(v), false); });
    }
    game->addSeparator();
    AddItem(game, "N33", "Save game (as new)");
    AddItem(game, "Replacegame1", "Replace game");
    // F3 and F4 step through the games of the database without opening the menu.
    AddItem(game, "Loadpreviousgame1", "Load previous game")->setShortcut(Qt::Key_F3);
    AddItem(game, "N34", "Load next game")->setShortcut(Qt::Key_F4);
    QMenu* exp = AddMenu(game, "expboard", "Export diagram");
    AddItem(exp, "N15", "Clipboard");
    AddItem(exp, "ExportGif", "GIF");
    game->addSeparator();
    connect(AddItem(game, "N3", "Exit"), &QAction::triggered, this, [this] { close(); });

    QMenu* view = AddMenu(nullptr, "N4", "View");
    QMenu* board = AddMenu(view, "N17", "Board");
    QAction* reversed = AddItem(board, "N28", "Reversed");
    reversed->setCheckable(true);
    // N28Click sets the checked state again from the view controller's answer, so the mark follows
    // the controller's state rather than Qt's own toggle.
    connect(reversed, &QAction::triggered, this, [this] { N28Click(); });
    auto* sizes = new QActionGroup(this);
    for (const auto& [name, text, command] : {std::tuple{"N18", "Small", &TMainForm::N18Click},
                                              std::tuple{"N19", "Average", &TMainForm::N19Click},
                                              std::tuple{"N20", "Large", &TMainForm::N20Click}}) {
        QAction* a = AddItem(board, name, text);
        a->setCheckable(true);
        sizes->addAction(a);
        // The member pointer is copied into click because a structured binding cannot be captured
        // by a C++17 lambda.
        connect(a, &QAction::triggered, this, [this, click = command] {
            (this->*click)();
            // The marks are refreshed after the size command has run, so they reflect the size it
            // settled on.
            RefreshBoardSizeMarks();
        });
    }
    connect(AddItem(view, "Selectcolors1", "Select colors"), &QAction::triggered, this,
            [this] { Selectcolors1Click(); });
    connect(AddItem(view, "Fonr1", "Font"), &QAction::triggered, this, [this] { Fonr1Click(); });
    connect(AddItem(view, "Interface1", "Interface"), &QAction::triggered, this,
            [this] { Interface1Click(); });
    QMenu* language = AddMenu(view, "Language1", "Language");
    struct Language {
        const char *name, *text;
        // These are plain function pointers, not members, so they are called without this.
        void (*command)();
    } const languages[5] = {{"English1", "English", English1Click},
                            {"Russian1", "Русский", Russian1Click},
                            {"Portuguese1", "Português", Portuguese1Click},
                            {"French1", "Français", French1Click},
                            {"Italian1", "Italiano", Italian1Click}};
    auto* languageGroup = new QActionGroup(this);
    for (const Language& l : languages) {
        // The language names are written in their own language as UTF-8 literals, so they are read
        // with fromUtf8.
        QAction* a = AddItem(language, l.name, QString::fromUtf8(l.text));
        a->setCheckable(true);
        languageGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, command = l.command] {
            command();
            // After the language changes, the phrase texts are refreshed so that the captions
            // switch to the new language.
            RefreshPhraseTexts();
        });
    }

    QMenu* time = AddMenu(nullptr, "N29", "Time");
    auto* modes = new QActionGroup(this);
    QAction* analysis = AddItem(time, "Analysis_Mode", "Analysis/view mode");
    QAction* play = AddItem(time, "PlayMode", "Play mode");
    // Analysis and play mode share one exclusive group; neither of them starts checked.
    for (QAction* a : {analysis, play}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    connect(analysis, &QAction::triggered, this, [this] { Analysis_ModeClick(); });
    connect(play, &QAction::triggered, this, [this] { PlayModeClick(); });
    time->addSeparator();
    auto* controls = new QActionGroup(this);
    // Entries 0 to 4 are in the same order as TimeControlCentiseconds, which the play commands
    // index with those same item names.
    const char* timeItems[6][2] = {{"min1", "3 minutes"},     {"N5min1", "5 minutes"},
                                   {"N10min1", "10 minutes"}, {"N30min1", "30 minutes"},
                                   {"N60min1", "60 minutes"}, {"Anothertimecontrol1", "Set time"}};
    for (auto& t : timeItems) {
        QAction* a = AddItem(time, t[0], t[1]);
        a->setCheckable(true);
        controls->addAction(a);
    }
    // The 5-minute control is the one checked at start.
    m_items["N5min1"]->setChecked(true);
    time->addSeparator();
    // N55 is the item the tick view reads for TournamentMode.
    AddItem(time, "N55", "Tournament mode")->setCheckable(true);

    QMenu* playMenu = AddMenu(nullptr, "N25", "Play");
    // Compute1 and Offerdraw1 get their handlers in ConnectPlayCommands, not here.
    AddItem(playMenu, "Compute1", "Compute!");
    AddItem(playMenu, "Offerdraw1", "Offer draw");
    QMenu* levels = AddMenu(playMenu, "Levels", "Level");
    auto* levelGroup = new QActionGroup(this);
    const char* levelItems[5][2] = {
        {"LevelM", "Master"}, {"LevelC", "Candidate"}, {"Level1", "1"}, {"Level2", "2"}, {"Level3", "3"}};
    for (auto& l : levelItems) {
        QAction* a = AddItem(levels, l[0], l[1]);
        a->setCheckable(true);
        levelGroup->addAction(a);
    }
    // The Candidate level starts checked in its exclusive group.
    m_items["LevelC"]->setChecked(true);
    AddItem(playMenu, "N26", "Coach");
    // These items are created, and so can be found by name, but they never appear in the menu.
    for (auto hidden :
         {std::pair{"GameAnalysis1", "Game analysis"}, std::pair{"GenerateEDB51", "Generate EDB5"},
          std::pair{"estEDBFunc1", "Test EDB Func"}, std::pair{"Autoplay1", "Autoplay"}})
        AddItem(playMenu, hidden.first, hidden.second)->setVisible(false);

    QMenu* options = AddMenu(nullptr, "N35", "Options");
    AddItem(options, "N36", "Connect to electronic draughts board");
    // The item exists but is disabled, so it can never be chosen.
    AddItem(options, "ConnecttoInternetgameserver1", "Connect to Internet game server")->setEnabled(false);
    AddItem(options, "Engineoptions1", "Engine settings");

    QMenu* database = AddMenu(nullptr, "N5", "Database");
    AddItem(database, "N7", "Go to database")->setShortcut(Qt::Key_F2);
    AddItem(database, "Quicksearch1", "Quick search")->setShortcut(Qt::Key_F5);

    QMenu* help = AddMenu(nullptr, "N6", "Help");
    AddItem(help, "N16", "Help");
    connect(AddItem(help, "N14", "About"), &QAction::triggered, this, [this] { ShowAbout(); });

    // The game panel's pop-up menu.
    PopupMenu1 = new QMenu(this);
    // The pop-up menu gets an object name because it is created outside the menu bar.
    PopupMenu1->setObjectName("PopupMenu1");
    const char* moveMarks[7][2] = {{"N52", "Clear (!, ?)"}, {"N38", "!!"}, {"N39", "!"}, {"N40", "!?"},
                                   {"N41", "?!"},           {"N42", "?"},  {"N43", "??"}};
    // The first entry clears the move marks; the six that follow are the marks themselves.
    for (auto& m : moveMarks)
        AddItem(PopupMenu1, m[0], m[1]);
    PopupMenu1->addSeparator();
    const char* positionMarks[8][2] = {{"N53", "Clear (+-, =)"},
                                       {"N46", "+-"},
                                       {"N47", "+="},
                                       {"N48", "="},
                                       {"N49", "=+"},
                                       {"N50", "-+"},
                                       {"x1", "x"},
                                       {"N51", "~"}};
    // As with the move marks, the first entry clears the position marks and the rest set one each.
    for (auto& m : positionMarks)
        AddItem(PopupMenu1, m[0], m[1]);
    PopupMenu1->addSeparator();
    AddItem(PopupMenu1, "N1231", "Comment before move");
    AddItem(PopupMenu1, "N1231231", "Comment after move");
    AddItem(PopupMenu1, "Deleteaftermove1", "Delete line after move");
    AddItem(PopupMenu1, "Promoteline1", "Promote line");
    AddItem(PopupMenu1, "Clearallcomments1", "Clear all comments");
}

void TMainForm::BuildToolBar() {
    m_toolBar = new QToolBar(m_client);
    m_toolBar->setObjectName("ToolBar1");
    m_toolBar->setMovable(false);
    // The pictures come from the style (the desktop's icon theme where there is one); the text
    // stays as the button's accessible name, and the hint is the language's phrase (captions).
    constexpr auto none = QStyle::SP_CustomBase;
    struct Button {
        const char* name;
        const char* text;
        const char* hint;
        bool enabled;
        QStyle::StandardPixmap picture;
    } buttons[] = {
        {"ToolButton1", "", "", false, none},
        {"ToolButton2", "New", "New game", true, QStyle::SP_FileIcon},
        {"ToolButton3", "", "", false, none},
        {"ToolButton5", "Save", "Save game (as new)", true, QStyle::SP_DialogSaveButton},
        {"ToolButton4", "Repl", "Replace game", true, QStyle::SP_BrowserReload},
        {"ToolButton6", "Info", "Game information", true, QStyle::SP_FileDialogInfoView},
        {"ToolButton7", "", "", false, none},
        {"ToolButton8", "<<", "Load previous game", true, QStyle::SP_MediaSkipBackward},
        {"ToolButton9", ">>", "Load next game", true, QStyle::SP_MediaSkipForward},
        {"ToolButton10", "", "", false, none},
        {"ToolButton15", nullptr, nullptr, true, none}, // separator
        {"ToolButton16", "DB", "Database", true, QStyle::SP_DriveHDIcon},
        {"ToolButton12", "Find", "Quick search", true, QStyle::SP_FileDialogContentsView},
        {"ToolButton17", "", "Search", false, QStyle::SP_FileDialogDetailedView},
        {"ToolButton11", "Eng", "Engine settings", true, QStyle::SP_ComputerIcon},
        {"ToolButton18", "", "Internet game", false, QStyle::SP_DriveNetIcon},
        {"ToolButton23", nullptr, nullptr, true, none}, // separator
        {"ToolButton13", "?", "Help", true, QStyle::SP_DialogHelpButton},
    };
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const Button& b : buttons) {
        // This test is on nullptr, not on an empty string: entries with "" still become buttons.
        if (!b.text) {
            m_toolBar->addSeparator()->setObjectName(b.name);
            continue;
        }
        auto* tb = new QToolButton(m_toolBar);
        tb->setObjectName(b.name);
        tb->setText(b.text);
        // Both the accessible name and the tool tip take the hint, not the short text.
        tb->setAccessibleName(b.hint);
        if (b.picture != none) tb->setIcon(WithFadedDisabledLook(style()->standardIcon(b.picture)));
        tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
        tb->setToolTip(b.hint);
        tb->setEnabled(b.enabled);
        // A fixed size keeps every button the same 34 by 28, even the blank ones.
        tb->setFixedSize(34, 28);
        m_toolBar->addWidget(tb);
    }
    // The Help button opens the About box, the same handler as the Help menu's "About" item.
    connect(m_toolBar->findChild<QToolButton*>("ToolButton13"), &QToolButton::clicked, this,
            [this] { ShowAbout(); });
    // The STOP! button comes after all the listed buttons, at the end of the tool bar.
    StopButton = new QPushButton("STOP!", m_toolBar);
    StopButton->setObjectName("StopButton");
    m_toolBar->addWidget(StopButton);
    // This width is only a starting value; SetBoardSize later sets the tool bar to the client
    // width.
    m_toolBar->setGeometry(0, 0, 2000, 36);
}

void TMainForm::BuildControls() {
    BoardImage = new TBoardImage(m_picture, m_client);
    // These are starting bounds; SetBoardSize gives the board its real size and position.
    BoardImage->setGeometry(16, 40, 400, 400);
    auto label = [this](const char* name, const QString& text = QString()) {
        auto* l = new QLabel(text, m_client);
        l->setObjectName(name);
        return l;
    };
    GameType = label("GameType", "Russian");
    GameType->setGeometry(16, 445, 300, 20);
    QFont bold = GameType->font();
    bold.setBold(true);
    GameType->setFont(bold);
    // The clock starts hidden. While it stays hidden, SetBoardSize puts the game panel at the top
    // of the right-hand column.
    ClockLabel = label("ClockLabel", "00:00:00  00:00:00");
    ClockLabel->setAlignment(Qt::AlignCenter);
    ClockLabel->setFont(bold);
    ClockLabel->hide();
    InfoPanel = label("InfoPanel");
    InfoPanel->setFrameShape(QFrame::StyledPanel);
    InfoPanel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    InfoPanel->setWordWrap(true);
    for (QLabel** p : {&DepthPanel, &EvalPanel, &EnginePanel}) {
        // The three labels are told apart by the address of the member being filled, so each gets
        // its own object name.
        const char* name = p == &DepthPanel ? "DepthPanel" : p == &EvalPanel ? "EvalPanel" : "EnginePanel";
        *p = label(name);
        (*p)->setFrameShape(QFrame::Panel);
        (*p)->setFrameShadow(QFrame::Sunken);
    }
    GamePanel = new TGamePanel(m_client);
    GamePanel->setFocusPolicy(Qt::ClickFocus);
    PageControl1 = new QTabWidget(m_client);
    PageControl1->setObjectName("PageControl1");
    auto* tree = new QWidget;
    tree->setObjectName("TabSheetTree");
    // The book's rows scroll where the page is too short for them (International's nine first moves).
    TreeScroll = new QScrollArea(tree);
    TreeScroll->setObjectName("TreeScroll");
    TreeScroll->setFrameShape(QFrame::NoFrame);
    TreeScroll->setFocusPolicy(Qt::NoFocus);
    TreeScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TreeScroll->setGeometry(4, 4, 110, 110);
    // TreeLabel has no parent until setWidget hands it to the scroll area.
    TreeLabel = new QLabel;
    TreeLabel->setObjectName("TreeLabel");
    TreeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TreeLabel->resize(110, 110);
    TreeScroll->setWidget(TreeLabel);
    TreeLabel->setAutoFillBackground(false);
    // Neither the label nor the viewport paints a background, so the page shows through behind the
    // book's rows.
    TreeScroll->viewport()->setAutoFillBackground(false);
    tree->installEventFilter(this); // the list follows the page's height
    // Label2 sits to the right of the scroll area; SetBoardSize puts it at TreeScroll's width plus
    // 20.
    Label2 = new QLabel(tree);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PageControl1->addTab(tree, "Tree");
    for (int i = 0; i < 4; ++i) {
        SpeedButton[i] = new IBtn(m_client);
        SpeedButton[i]->setObjectName(QString("SpeedButton%1").arg(i + 1));
        // Index i picks the picture: 0 first, 1 back, 2 forward, 3 last; the names run
        // SpeedButton1 to SpeedButton4.
        SpeedButton[i]->setPixmap(NavigationPicture(i));
        SpeedButton[i]->resize(35, 35);
    }
    auto button = [this](const char* name, const QString& text, const QString& hint, int width) {
        auto* b = new QPushButton(text, m_client);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->resize(width, 35);
        // All four set-up buttons start hidden.
        b->hide(); // shown in set-up mode
        return b;
    };
    SetupDone = button("SetupDone", "Done", QString(), 80);
    ClearBrdBtn = button("ClearBrdBtn", QString(), "Clear", 35);
    NewBrdBtn = button("NewBrdBtn", QString(), "Start position", 35);
    for (QPushButton* b : {ClearBrdBtn, NewBrdBtn}) {
        // The argument is true only for NewBrdBtn, which gets the start position; ClearBrdBtn gets
        // the empty board.
        const QPixmap picture = SetupPicture(b == NewBrdBtn);
        b->setIcon(picture);
        // The icon size matches the 26-pixel picture, so the icon is drawn unscaled inside the
        // 35-pixel button.
        b->setIconSize(picture.size());
    }
    FENPasteBtn = button("FENPasteBtn", "FEN", "FEN", 35);
}

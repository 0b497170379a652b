// The main window's board, layout and view commands. What they change of the view is the view
// controller's (app/core/view_controller.h); the geometry comes from app/core/window_layout.h.

#include "app/core/shell_state.h"
#include "app/ui/about_box.h"
#include "app/ui/board_image.h"
#include "app/ui/game_panel.h"
#include "app/ui/ibtn.h"
#include "app/ui/interface_form.h"
#include "app/ui/main_form.h"
#include "app/ui/radio_group.h"
#include "app/ui/select_colors.h"

#include <QAction>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>

void TMainForm::DrawBoard(bool withFrame) {
    ::DrawBoard(m_picture, m_session, m_shell, withFrame, [this] {
        // BoardImage is null until BuildControls has run, so a draw before then only paints
        // m_picture.
        if (BoardImage) BoardImage->update();
    });
}

void TMainForm::SetBoardSize(int size) {
    // A size of 0 on a window not yet shown does nothing; any other size is laid out at once.
    if (!isVisible() && size == 0)
        return; // not laid out yet: the first resize after showing the window lays it out
    const int w = m_client->width();
    const int h = m_client->height();
    m_layout = ComputeWindowLayout(w, h, size, m_shell.BoardSizeSetting, TreeScroll->width(),
                                   !ClockLabel->isHidden(),
                                   GameType->fontMetrics().horizontalAdvance(GameType->text()));
    const TWindowLayout& l = m_layout;
    m_toolBar->setGeometry(0, 0, w, 36);
    BoardImage->setGeometry(16, 40, l.board, l.board);
    GameType->move(GameType->x(), l.gameTypeTop);
    Label2->setGeometry(TreeScroll->width() + 20, 4, l.label2Width, 110);
    ClockLabel->setGeometry(l.rightLeft, 40, l.rightWidth, 28);
    // A visible clock takes 28 pixels from y = 40 plus a 4-pixel gap, which moves the game panel
    // down to 72.
    const int panelTop = !ClockLabel->isHidden() ? 72 : 40;
    GamePanel->setGeometry(l.rightLeft, panelTop, l.rightWidth, l.gamePanelHeight);
    // Below the game panel: the engine panels, then the page control.
    const int enginesTop = panelTop + l.gamePanelHeight + 6;
    DepthPanel->setGeometry(l.depthLeft, enginesTop, 130, 22);
    EvalPanel->setGeometry(l.evalLeft, enginesTop, 80, 22);
    // The engine panel gets what is left of the column after 220 pixels, but at least 10.
    EnginePanel->setGeometry(l.engineLeft, enginesTop, std::max(10, l.rightWidth - 220), 22);
    PageControl1->setGeometry(l.rightLeft, enginesTop + 28, l.rightWidth, std::max(40, h - enginesTop - 32));
    for (int i = 0; i < 4; ++i)
        SpeedButton[i]->move(l.navLeft[i], l.navTop);
    SetupDone->move(l.setupDoneLeft, l.navTop);
    ClearBrdBtn->move(l.clearLeft, l.navTop);
    NewBrdBtn->move(l.newLeft, l.navTop);
    FENPasteBtn->move(l.fenLeft, l.navTop);
    InfoPanel->setGeometry(16, l.infoTop, l.infoWidth, std::max(0, l.infoHeight));
    // The game panel is rebuilt because its size may just have changed.
    RebuildGamePanel();
}

void TMainForm::N18Click() {
    SetBoardSize(MinBoardSize);
}

void TMainForm::N19Click() {
    // The average size depends on the client area at the moment of the click.
    SetBoardSize(AverageBoardSize(m_client->width(), m_client->height()));
}

void TMainForm::N20Click() {
    SetBoardSize(LargeBoardRequest);
}

void TMainForm::N28Click() {
    Item("N28")->setChecked(m_view.ToggleBoardReversed());
    DrawBoard(true); // the redraw request with frame, on this thread
}

void TMainForm::Selectcolors1Click() {
    SelectColors()->exec();
}

void TMainForm::Interface1Click() {
    InterfaceForm()->exec();
    // The settings are read whatever way the dialog was closed. The capture sign is the first
    // character of the chosen item, and notation index 1 gives true.
    m_view.SetNotation(
        InterfaceForm()->TakeChar->ItemText(InterfaceForm()->TakeChar->ItemIndex()).left(1).toStdString(),
        InterfaceForm()->notation->ItemIndex() == 1);
    RebuildGamePanel();
}

void TMainForm::Fonr1Click() {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, GamePanel->font(), this);
    // If the font dialog is cancelled, the panel keeps its current font.
    if (!ok) return;
    GamePanel->setFont(f);
    GamePanel->update();
    RebuildGamePanel();
    ReadGameHeaderIntoPanel();
}

void TMainForm::ShowAbout() {
    AboutBox()->exec();
}

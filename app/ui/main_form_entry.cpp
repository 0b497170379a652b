// The main window's move entry, navigation and position set-up. The logic lives in the entry
// controller (app/core/entry_controller.h); this binds it to the board, the buttons, the keys and
// the dialogs it asks.

#include "app/core/entry_controller.h"
#include "app/core/language.h"
#include "app/core/shell_state.h"
#include "app/ui/board_image.h"
#include "app/ui/captions.h"
#include "app/ui/f_select_move.h"
#include "app/ui/game_panel.h"
#include "app/ui/ibtn.h"
#include "app/ui/main_form.h"
#include "app/ui/new_move_q.h"
#include "app/ui/shell_prompts.h"
#include "app/ui/who_moves.h"
#include "gamedb/pdn/fen.h"
#include "rules/movegen.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QWheelEvent>
#include <memory>

// What move entry shows and asks, on the main window and its dialogs.
class TMainFormEntryView final : public IEntryView {
  public:
    explicit TMainFormEntryView(TMainForm& f) : m_form(f) {}
    void DrawBoard() override { m_form.DrawBoard(false); }
    void RebuildGamePanel() override { m_form.RebuildGamePanel(); }
    void ShowBookMoves() override { m_form.ShowBookMoves(); }
    TNewMoveAnswer AskNewMove(const std::vector<std::string>& texts) override {
        TNewMoveQ* q = m_form.NewMoveQ();
        q->ListBox1->clear();
        for (const std::string& t : texts)
            q->ListBox1->addItem(QString::fromStdString(t));
        TNewMoveAnswer a;
        a.result = q->exec();
        const QListWidgetItem* item = q->ListBox1->currentItem();
        a.selected = item && item->isSelected() ? q->ListBox1->currentRow() : -1;
        return a;
    }
    void ShowTreeFull() override { m_form.m_prompts.ShowMessage(&m_form, PhraseString(53)); }
    int ChooseNextMove(const std::vector<std::string>& texts) override {
        TFSelectMove* s = m_form.FSelectMove();
        s->ListBox1->clear();
        for (const std::string& t : texts)
            s->ListBox1->addItem(QString::fromStdString(t));
        s->ListBox1->setCurrentRow(0);
        if (s->exec() == mrCancel) return -1;
        return s->ListBox1->currentRow();
    }

  private:
    TMainForm& m_form;
};

IEntryView& TMainForm::EntryView() {
    if (!m_entryView) m_entryView = std::make_unique<TMainFormEntryView>(*this);
    return *m_entryView;
}

void TMainForm::BoardImageMouseDown(int button, int x, int y) {
    const int square =
        BoardClickToSquare(x, y, BoardImage->width(), m_session.CurrentVariant(), m_shell.BoardReversed != 0);
    if (square) m_entry.Click(square, button, EntryView());
}

void TMainForm::SpeedButtonClick(int which) {
    TMainFormEntryView view(*this);
    m_entry.Step(which, view);
}

bool TMainForm::TakeNavigationInput(QObject* watched, QEvent* event) {
    // Left, Right and the wheel walk the game wherever the input lands in this window: a tool
    // button, the tab bar or STOP! with the focus, the game panel's scroll bar under the mouse. The
    // menu bar keeps its arrows for its own menus; other windows (dialogs, the help page) are not
    // this one.
    const auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return false;
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QMenuBar*>(p)) return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() != Qt::Key_Left && e->key() != Qt::Key_Right) return false;
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        SpeedButtonClick(e->key() == Qt::Key_Left ? 2 : 3);
        return true; // consumed
    }
    if (event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta > 0)
            SpeedButtonClick(2);
        else if (delta < 0)
            SpeedButtonClick(3);
        return true; // always handled
    }
    return false;
}

// ---- set-up ------------------------------------------------------------------------------

void TMainForm::ShowSetupControls(bool setup) {
    for (IBtn* b : SpeedButton)
        b->setVisible(!setup);
    for (QPushButton* b : {SetupDone, ClearBrdBtn, NewBrdBtn, FENPasteBtn})
        b->setVisible(setup);
    for (const char* name : {"N1", "N5", "N25", "N26", "N29"})
        Item(name)->setEnabled(!setup);
    m_toolBar->setEnabled(!setup);
}

void TMainForm::EnterSetupMode() {
    m_entry.BeginSetup();
    ShowSetupControls(true);
    const bool blackFirst = !SideIsWhite(0, m_session.CurrentVariant());
    WhoMoves()->RadioButton1->setText(PhraseString(blackFirst ? 57 : 56));
    WhoMoves()->RadioButton2->setText(PhraseString(blackFirst ? 56 : 57));
    ReadGameHeaderIntoPanel();
    RebuildGamePanel();
    DrawBoard(false);
}

void TMainForm::NewBrdBtnClick() {
    m_entry.SetupPosition(StartPositionOf(m_session.CurrentVariant()), m_session.SideToMove());
    DrawBoard(false);
}

void TMainForm::ClearBrdBtnClick() {
    m_entry.SetupPosition(EmptyBoard, m_session.SideToMove());
    DrawBoard(false);
}

void TMainForm::FENPasteBtnClick() {
    // Clipboard text is untrusted: ParseFen checks every square and rejects the whole text.
    const std::string text = QGuiApplication::clipboard()->text().left(255).toStdString();
    if (text.empty()) return;
    std::string key, value;
    if (!ParsePdnTag(text, key, value) || key != "FEN") return;
    TBoard board;
    int side = 0;
    if (!ParseFen(value, board, side, m_session.CurrentVariant())) return;
    m_entry.SetupPosition(board, side);
    DrawBoard(false);
    (side == 1 ? WhoMoves()->RadioButton2 : WhoMoves()->RadioButton1)->setChecked(true);
}

void TMainForm::SetupDoneClick() {
    m_entry.LeaveSetup();
    ShowSetupControls(false);
    WhoMoves()->SpinEdit1->setValue(1);
    WhoMoves()->exec();
    const int side = WhoMoves()->RadioButton1->isChecked() ? 0 : 1;
    TMainFormEntryView view(*this);
    m_entry.FinishSetup(side, WhoMoves()->SpinEdit1->value(), view);
}

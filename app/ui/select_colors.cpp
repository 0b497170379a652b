/*
 * A dialog that edits the shell's two square colours and four piece pictures in place. Clicks on
 * the plain labels arrive through eventFilter and go to the click methods. Each method writes the
 * new value into the shared TShellState (and, for pictures, into TBoardPicture), refreshes the
 * labels from that state and calls drawBoard so the main window's board follows at once; OK only
 * closes with mrOk.
 */
#include "app/ui/select_colors.h"

#include "app/core/shell_state.h"
#include "app/ui/board_picture.h"
#include "app/ui/shell_prompts.h"
#include "gamedb/text/message_table.h"

#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {
// ColorToRgb splits the colour value into red, green and blue for the label's background, and a
// black border outlines the panel.
QString StyleOf(std::uint32_t color) {
    const TRgb c = ColorToRgb(color);
    return QString("background-color: rgb(%1,%2,%3); border: 1px solid black").arg(c.r).arg(c.g).arg(c.b);
}
} // namespace

TSelectColors::TSelectColors(TShellState& shell, IShellPrompts& prompts, TBoardPicture& picture,
                             std::function<void(bool)> drawBoard, QWidget* parent)
    : TModalDialog(parent), m_shell(shell), m_prompts(prompts), m_picture(picture),
      m_drawBoard(std::move(drawBoard)) {
    setObjectName("SelectColors");
    setWindowTitle("Select colors");
    auto* g = new QGridLayout(this);
    lightcolor = new QLabel(this);
    lightcolor->setObjectName("lightcolor");
    darkcolor = new QLabel(this);
    darkcolor->setObjectName("darkcolor");
    // The labels are created in this order, so PictureLabel's index 0 to 3 and the grid columns 0
    // to 3 of row 1 both run bk, bs, ws, wk.
    const char* names[4] = {"bk", "bs", "ws", "wk"};
    QLabel** labels[4] = {&bk, &bs, &ws, &wk};
    for (int i = 0; i < 4; ++i) {
        *labels[i] = new QLabel(this);
        (*labels[i])->setObjectName(names[i]);
        (*labels[i])->setFixedSize(70, 70);
        (*labels[i])->installEventFilter(this);
        g->addWidget(*labels[i], 1, i);
    }
    for (QLabel* panel : {lightcolor, darkcolor}) {
        panel->setFixedSize(70, 40);
        panel->installEventFilter(this);
    }
    g->addWidget(lightcolor, 0, 0);
    g->addWidget(darkcolor, 0, 1);
    Button2 = new QPushButton("Default", this);
    Button2->setObjectName("Button2");
    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
    g->addWidget(Button2, 2, 0, 1, 2);
    g->addWidget(Button1, 2, 2, 1, 2);
    ShowColors();
    ShowPictures();
}

// Index must be 0 to 3, the size of the array.
QLabel* TSelectColors::PictureLabel(int index) const {
    QLabel* const labels[4] = {bk, bs, ws, wk};
    return labels[index];
}

void TSelectColors::ShowColors() {
    lightcolor->setStyleSheet(StyleOf(m_shell.LightSquareColor));
    darkcolor->setStyleSheet(StyleOf(m_shell.DarkSquareColor));
}

void TSelectColors::ShowPictures() {
    for (int i = 0; i < 4; ++i)
        PictureLabel(i)->setPixmap(QPixmap::fromImage(m_picture.TransparentPiecePicture(i)));
}

// Refreshed on every showing, since the shell's colours and pictures may have changed while the
// dialog was hidden.
void TSelectColors::showEvent(QShowEvent* event) {
    ShowColors();
    ShowPictures();
    TModalDialog::showEvent(event);
}

// A cancelled chooser returns nothing and leaves the colour as it was; a chosen colour redraws the
// board with its frame (true).
void TSelectColors::lightcolorClick() {
    if (const auto c = m_prompts.ChooseColor(this, m_shell.LightSquareColor)) {
        m_shell.LightSquareColor = *c;
        ShowColors();
        m_drawBoard(true);
    }
}

void TSelectColors::darkcolorClick() {
    if (const auto c = m_prompts.ChooseColor(this, m_shell.DarkSquareColor)) {
        m_shell.DarkSquareColor = *c;
        ShowColors();
        m_drawBoard(true);
    }
}

void TSelectColors::PictureClick(int index) {
    const auto file = m_prompts.OpenFile(this, "*.BMP", QString::fromStdString(m_shell.AppDir + "Pics"));
    if (!file) return;
    const QImage img = LoadPictureFile(file->toStdString());
    if (img.isNull()) {
        m_prompts.ShowMessage(this,
                              QString::fromStdString(Msg(TMsg::PictureUnreadable, {file->toStdString()})));
        return; // keep the picture and its file name
    }
    // Only a readable image reaches the board and the shell's file list; the redraw passes false
    // for the frame, unlike the colour changes.
    m_picture.SetPiecePicture(index, img);
    m_shell.PiecePictures[index] = file->toStdString();
    ShowPictures();
    m_drawBoard(false);
}

// Restores both colours and the default picture files, and reloads the board's bitmaps from those
// files before the labels are redrawn from them.
void TSelectColors::Button2Click() {
    m_shell.LightSquareColor = DefaultLightSquareColor;
    m_shell.DarkSquareColor = DefaultDarkSquareColor;
    m_shell.PiecePictures = DefaultPiecePictures(m_shell.AppDir);
    m_picture.LoadPieceBitmaps(m_shell.PiecePictures);
    ShowColors();
    ShowPictures();
    m_drawBoard(true);
    // One message at most, and only if some default picture file is missing.
    for (const std::string& f : m_shell.PiecePictures)
        if (!QFile::exists(QString::fromStdString(f))) {
            m_prompts.ShowMessage(this, "To see changes for figures please restart application");
            break;
        }
}

// Only a mouse-button release over one of the six labels acts; the event is then still handed to
// the base filter rather than stopped here.
bool TSelectColors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lightcolor)
            lightcolorClick();
        else if (watched == darkcolor)
            darkcolorClick();
        else
            for (int i = 0; i < 4; ++i)
                if (watched == PictureLabel(i)) PictureClick(i);
    }
    return TModalDialog::eventFilter(watched, event);
}

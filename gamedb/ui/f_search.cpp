// The search dialog: its controls, the pattern board's editing, and the runs of the search.

#include "gamedb/ui/f_search.h"

#include "gamedb/ui/opener_centre.h"
#include "gamedb/ui/title_width.h"

#include "gamedb/list/game_list.h"
#include "gamedb/search/game_search.h"
#include "gamedb/text/language.h"
#include "gamedb/text/message_table.h"
#include "gamedb/ui/qt_text.h"
#include "gamedb/ui/search_board_image.h"
#include "platform/codepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {

// Pixel sizes that the constructor turns into minimum part sizes after it takes off the layout's
// margins and spacing. The dialog still grows past them when texts need more room.
constexpr int NarrowWidth = 430; // without the board part, in English
constexpr int WideWidth = 630;
constexpr int FormHeight = 330;

// Unpacks a 0xBBGGRR value with red in the low byte. For example, 0x0000FF gives red 255, green 0
// and blue 0.
QColor ColorOf(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// A button as wide as its text needs, at least `minimum` pixels: the style's own minimum width would
// put the board's three buttons wider than the board.
class TTextButton final : public QPushButton {
  public:
    TTextButton(const QString& text, int minimum, QWidget* parent)
        : QPushButton(text, parent), m_minimum(minimum) {}
    // The width is the style's size for the text alone. It is taken with the option's text
    // cleared, so the style adds only its margins and not its own least width for a button with
    // text. The height stays the normal hint's. A short text such as "Copy" thus gets `m_minimum`
    // pixels rather than the style's wider default.
    QSize sizeHint() const override {
        const QSize hint = QPushButton::sizeHint();
        QStyleOptionButton opt;
        initStyleOption(&opt);
        opt.text.clear(); // the margins for the text, without the minimum for a text
        const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
        const int need = style()->sizeFromContents(QStyle::CT_PushButton, &opt, text, this).width();
        return {std::max(need, m_minimum), hint.height()};
    }

  private:
    int m_minimum;
};

// Takes the text as the criteria hold it: the edit text, even when no item is chosen, converted to
// CP1251 and then lower-cased in that code page.
std::string LowerText(const QComboBox* box) {
    return Cp1251LowerString(ToCp1251(box->currentText()));
}

} // namespace

// Builds the header part and the board part and wires the handlers. It then hides the board part
// and paints the pattern, so a new dialog starts narrow with a drawn board.
TFSearch::TFSearch(QWidget* parent) : QDialog(parent) {
    setObjectName("FSearch");
    setWindowTitle("Search");
    CentreOnOpener(*this);
    FitWidthToTitle(*this);
    // Every square starts as "any". Slot 0 is no square and stays 0, as it does in Clean
    // (Button4Click).
    pattern.fill(sqAny);
    pattern[0] = 0;

    // The controls are laid out, not placed: a label or box as long as its text in every language.
    const auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    const auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(true);
        // With NoInsert, a typed name is searched for and nothing is added to the list that
        // FillLists refills.
        c->setInsertPolicy(QComboBox::NoInsert);
        // The text is a part of a name: offer the names that contain it, never complete over it.
        c->completer()->setCompletionMode(QCompleter::PopupCompletion);
        c->completer()->setFilterMode(Qt::MatchContains);
        c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        c->setMaxVisibleItems(20);
        c->lineEdit()->setMaxLength(255); // as long as a stored name
        c->setMinimumWidth(130);
        // A long name chosen from the list must not widen the dialog.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return c;
    };
    const auto spin = [this](const char* name, int lo, int hi, int value) {
        auto* s = new QSpinBox(this);
        s->setObjectName(name);
        s->setRange(lo, hi);
        s->setValue(value);
        s->setMinimumWidth(72);
        return s;
    };
    // Unlike the other makers this one takes its parent, because the result boxes belong to the
    // group box and the side boxes to the board part.
    const auto check = [](QWidget* parent, const char* name, const QString& text, bool on) {
        auto* c = new QCheckBox(text, parent);
        c->setObjectName(name);
        c->setChecked(on);
        return c;
    };
    const auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // These buttons are not auto-default, so Enter pressed while one has focus still goes to
        // the default OK button.
        b->setAutoDefault(false);
        return b;
    };

    // The header part.
    Label1 = label("Label1", "Players");
    Whitename = combo("Whitename");
    Label2 = label("Label2", "vs.");
    BlackName = combo("BlackName");
    Ignorecol = check(this, "Ignorecol", "Ignore colors", false);
    Label3 = label("Label3", "Tournament");
    Tournament = combo("Tournament");
    Label4 = label("Label4", "Year");
    // Years run from 0 to 2100. The defaults 0 and 2100 leave the range open, the same values
    // QuickSearch uses.
    Yearstart = spin("Yearstart", 0, 2100, 0);
    Yearend = spin("Yearend", 0, 2100, 2100);
    Label6 = label("Label6", "Moves");
    // The stored count is compared by its low byte; the boxes themselves set no limit.
    MoveStart = spin("MoveStart", 0, 65535, 0);
    // The default end of 255 matches the open move range that QuickSearch sets.
    MoveEnd = spin("MoveEnd", 0, 65535, 255);

    Result = new QGroupBox("Result", this);
    Result->setObjectName("Result");
    auto* results = new QGridLayout(Result);
    // The three arrays follow the order of the criteria's results slots, and Criteria reads the
    // boxes in that same order, so a result moved in one must move in all. Every result starts
    // checked.
    const char* resultNames[6] = {"wwin", "draw", "bwin", "unknown", "wwint", "bwint"};
    const char* resultTexts[6] = {"*", "1-0", "=", "0-1", "1-0t", "0-1t"};
    QCheckBox** resultBoxes[6] = {&wwin, &draw, &bwin, &unknown, &wwint, &bwint};
    for (int i = 0; i < 6; ++i) {
        *resultBoxes[i] = check(Result, resultNames[i], resultTexts[i], true);
        // Row i % 3 and column i / 3 put the first three boxes in the first column and the last
        // three in the second.
        results->addWidget(*resultBoxes[i], i % 3, i / 3);
    }

    comments = check(this, "comments", "Comments", false);
    variations = check(this, "variations", "Variations", false);
    Deleted = check(this, "Deleted", "Deleted", false);
    PosCheckBox = check(this, "PosCheckBox", "Position", false);

    Button1 = button("Button1", "OK");
    Button2 = button("Button2", "Cancel");
    // OK is the default button, so Enter in a name box runs the search.
    Button1->setDefault(true);

    // One column of labels; the name boxes, the ranges and the result group beside it.
    auto* header = new QGridLayout;
    // Column 0 holds the labels and columns 1 and 2 the from and to boxes. Column 3 holds the
    // result group across rows 3 to 5 and is the only column that stretches.
    header->addWidget(Label1, 0, 0);
    auto* players = new QHBoxLayout;
    players->addWidget(Whitename, 1);
    players->addWidget(Label2);
    players->addWidget(BlackName, 1);
    header->addLayout(players, 0, 1, 1, 3);
    header->addWidget(Ignorecol, 1, 1, 1, 3);
    header->addWidget(Label3, 2, 0);
    header->addWidget(Tournament, 2, 1, 1, 3);
    header->addWidget(Label4, 3, 0);
    header->addWidget(Yearstart, 3, 1);
    header->addWidget(Yearend, 3, 2);
    header->addWidget(Label6, 4, 0);
    header->addWidget(MoveStart, 4, 1);
    header->addWidget(MoveEnd, 4, 2);
    header->addWidget(Result, 3, 3, 3, 1, Qt::AlignTop | Qt::AlignRight);
    auto* marks = new QGridLayout;
    marks->addWidget(comments, 0, 0);
    marks->addWidget(variations, 0, 1);
    marks->addWidget(Deleted, 1, 0);
    marks->addWidget(PosCheckBox, 1, 1);
    header->addLayout(marks, 5, 0, 2, 3, Qt::AlignBottom);
    header->setColumnStretch(3, 1);
    auto* okCancel = new QHBoxLayout;
    okCancel->addStretch(1);
    okCancel->addWidget(Button1);
    okCancel->addWidget(Button2);
    // The header part is its own widget so its minimum size can be set below. The stretch keeps OK
    // and Cancel at its bottom.
    auto* headerPart = new QWidget(this);
    headerPart->setObjectName("HeaderPart");
    auto* headerColumn = new QVBoxLayout(headerPart);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->addLayout(header);
    headerColumn->addStretch(1);
    headerColumn->addLayout(okCancel);

    // The board part, shown with "Position".
    m_boardPart = new QWidget(this);
    m_boardPart->setObjectName("BoardPart");
    SearchBrdImage = new TSearchBoardImage(m_boardPart);
    b64 = new QRadioButton("64", m_boardPart);
    b100 = new QRadioButton("100", m_boardPart);
    b64i = new QRadioButton("64 it", m_boardPart);
    b64e = new QRadioButton("64 en", m_boardPart);
    QRadioButton* kinds[4] = {b64, b100, b64i, b64e};
    const char* kindNames[4] = {"b64", "b100", "b64i", "b64e"};
    auto* kindGrid = new QGridLayout;
    // Row i / 2 and column i % 2 put 64 and 100 on the first row and the two other kinds on the
    // second.
    for (int i = 0; i < 4; ++i) {
        kinds[i]->setObjectName(kindNames[i]);
        kindGrid->addWidget(kinds[i], i / 2, i % 2);
    }
    // BoardKind falls back to 64 when none of the other three is checked.
    b64->setChecked(true);
    Whitemove = check(m_boardPart, "Whitemove", "White moves", true);
    BlackMove = check(m_boardPart, "BlackMove", "Black moves", true);
    Reversed = check(m_boardPart, "Reversed", "Reversed", false);
    const auto patternButton = [this](const char* name, const char* text) {
        // TTextButton keeps the four pattern buttons, each at least 58 pixels wide, within the
        // board's width.
        QPushButton* b = new TTextButton(text, 58, m_boardPart);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    Button3 = patternButton("Button3", "Clear");
    // Clear is hidden, but its handler stays connected.
    Button3->hide();
    Button4 = patternButton("Button4", "Clean");
    Button5 = patternButton("Button5", "Copy");
    Button6 = patternButton("Button6", "Start");
    auto* patternButtons = new QHBoxLayout;
    for (QPushButton* b : {Button3, Button4, Button5, Button6})
        patternButtons->addWidget(b);
    auto* boardColumn = new QVBoxLayout(m_boardPart);
    boardColumn->setContentsMargins(0, 0, 0, 0);
    boardColumn->addWidget(SearchBrdImage, 0, Qt::AlignLeft);
    boardColumn->addLayout(kindGrid);
    boardColumn->addWidget(Whitemove);
    boardColumn->addWidget(BlackMove);
    boardColumn->addWidget(Reversed);
    boardColumn->addStretch(1);
    boardColumn->addLayout(patternButtons);

    // In English the two parts keep the sizes of old: 430 pixels wide without the board, 630 with it.
    auto* layout = new QHBoxLayout(this);
    const QMargins m = layout->contentsMargins();
    // Example in English with margins of 11: the header part is at least 408 by 308, so the dialog
    // is 430 wide. The board part is at least 200 minus the spacing, and with the spacing between
    // the parts the dialog becomes 630.
    headerPart->setMinimumSize(NarrowWidth - m.left() - m.right(), FormHeight - m.top() - m.bottom());
    m_boardPart->setMinimumWidth(WideWidth - NarrowWidth - layout->spacing());
    layout->addWidget(headerPart);
    layout->addWidget(m_boardPart);
    // The dialog is as large as its parts: it grows when a language's texts are longer, and with
    // the board part.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The 64, 100 and 64 it buttons share one handler; 64 en has its own.
    connect(SearchBrdImage, &TSearchBoardImage::mouseDown, this, &TFSearch::SearchBrdImageMouseDown);
    connect(b64, &QRadioButton::clicked, this, &TFSearch::b64Click);
    connect(b100, &QRadioButton::clicked, this, &TFSearch::b64Click);
    connect(b64i, &QRadioButton::clicked, this, &TFSearch::b64Click);
    connect(b64e, &QRadioButton::clicked, this, &TFSearch::b64eClick);
    connect(PosCheckBox, &QCheckBox::clicked, this, &TFSearch::PosCheckBoxClick);
    connect(Button3, &QPushButton::clicked, this, &TFSearch::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFSearch::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFSearch::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TFSearch::Button6Click);
    connect(Button1, &QPushButton::clicked, this, &TFSearch::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFSearch::reject);

    // Position starts off, so this hides the board part and fixes the dialog at its narrow size
    // before the first showing.
    PosCheckBoxClick();
    DrawSearchBoard();
}

TFSearch::~TFSearch() = default;

// The colours are asked of the hooks on each draw, so colours that the main window registers later
// show at the next redraw.
TSearchBoardColors TFSearch::Colors() const {
    return {ColorOf(m_hooks.darkSquareColor()), ColorOf(m_hooks.lightSquareColor())};
}

TSearchBoard TFSearch::BoardKind() const {
    if (b100->isChecked()) return TSearchBoard::b100;
    if (b64i->isChecked()) return TSearchBoard::b64i;
    if (b64e->isChecked()) return TSearchBoard::b64e;
    return TSearchBoard::b64;
}

// With no session, or no open database, the lists keep their items.
void TFSearch::FillLists() {
    if (!m_session || !m_session->GameDatabase.open) return;
    const TGameDatabase& db = m_session->GameDatabase;
    // Setting the items would clear the typed texts: keep them.
    const auto refill = [](QComboBox* box, const QStringList& items) {
        const QString text = box->currentText();
        box->clear();
        box->addItems(items);
        // Index -1 leaves no item chosen, and the typed text is then put back, so the refill does
        // not replace what the user typed with an item of the list.
        box->setCurrentIndex(-1);
        box->setEditText(text);
    };
    // One sorted player list feeds both name boxes.
    const QStringList players = SortedNames(db.players);
    refill(BlackName, players);
    refill(Whitename, players);
    refill(Tournament, SortedNames(db.tournaments));
}

TSearchCriteria TFSearch::Criteria() const {
    TSearchCriteria c;
    c.whiteText = LowerText(Whitename);
    c.blackText = LowerText(BlackName);
    c.tournamentText = LowerText(Tournament);
    // The spin ranges keep every value within 16 bits, so these casts lose nothing.
    c.yearFrom = static_cast<std::uint16_t>(Yearstart->value());
    c.yearTo = static_cast<std::uint16_t>(Yearend->value());
    c.movesFrom = static_cast<std::uint16_t>(MoveStart->value());
    c.movesTo = static_cast<std::uint16_t>(MoveEnd->value());
    // The boxes are read in the order they were made; 1 means the result is wanted.
    const QCheckBox* results[6] = {wwin, draw, bwin, unknown, wwint, bwint};
    for (std::size_t i = 0; i < 6; ++i)
        c.results[i] = results[i]->isChecked() ? 1 : 0;
    c.ignoreColours = Ignorecol->isChecked();
    c.deleted = Deleted->isChecked();
    c.comments = comments->isChecked();
    c.variations = variations->isChecked();
    c.position = PosCheckBox->isChecked();
    c.whiteMoves = Whitemove->isChecked();
    c.blackMoves = BlackMove->isChecked();
    c.reversed = Reversed->isChecked();
    c.board = BoardKind();
    c.pattern = pattern;
    return c;
}

// Every showing redraws the board through FormShow, after the base handler has run.
void TFSearch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFSearch::FormShow() {
    DrawSearchBoard();
}

void TFSearch::DrawSearchBoard() {
    ::DrawSearchBoard(SearchBrdImage->Image(), BoardKind(), Colors(), pattern);
    SearchBrdImage->update();
}

void TFSearch::SetSideCaptions(int whitePhrase, int blackPhrase) {
    Whitemove->setText(QString::fromUtf8(Phrase(whitePhrase)));
    BlackMove->setText(QString::fromUtf8(Phrase(blackPhrase)));
}

// The captions follow whichever kind is now checked, because one handler serves three buttons. The
// board is redrawn because its drawing depends on the kind.
void TFSearch::b64Click() {
    const TSidePhrases p = SideCaptionPhrases(BoardKind());
    SetSideCaptions(p.whiteMove, p.blackMove);
    DrawSearchBoard();
}

void TFSearch::b64eClick() {
    b64Click(); // the phrases follow the checked kind
}

// Only the clicked square changes and is redrawn. A click outside the pattern's squares gives
// square 0 and is ignored. Button 1 steps the square as a right click, button 2 as a middle click
// and any other value as a left click.
void TFSearch::SearchBrdImageMouseDown(int button, int x, int y) {
    const TSearchBoard kind = BoardKind();
    const int square = PatternSquareAt(kind, x, y);
    if (square == 0) return;
    const TPatternButton b = button == 1   ? TPatternButton::Right
                             : button == 2 ? TPatternButton::Middle
                                           : TPatternButton::Left;
    // The pattern is indexed by square number, so slot 0 is never touched here.
    auto& v = pattern[std::size_t(square)];
    v = NextPatternValue(v, b);
    DrawSearchSquare(SearchBrdImage->Image(), kind, Colors(), square, v);
    SearchBrdImage->update();
}

// Shows or hides the board part as Position says. With the fixed-size layout the dialog changes
// width with it.
void TFSearch::PosCheckBoxClick() {
    m_boardPart->setVisible(PosCheckBox->isChecked());
    // Now, not when the dialog is next drawn: the caller may look at its size.
    layout()->activate();
}

// Clear sets slot 0 as well; it stays 0, as in the constructor.
void TFSearch::Button3Click() {
    pattern.fill(0);
    DrawSearchBoard();
}

void TFSearch::Button4Click() {
    pattern.fill(sqAny);
    pattern[0] = 0;
    DrawSearchBoard();
}

// Copies squares 1 to MaxSquares of the main board whatever board kind is checked; slot 0 is left
// as it is.
void TFSearch::Button5Click() {
    const TBoard b = m_hooks.currentBoard();
    for (int s = 1; s <= MaxSquares; ++s)
        pattern[std::size_t(s)] = b[s];
    DrawSearchBoard();
}

void TFSearch::Button6Click() {
    // Only 100 takes the 100-square start; the three 64 kinds all take the 64 one.
    const TBoard& b = b100->isChecked() ? StartPosition100 : StartPosition64;
    for (int s = 1; s <= MaxSquares; ++s)
        pattern[std::size_t(s)] = b[s];
    DrawSearchBoard();
}

// The criteria go into the session first and the search reads them from there. With no session
// nothing runs and the game list stays as it was.
void TFSearch::RunSearch(const TSearchCriteria& criteria) {
    if (!m_session) return;
    TDatabaseSession& s = *m_session;
    s.SearchCriteria = criteria;
    const TSearchResult r = RunGameSearch(s.GameDatabase, s.GameList, s.SearchCriteria,
                                          s.Progress()); // ends its progress on every way out
    // Only a cancelled search reports. The message gives the games searched, the total and the
    // list's count after the search.
    if (r.cancelled)
        s.Prompt().ShowMessage(Msg(TMsg::SearchCancelled, {r.searched, r.total, s.GameListCount()}));
}

void TFSearch::Button1Click() {
    // The dialog is disabled while the search runs and window messages are processed, so its
    // controls and OK cannot be used meanwhile. It closes with 1 whether or not the search was
    // cancelled.
    setEnabled(false);
    RunSearch(Criteria());
    setEnabled(true);
    done(1);
}

// The presets change the dialog's controls and stay set after the search. The texts, ranges and
// result boxes are left as the user set them.
void TFSearch::QuickSearch(const TBoard& board, int side, TGameType variant) {
    comments->setChecked(false);
    variations->setChecked(false);
    Deleted->setChecked(false);
    Reversed->setChecked(false);
    PosCheckBox->setChecked(true);
    // Called directly because setChecked emits no clicked; it shows the board part and updates the
    // layout now.
    PosCheckBoxClick();
    // Side 0 checks only White moves; any other value checks only Black moves.
    Whitemove->setChecked(side == 0);
    BlackMove->setChecked(side != 0);
    // setChecked emits no clicked: the caption handlers run here.
    const TVariantTraits& t = VariantTraits(variant);
    // A variant whose side 0 is not white takes 64 en. Otherwise a mirrored board takes 64 it, a
    // board of size 10 takes 100, and any other takes 64. Example: a size-10 variant that is not
    // mirrored and has white first checks 100.
    if (!SideIsWhite(0, variant)) {
        b64e->setChecked(true);
        b64eClick();
    } else {
        (t.orientation == TBoardOrientation::Mirrored ? b64i
         : t.boardSize == 10                          ? b100
                                                      : b64)
            ->setChecked(true);
        b64Click();
    }
    // The pattern copies the given board square for square, so no square is "any" in a quick
    // search.
    for (int s = 1; s <= MaxSquares; ++s)
        pattern[std::size_t(s)] = board[s];
    DrawSearchBoard();
    // The header conditions are open for this search only: the dialog keeps what the user typed.
    TSearchCriteria c = Criteria();
    // The criteria come from the controls, including the new presets, and are then opened: empty
    // texts, years 0 to 2100, moves 0 to 255 and every result.
    c.whiteText.clear();
    c.blackText.clear();
    c.tournamentText.clear();
    c.yearFrom = 0;
    c.yearTo = 2100;
    c.movesFrom = 0;
    c.movesTo = 255;
    c.results.fill(1);
    RunSearch(c);
}

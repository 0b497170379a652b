/*
 * Edits one game's header in a modal dialog. EditGameInfo runs it: Fill loads the names as edit
 * texts and the titles, countries, result and numbers into lists and spin boxes; exec waits; and
 * only on result 1 Collect writes the controls back. Fill records in m_filled what each non-name
 * control showed, and Collect writes a field only when its control now differs. A stored value
 * that a list or range could not show therefore survives unless the user changes it. The two
 * tables drive both passes, so a field is added once for both.
 */
#include "gamedb/ui/game_info_form.h"

#include "gamedb/ui/opener_centre.h"
#include "gamedb/ui/title_width.h"

#include "gamedb/store/game_index_record.h"
#include "gamedb/text/language.h"
#include "gamedb/ui/qt_text.h"
#include "platform/codepage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <utility>

// Makes an editable box over a shared model. The white, black and annotator boxes share one player
// list, so their items come from Fill and typing never adds to them.
QComboBox* NewNameBox(QWidget* parent, const char* name, QStringListModel* model) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert); // the lists are shared: typing adds nothing to them
    c->setModel(model);
    c->setMinimumWidth(220);
    return c;
}

// The range runs from 0 to `maximum`. Fill relies on the box clamping a larger stored value.
QSpinBox* NewNumberBox(QWidget* parent, const char* name, int maximum) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, maximum);
    return s;
}

namespace {

// One header field that a list or a number box shows. Fill and Collect walk the same table, and the
// field's place in it is its slot in m_filled.
struct TInfoField {
    // Exactly one of the two member pointers is set; Fill and Collect test `item` to tell the two
    // kinds apart.
    QComboBox* TGameInfoForm::*item;  // null for a number
    QSpinBox* TGameInfoForm::*number; // null for an item
    int (*get)(const TGameIndexRecord&);
    void (*set)(TGameIndexRecord&, int);
};

// Reads the record member widened to int.
template <auto Member> int GetField(const TGameIndexRecord& r) {
    return r.*Member;
}

// Stores the value through a cast to the member's own type, whatever its width.
template <auto Member> void SetField(TGameIndexRecord& r, int value) {
    r.*Member = static_cast<std::remove_cvref_t<decltype(r.*Member)>>(value);
}

template <auto Member> constexpr TInfoField Item(QComboBox* TGameInfoForm::*box) {
    return {box, nullptr, GetField<Member>, SetField<Member>};
}

template <auto Member> constexpr TInfoField Number(QSpinBox* TGameInfoForm::*box) {
    return {nullptr, box, GetField<Member>, SetField<Member>};
}

// The names, edited as text.
constexpr std::pair<QComboBox * TGameInfoForm::*, std::string TQuickGameHeader::*> NameFields[] = {
    {&TGameInfoForm::WhiteName, &TQuickGameHeader::white},
    {&TGameInfoForm::BlackName, &TQuickGameHeader::black},
    {&TGameInfoForm::Tournament, &TQuickGameHeader::tournament},
    {&TGameInfoForm::Site, &TQuickGameHeader::site},
    {&TGameInfoForm::Annotatorname, &TQuickGameHeader::annotator},
};

using R = TGameIndexRecord;
using F = TGameInfoForm;
// An entry's index is its slot in m_filled. The entries may be reordered freely, but their count
// must match m_filled, which the static_assert in Fill checks.
constexpr TInfoField InfoFields[] = {
    Item<&R::whiteTitle>(&F::WhiteTitle),
    Item<&R::whiteCountry>(&F::WhiteCountry),
    Number<&R::whiteRating>(&F::WhiteRat),
    Item<&R::blackTitle>(&F::BlackTitle),
    Item<&R::blackCountry>(&F::BlackCountry),
    Number<&R::blackRating>(&F::BlackRat),
    Item<&R::result>(&F::Result),
    Number<&R::round>(&F::Round),
    Number<&R::subround>(&F::Subround),
    Number<&R::year>(&F::Year),
    Number<&R::month>(&F::Month),
    Number<&R::day>(&F::Day),
};

} // namespace

// The three models are children of the dialog and live as long as it does; the boxes only show
// them.
TGameInfoForm::TGameInfoForm(QWidget* parent)
    : QDialog(parent), m_players(new QStringListModel(this)), m_tournaments(new QStringListModel(this)),
      m_sites(new QStringListModel(this)) {
    setObjectName("GameInfoForm");
    setWindowTitle("Game information");
    CentreOnOpener(*this);
    FitWidthToTitle(*this);
    const auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    const auto nameBox = [this](const char* name, QStringListModel* model) {
        return NewNameBox(this, name, model);
    };
    const auto listBox = [this](const char* name, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->addItems(items);
        return c;
    };
    const auto spin = [this](const char* name, int maximum) { return NewNumberBox(this, name, maximum); };
    QStringList titles, results;
    // Titles 0 to 9 and results 0 to 5: each item's place in its list is the value stored in the
    // record.
    for (int i = 0; i <= 9; ++i)
        titles << TitleText(i);
    for (int i = 0; i <= 5; ++i)
        results << GameResultText(i);
    // The country lists hold one empty entry, so only country 0 can be shown. Any other stored
    // country leaves the box blank and is kept.
    const QStringList countries{QString()};

    Label1 = label("Label1", "White");
    Label2 = label("Label2", "Black");
    Label4 = label("Label4", "Rating");
    Label5 = label("Label5", "Title");
    Label12 = label("Label12", "Country");
    Label3 = label("Label3", "Tournament");
    Label14 = label("Label14", "Site");
    Label13 = label("Label13", "Annotator");
    Label6 = label("Label6", "Round");
    Label7 = label("Label7", ".");
    Label9 = label("Label9", "Result:");
    Label11 = label("Label11", "Year");
    Label10 = label("Label10", "Month");
    Label8 = label("Label8", "Day");
    WhiteName = nameBox("WhiteName", m_players);
    WhiteTitle = listBox("WhiteTitle", titles);
    WhiteRat = spin("WhiteRat", 3000);
    WhiteCountry = listBox("WhiteCountry", countries);
    BlackName = nameBox("BlackName", m_players);
    BlackTitle = listBox("BlackTitle", titles);
    BlackRat = spin("BlackRat", 3000);
    BlackCountry = listBox("BlackCountry", countries);
    Tournament = nameBox("Tournament", m_tournaments);
    Site = nameBox("Site", m_sites);
    // The annotator box takes its names from the player list.
    Annotatorname = nameBox("Annotatorname", m_players);
    Round = spin("Round", 255);
    Subround = spin("Subround", 99);
    Year = spin("Year", 2100);
    Month = spin("Month", 12);
    Day = spin("Day", 31);
    Result = listBox("Result", results);
    OkButton = new QPushButton("OK", this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");
    connect(OkButton, &QPushButton::clicked, this, [this] { done(1); });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(2); });

    auto* grid = new QGridLayout;
    grid->addWidget(Label5, 0, 2);
    grid->addWidget(Label4, 0, 3);
    grid->addWidget(Label12, 0, 4);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(WhiteName, 1, 1);
    grid->addWidget(WhiteTitle, 1, 2);
    grid->addWidget(WhiteRat, 1, 3);
    grid->addWidget(WhiteCountry, 1, 4);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(BlackName, 2, 1);
    grid->addWidget(BlackTitle, 2, 2);
    grid->addWidget(BlackRat, 2, 3);
    grid->addWidget(BlackCountry, 2, 4);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(Tournament, 3, 1, 1, 4);
    grid->addWidget(Label14, 4, 0);
    grid->addWidget(Site, 4, 1, 1, 4);
    grid->addWidget(Label13, 5, 0);
    grid->addWidget(Annotatorname, 5, 1, 1, 4);
    auto* round = new QHBoxLayout;
    round->addWidget(Round);
    round->addWidget(Label7);
    round->addWidget(Subround);
    round->addStretch();
    round->addWidget(Label9);
    round->addWidget(Result);
    grid->addWidget(Label6, 6, 0);
    grid->addLayout(round, 6, 1, 1, 4);
    auto* date = new QHBoxLayout;
    date->addWidget(Year);
    date->addWidget(Label10);
    date->addWidget(Month);
    date->addWidget(Label8);
    date->addWidget(Day);
    date->addStretch();
    grid->addWidget(Label11, 7, 0);
    grid->addLayout(date, 7, 1, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TGameInfoForm::~TGameInfoForm() = default;

void TGameInfoForm::Fill(const TQuickGameHeader& h, const TGameDatabase* names) {
    // Without an open database the lists keep what they held from the last Fill.
    if (names && names->open) {
        m_players->setStringList(SortedNames(names->players));
        m_tournaments->setStringList(SortedNames(names->tournaments));
        m_sites->setStringList(SortedNames(names->sites));
    }
    const TGameIndexRecord& r = h.header;
    // The variant is kept so that FormShow can label the rows.
    m_variant = r.variant;
    // Index -1 comes first so the name is not tied to a list item; the name then shows as edit
    // text converted from CP1251.
    for (const auto& [box, text] : NameFields) {
        (this->*box)->setCurrentIndex(-1);
        (this->*box)->setEditText(FromCp1251(h.*text));
    }
    static_assert(std::size(InfoFields) == std::tuple_size_v<decltype(m_filled)>);
    // A value the list cannot show leaves it blank (index -1) and is kept unless changed.
    for (std::size_t i = 0; i < std::size(InfoFields); ++i) {
        const TInfoField& f = InfoFields[i];
        const int value = f.get(r);
        if (f.item) {
            QComboBox* box = this->*f.item;
            // Example: a stored country of 3, with one item in the list, gives index -1, so the
            // box is blank and m_filled holds -1.
            const int index = value >= 0 && value < box->count() ? value : -1;
            box->setCurrentIndex(index);
            m_filled[i] = index;
        } else {
            QSpinBox* box = this->*f.number;
            box->setValue(value);
            // Example: a stored rating of 3500 shows as 3000 and 3000 is remembered. An untouched
            // box then writes nothing back, and 3500 stays in the record.
            m_filled[i] = box->value(); // as the box clamped it
        }
    }
}

void TGameInfoForm::Collect(TQuickGameHeader& h) const {
    // Every name is written back each time, converted to CP1251, whether changed or not.
    for (const auto& [box, text] : NameFields)
        h.*text = ToCp1251((this->*box)->currentText());
    TGameIndexRecord& r = h.header;
    for (std::size_t i = 0; i < std::size(InfoFields); ++i) {
        const TInfoField& f = InfoFields[i];
        if (f.item) {
            const int index = (this->*f.item)->currentIndex();
            // A blank list (index -1) never writes. A list changed to any item writes that item's
            // index.
            if (index != m_filled[i] && index >= 0) f.set(r, index);
        } else {
            const int value = (this->*f.number)->value();
            if (value != m_filled[i]) f.set(r, value);
        }
    }
}

void TGameInfoForm::FormShow() {
    // When side 0 is not white in the variant, the row labels swap phrases. The first row, whose
    // boxes fill the white fields, is then labelled with the black phrase.
    const bool blackFirst = !SideIsWhite(0, m_variant);
    const QString white = QString::fromUtf8(Phrase(56)), black = QString::fromUtf8(Phrase(57));
    Label1->setText(blackFirst ? black : white);
    Label2->setText(blackFirst ? white : black);
}

void TGameInfoForm::showEvent(QShowEvent* event) {
    // The labels are set before the base handler shows the dialog, and focus then goes to the
    // white name.
    FormShow();
    QDialog::showEvent(event);
    WhiteName->setFocus();
}

// A null dialog, or any result other than 1, returns false and leaves the header unchanged. A null
// `names` only skips refreshing the lists.
bool EditGameInfo(TGameInfoForm* dialog, TQuickGameHeader& header, const TGameDatabase* names) {
    if (!dialog) return false;
    dialog->Fill(header, names);
    if (dialog->exec() != 1) return false;
    dialog->Collect(header);
    return true;
}

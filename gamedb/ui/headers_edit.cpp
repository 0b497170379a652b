/*
 * Builds the "Headers Edit" dialog and carries its fields into the session's database. The
 * constructor lays out four rows, each with a "Set?" check box, a label and an editable name box,
 * and then a date row. The name boxes draw on three string-list models that the dialog owns. Fill
 * must run before OK is useful: it loads the sorted names and remembers the session, and without a
 * session OK writes nothing. Button1Click gathers the controls through Collect into a THeaderSet
 * and passes it to ApplyHeaderSet with the session's database and game list.
 */
#include "gamedb/ui/headers_edit.h"

#include "gamedb/ui/opener_centre.h"
#include "gamedb/ui/title_width.h"

#include "gamedb/list/game_list.h"
#include "gamedb/text/message_table.h"
#include "gamedb/ui/game_info_form.h"
#include "gamedb/ui/qt_text.h"
#include "gamedb/ui_seams/user_prompt.h"
#include "platform/codepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// New items for a combo box, keeping the text typed into it.
void SetItems(QComboBox* box, QStringListModel* model, const QStringList& items) {
    // The typed text is read before the model is replaced, since resetting the model can change
    // what the box shows.
    const QString typed = box->currentText();
    model->setStringList(items);
    // With no item selected, no list entry overrides the restored text, so a typed name missing
    // from the new list survives.
    box->setCurrentIndex(-1);
    box->setEditText(typed);
}

} // namespace

// The models are children of the dialog and are deleted with it; both player boxes share
// m_players.
THeadersEdit::THeadersEdit(QWidget* parent)
    : QDialog(parent), m_players(new QStringListModel(this)), m_tournaments(new QStringListModel(this)),
      m_sites(new QStringListModel(this)) {
    setObjectName("HeadersEdit");
    setWindowTitle("Headers Edit");
    CentreOnOpener(*this);
    FitWidthToTitle(*this);
    const auto check = [this](const char* name) {
        auto* c = new QCheckBox(this);
        c->setObjectName(name);
        return c;
    };
    const auto nameBox = [this](const char* name, QStringListModel* model) {
        QComboBox* c = NewNameBox(this, name, model);
        // Each name box starts with no item chosen, so it is blank rather than showing the model's
        // first name.
        c->setCurrentIndex(-1);
        return c;
    };
    const auto spin = [this](const char* name, int maximum) { return NewNumberBox(this, name, maximum); };
    WhiteSet = check("WhiteSet");
    BlackSet = check("BlackSet");
    TournSet = check("TournSet");
    SiteSet = check("SiteSet");
    WhiteName = nameBox("WhiteName", m_players);
    BlackName = nameBox("BlackName", m_players);
    Tournament = nameBox("Tournament", m_tournaments);
    Site = nameBox("Site", m_sites);
    Year = spin("Year", 2100);
    Month = spin("Month", 12);
    Day = spin("Day", 31);
    Dateset = check("Dateset");
    Button1 = new QPushButton("Ok", this);
    Button1->setObjectName("Button1");
    // As the default button, Enter in any field presses Ok and so writes the headers.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Set?", this), 0, 0);
    // Each row puts the "Set?" box in column 0, its label in column 1 and the name box in column
    // 2; the date row uses the same columns, with Year, Month and Day side by side in column 2.
    const struct {
        const char* text;
        QCheckBox* set;
        QComboBox* box;
    } rows[] = {{"White", WhiteSet, WhiteName},
                {"Black", BlackSet, BlackName},
                {"Tournament", TournSet, Tournament},
                {"Site", SiteSet, Site}};
    int row = 1;
    for (const auto& r : rows) {
        grid->addWidget(r.set, row, 0, Qt::AlignHCenter);
        grid->addWidget(new QLabel(r.text, this), row, 1);
        grid->addWidget(r.box, row, 2);
        ++row;
    }
    auto* date = new QHBoxLayout;
    for (const auto& [text, box] : {std::pair{"Year", Year}, {"Month", Month}, {"Day", Day}}) {
        date->addWidget(new QLabel(text, this));
        date->addWidget(box);
    }
    date->addStretch(1);
    grid->addWidget(Dateset, row, 0, Qt::AlignHCenter);
    grid->addWidget(new QLabel("Date", this), row, 1);
    grid->addLayout(date, row, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void THeadersEdit::Fill(TDatabaseSession& session) {
    m_session = &session;
    const TGameDatabase& db = session.GameDatabase;
    // One model serves both player boxes.
    const QStringList players = SortedNames(db.players);
    // White's text is saved because replacing the shared model through BlackName also resets
    // WhiteName; White is then restored the same way SetItems restores a box.
    const QString white = WhiteName->currentText();
    SetItems(BlackName, m_players, players);
    WhiteName->setCurrentIndex(-1);
    WhiteName->setEditText(white);
    SetItems(Tournament, m_tournaments, SortedNames(db.tournaments));
    SetItems(Site, m_sites, SortedNames(db.sites));
}

// Every field is read whether or not its box is checked, and the set* flags tell ApplyHeaderSet
// which fields to use; names go from the controls' Unicode to CP1251.
THeaderSet THeadersEdit::Collect() const {
    THeaderSet set;
    set.setWhite = WhiteSet->isChecked();
    set.setBlack = BlackSet->isChecked();
    set.setTournament = TournSet->isChecked();
    set.setSite = SiteSet->isChecked();
    set.setDate = Dateset->isChecked();
    set.white = ToCp1251(WhiteName->currentText());
    set.black = ToCp1251(BlackName->currentText());
    set.tournament = ToCp1251(Tournament->currentText());
    set.site = ToCp1251(Site->currentText());
    set.year = Year->value();
    set.month = Month->value();
    set.day = Day->value();
    return set;
}

void THeadersEdit::Button1Click() {
    if (m_session) {
        // NotOpen passes silently, as when no database is open; any other failure reports how many
        // games had been changed before the write stopped.
        const THeaderSetResult r = ApplyHeaderSet(m_session->GameDatabase, m_session->GameList, Collect());
        if (r.status != TDbStatus::Ok && r.status != TDbStatus::NotOpen)
            m_session->Prompt().ShowMessage(
                Msg(TMsg::HeadersSetStopped, {r.changed, DbStatusMessage(r.status)}));
    }
    // Closes with 1 even after a failed write or with no session, so 1 means only that Ok was
    // pressed.
    done(1);
}

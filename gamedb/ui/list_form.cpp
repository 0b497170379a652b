/*
 * Shows the tournament list as a five-column table and drives its building, filtering and saving.
 * TListForm owns the raw entries in m_list and the filtered rows in m_grid. TTournamentGridModel
 * holds a reference to m_grid and reads it on every draw, so each replacement of m_grid must be
 * followed by Reset. "Create!" rebuilds m_list from the session's database and game list. Each
 * change of MinCount or the check box derives m_grid again from m_list through the free
 * FillTournamentGrid, and Save writes m_grid to a text file.
 */
#include "gamedb/ui/list_form.h"

#include "gamedb/ui/opener_centre.h"
#include "gamedb/ui/title_width.h"

#include "gamedb/list/game_list.h"
#include "gamedb/text/message_table.h"
#include "gamedb/ui_seams/file_chooser.h"
#include "gamedb/ui_seams/user_prompt.h"
#include "platform/codepage.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// The grid's rows as the table shows them; the texts stay CP1251 in the grid until drawn, so a list
// of many thousand tournaments fills at once.
class TTournamentGridModel : public QAbstractTableModel {
  public:
    // The model keeps a reference, not a copy, so the grid must outlive it; both belong to the
    // same TListForm.
    TTournamentGridModel(const TTournamentGrid& grid, QObject* parent)
        : QAbstractTableModel(parent), m_grid(grid) {}
    // A reset with no changes in between makes views ask again for the row count and every cell
    // after the grid has been replaced as a whole.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(m_grid.rows.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(m_grid.rows.size())) return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(
                Cp1251ToUtf8(m_grid.rows[std::size_t(index.row())][std::size_t(index.column())]));
        if (role == Qt::TextAlignmentRole) {
            // The alignment is indexed by columns 0..4, and vertical centring is added to each.
            static const Qt::Alignment align[5] = {Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft,
                                                   Qt::AlignHCenter, Qt::AlignRight};
            return QVariant::fromValue(align[index.column()] | Qt::AlignVCenter);
        }
        // Row 0 is the title row and is drawn bold; the constructor measures the column widths
        // with the same bold font.
        if (role == Qt::FontRole && index.row() == 0) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // The title row is not selectable, so row selection never picks up the titles.
        return index.row() == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

  private:
    const TTournamentGrid& m_grid;
};

TListForm::TListForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ListForm");
    setWindowTitle("Tournaments");
    CentreOnOpener(*this);
    FitWidthToTitle(*this);
    m_model = new TTournamentGridModel(m_grid, this);
    t = new QTableView(this);
    t->setObjectName("t");
    t->setModel(m_model);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->hide(); // row 0 holds the titles
    // Each row is the font height plus 6 pixels.
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch); // long tournament names

    Button1 = new QPushButton("Create!", this);
    Button1->setObjectName("Button1");
    sh = new QLabel("Show only more than", this);
    sh->setObjectName("sh");
    MinCount = new QSpinBox(this);
    MinCount->setObjectName("MinCount");
    MinCount->setRange(0, 999);
    CheckBox1 = new QCheckBox("Don't Show Blanks", this);
    CheckBox1->setObjectName("CheckBox1");
    Button2 = new QPushButton("Save", this);
    Button2->setObjectName("Button2");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // valueChanged fires on each step or typed digit, and each one filters all of m_list again
    // without pressing Create!.
    connect(MinCount, &QSpinBox::valueChanged, this, [this] { MinCountChange(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });

    auto* controls = new QHBoxLayout;
    controls->addWidget(Button1);
    controls->addSpacing(12);
    controls->addWidget(sh);
    controls->addWidget(MinCount);
    controls->addWidget(CheckBox1);
    controls->addStretch(1);
    controls->addWidget(Label1);
    controls->addSpacing(12);
    controls->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(t, 1);
    layout->addLayout(controls);
    resize(640, 480);
    // The width loop below reads m_grid.rows[0], so the grid is filled first; with m_list still
    // empty, this relies on the title row being present.
    FillTournamentGrid();
    // At least wide enough for the column titles (row 0), which are drawn in bold.
    const int widths[5] = {50, 178, 118, 47, 44};
    QFont bold = t->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int c = 0; c < 5; ++c) {
        const QString title = QString::fromStdString(m_grid.rows[0][std::size_t(c)]);
        // Each column gets the larger of its minimum and the bold title width plus 12 pixels; for
        // example, a 60-pixel title in column 3 gives 72 rather than 47.
        t->setColumnWidth(c, std::max(widths[c], metrics.horizontalAdvance(title) + 12));
    }
}

void TListForm::Button1Click() {
    // With no session or no open database, Create! does nothing and the previous list stays.
    if (!m_session || !m_session->GameDatabase.open) return;
    // The wait cursor covers both the build and the grid refill, and it is restored before any
    // message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TDbStatus s = BuildTournamentList(m_session->GameDatabase, m_session->GameList, m_list);
    // The grid is refilled even on failure and shows whatever BuildTournamentList left in m_list.
    FillTournamentGrid();
    QApplication::restoreOverrideCursor();
    if (s != TDbStatus::Ok)
        m_session->Prompt().ShowMessage(Msg(TMsg::TournamentListNotMade, {DbStatusMessage(s)}));
}

void TListForm::MinCountChange() {
    FillTournamentGrid();
}

void TListForm::CheckBox1Click() {
    FillTournamentGrid();
}

void TListForm::FillTournamentGrid() {
    // The :: calls the free function of the same name rather than this member; Reset must follow
    // so that the view stops reading the old rows.
    m_grid = ::FillTournamentGrid(m_list, MinCount->value(), CheckBox1->isChecked());
    m_model->Reset();
    Label1->setText(QString::fromStdString(m_grid.totals));
}

void TListForm::Button2Click() {
    // Without a session, CancelledFileChooser is asked instead; when no name comes back, the
    // function returns at once.
    const auto name = (m_session ? m_session->FileChooser() : CancelledFileChooser())
                          .SaveFile("Save List", "Text File (*.txt *.TXT)", std::string());
    if (!name) return;
    // The status converts to false on failure and supplies the text of the I/O error message.
    if (const TIoStatus s = SaveTournamentList(m_grid, *name); !s)
        m_session->Prompt().ShowMessage(Msg(TMsg::IoError, {s.Message()}));
}

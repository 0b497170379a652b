/*
 * Builds the engine settings dialog: one tab per variant with an engine list, a book path with a
 * browse button and a use-book box, and below the tabs a group of spin boxes for the engine option
 * table. The engine choice of each tab is kept in m_choice, not in the combo box. SetEngines
 * rebuilds the lists from an availability record, and ShowChoice shows the stored choice or falls
 * back to item 0; the dialog changes a list only with its signals blocked, so only a user pick
 * updates m_choice. SetValues and Values move TEngineOptionSettings in and out of the controls.
 * Each show runs FormShow to cap the megabyte options at the free memory, and okbuttClick checks
 * the values with MemoryFits before onOk.
 */
#include "app/ui/f_engine_opt.h"

#include "app/core/language.h"
#include "app/core/shell_state.h"
#include "app/ui/shell_prompts.h"
#include "platform/codepage.h"
#include "rules/hash_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>
#include <string_view>

namespace {
// File names are the file system's bytes.
QString FromPath(const std::string& path) {
    // Qt's local file name codec turns the stored bytes into a QString for the line edit; ToPath
    // below applies the inverse when Values reads the edit back.
    return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
} // namespace

TFEngineOpt::TFEngineOpt(const TShellState& shell, IShellPrompts& prompts, QWidget* parent)
    : TModalDialog(parent), m_shell(shell), m_prompts(prompts) {
    setObjectName("FEngineOpt");
    setWindowTitle("Engine settings");
    // The default memory source; tests may replace it, and FormShow treats a null function like 0
    // bytes, which means no limit.
    physicalMemory = [] { return TotalPhysicalMemory(); };
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // Every variant's name whole: the dialog is as wide as the tabs, unless the screen is narrower
    // (FitTabsToScreen).
    PageControl1->setElideMode(Qt::ElideNone);
    // Scroll buttons start off; FitTabsToScreen turns them on only when the tab bar and what lies
    // beside it are wider than the screen.
    PageControl1->setUsesScrollButtons(false);
    layout->addWidget(PageControl1);
    for (int i = 0; i < VariantCount; ++i) {
        // VariantTraits counts variants from 1 while the per-page arrays count from 0, hence i + 1
        // here and in every object name.
        const TVariantTraits& variant = VariantTraits(i + 1);
        auto* page = new QWidget;
        page->setObjectName(QString("TabSheet%1").arg(i + 1));
        TabSheet[i] = page;
        auto* g = new QGridLayout(page);
        auto* engineLabel = new QLabel("Engine", page);
        engineLabel->setObjectName(variant.controls.engineLabel);
        auto* bookLabel = new QLabel("Book", page);
        bookLabel->setObjectName(variant.controls.bookLabel);
        EngineList[i] = new QComboBox(page);
        EngineList[i]->setObjectName(variant.controls.engineList);
        Book[i] = new QLineEdit(page);
        Book[i]->setObjectName(QString("Book%1").arg(i + 1));
        Book[i]->setMinimumWidth(320);
        Button[i] = new QPushButton("Browse", page);
        Button[i]->setObjectName(QString("Button%1").arg(i + 1));
        UseBook[i] = new QCheckBox("Use book moves", page);
        UseBook[i]->setObjectName(QString("UseBook%1").arg(i + 1));
        g->addWidget(engineLabel, 0, 0);
        g->addWidget(EngineList[i], 0, 1, 1, 2);
        g->addWidget(bookLabel, 1, 0);
        g->addWidget(Book[i], 1, 1);
        g->addWidget(Button[i], 1, 2);
        g->addWidget(UseBook[i], 2, 1, 1, 2);
        g->setRowStretch(3, 1);
        // i is captured by value so each browse button opens the file dialog for its own page;
        // ButtonClick takes the 1-based variant.
        connect(Button[i], &QPushButton::clicked, this, [this, i] { ButtonClick(i + 1); });
        // Only a pick replaces the stored choice: the dialog's own changes are made with the
        // list's signals blocked.
        connect(EngineList[i], &QComboBox::currentIndexChanged, this, [this, i](int index) {
            // Qt reports -1 when the list becomes empty; that is not a pick, so the stored choice
            // is left as it was.
            if (index >= 0) m_choice[i] = index;
        });
        // The English name: captions put the chosen language's.
        PageControl1->addTab(page, QString::fromUtf8(PhraseText(variant.phrase, langEnglish)));
    }
    // Every list has its items from the start: the built-in engine, then the variant's own.
    SetEngines(TEngineAvailability{});

    // The option controls sit in a grid with one row per option, at the option's dialogRow.
    GroupBox1 = new QGroupBox("Memory usage", this);
    GroupBox1->setObjectName("GroupBox1");
    auto* mem = new QGridLayout(GroupBox1);
    // One control for each option of the table, made in the dialog's order (the order of the focus).
    for (int row = 0; row < static_cast<int>(EngineOptions.size()); ++row)
        for (std::size_t k = 0; k < EngineOptions.size(); ++k) {
            // The outer loop walks rows and the inner one finds the option of that row, so
            // controls are created, and take focus, in dialogRow order rather than table order.
            const TEngineOption& o = EngineOptions[k];
            if (o.dialogRow != row) continue;
            auto* label = new QLabel(o.label, GroupBox1);
            // Label names run on from Label14: row 0 gets Label14, row 2 gets Label16.
            label->setObjectName(QString("Label%1").arg(14 + row));
            auto* s = new QSpinBox(GroupBox1);
            s->setObjectName(o.name);
            // Every option is at least 1; FormShow narrows the upper bound of the megabyte options
            // to the free memory.
            s->setRange(1, INT_MAX);
            if (o.type == TEngineOptionType::Megabytes) s->setSuffix(" MB");
            s->setMinimumWidth(110);
            // Stored at the option's table index k, not its row, so OptionControls lines up with
            // EngineOptions for SetValues, Values and OptionControl.
            OptionControls[k] = s;
            mem->addWidget(label, row, 0);
            mem->addWidget(s, row, 1);
        }
    // The empty third column takes the spare width, so labels and spin boxes keep their natural
    // size on the left.
    mem->setColumnStretch(2, 1);
    layout->addWidget(GroupBox1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okbutt = new QPushButton("OK", this);
    okbutt->setObjectName("okbutt");
    // Default button, so Enter also goes through okbuttClick and its memory check.
    okbutt->setDefault(true);
    cancelbutt = new QPushButton("Cancel", this);
    cancelbutt->setObjectName("cancelbutt");
    buttons->addWidget(okbutt);
    buttons->addWidget(cancelbutt);
    layout->addLayout(buttons);
    connect(okbutt, &QPushButton::clicked, this, [this] { okbuttClick(); });
    // Cancel closes without onOk; the controls keep their edits until SetValues fills them again.
    connect(cancelbutt, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Linear search of the option table by name; a name not in the table gives null.
QSpinBox* TFEngineOpt::OptionControl(const char* name) const {
    for (std::size_t k = 0; k < EngineOptions.size(); ++k)
        if (std::string_view(EngineOptions[k].name) == name) return OptionControls[k];
    return nullptr;
}

void TFEngineOpt::SetEngines(const TEngineAvailability& engines) {
    // The availability is kept so that ShowChoice can rebuild a page's item list later without it
    // being passed again.
    m_engines = engines;
    for (int i = 0; i < VariantCount; ++i) {
        QComboBox* list = EngineList[i];
        const std::vector<TEngineListItem> items = EngineListItems(static_cast<TGameType>(i + 1), engines);
        // Blocks currentIndexChanged through clear, addItem and setCurrentIndex, so Qt's automatic
        // index changes never overwrite m_choice.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const TEngineListItem& item : items)
            list->addItem(QString::fromStdString(Cp1251ToUtf8(item.text)));
        auto* model = qobject_cast<QStandardItemModel*>(list->model());
        for (int k = 0; k < static_cast<int>(items.size()); ++k)
            if (model && !engines.available[items[k].kind]) model->item(k)->setEnabled(false);
        // The items have changed, so the stored choice is shown again; it may now be available or
        // not.
        ShowChoice(i);
    }
}

void TFEngineOpt::ShowChoice(int page) {
    QComboBox* list = EngineList[page];
    const std::vector<TEngineListItem> items = EngineListItems(static_cast<TGameType>(page + 1), m_engines);
    // Example: with a stored choice of 2 whose engine is unavailable, the list shows index 0 while
    // m_choice stays 2; a later SetEngines with that engine available shows 2 again.
    const int choice = m_choice[page];
    // A choice the list does not have (a damaged settings file) or whose engine is missing shows
    // the built-in engine, which is what plays.
    const bool shown =
        choice >= 0 && choice < static_cast<int>(items.size()) && m_engines.available[items[choice].kind];
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(shown ? choice : 0);
}

void TFEngineOpt::SetValues(const TEngineOptionSettings& v) {
    for (int i = 0; i < VariantCount; ++i) {
        // Taken as given even when out of range; ShowChoice decides what is shown, and Values
        // returns the same number unchanged.
        m_choice[i] = v.engine[i];
        ShowChoice(i);
        Book[i]->setText(FromPath(v.book[i]));
        UseBook[i]->setChecked(v.useBook[i]);
    }
    for (std::size_t k = 0; k < EngineOptions.size(); ++k)
        OptionControls[k]->setValue(v.*EngineOptions[k].value);
}

TEngineOptionSettings TFEngineOpt::Values() const {
    TEngineOptionSettings v;
    for (int i = 0; i < VariantCount; ++i) {
        // m_choice, not the list's current index, so a kept but unavailable choice is written back
        // as stored.
        v.engine[i] = m_choice[i];
        v.book[i] = ToPath(Book[i]->text());
        v.useBook[i] = UseBook[i]->isChecked();
    }
    for (std::size_t k = 0; k < EngineOptions.size(); ++k)
        v.*EngineOptions[k].value = OptionControls[k]->value();
    return v;
}

void TFEngineOpt::FormShow() {
    // A null physicalMemory counts as unknown memory, 0.
    const std::uint64_t total = physicalMemory ? physicalMemory() : 0;
    // A system that does not say how much memory it has sets no limit.
    FreeMemoryMB = total ? ::FreeMemoryMB(total) : INT_MAX;
    for (std::size_t k = 0; k < EngineOptions.size(); ++k)
        if (EngineOptions[k].type == TEngineOptionType::Megabytes)
            OptionControls[k]->setMaximum(std::max(1, FreeMemoryMB));
}

void TFEngineOpt::okbuttClick() {
    // FormShow caps each box on its own; MemoryFits judges all the values together against the
    // same FreeMemoryMB.
    if (!MemoryFits(Values(), FreeMemoryMB)) {
        // Returns before onOk and done, so the dialog stays open with the user's edits.
        m_prompts.ShowMessage(this, QString::fromUtf8(Phrase(137)));
        return;
    }
    // onOk is optional; without it the dialog still closes with OK.
    if (onOk) onOk();
    done(mrOk);
}

void TFEngineOpt::ButtonClick(int variant) {
    // variant counts from 1; a number that is not a valid variant does nothing, so Book is never
    // indexed out of range.
    if (!IsValidVariant(variant)) return;
    QLineEdit* edit = Book[variant - 1];
    const QFileInfo current(edit->text());
    // An empty edit starts in the Books folder under AppDir; otherwise in the folder of the
    // current path, which QFileInfo resolves against the working directory when it is relative.
    const QString folder =
        edit->text().isEmpty() ? FromPath(m_shell.AppDir + "Books") : current.absolutePath();
    const auto file =
        m_prompts.OpenFileTitled(this, "Open Book/Tree", "Vantor Quillan Book/Tree (*.CBK *.cbk)", folder);
    // When nothing is returned, the edit keeps its text.
    if (file) edit->setText(*file);
}

void TFEngineOpt::FitTabsToScreen() {
    const QScreen* s = screen();
    // With no screen yet, the scroll setting stays as it is.
    if (!s) return;
    // Beside the tabs the window has its margins, the pages' frame and a window manager's frame.
    const QMargins m = layout()->contentsMargins();
    // Example: margins of 9 and 9 with a frame width of 2 give 9 + 9 + 4 + 16 = 38 pixels beside
    // the tab bar.
    const int beside = m.left() + m.right() + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 16;
    const int tabs = PageControl1->tabBar()->sizeHint().width();
    // Example: a 900-pixel tab bar with 38 beside it on a 920-pixel screen gives 938 > 920, so the
    // scroll buttons come on.
    PageControl1->setUsesScrollButtons(tabs + beside > s->availableGeometry().width());
    // A tab widget does not tell the dialog's layout of new tab texts while it is hidden.
    PageControl1->updateGeometry();
}

void TFEngineOpt::setVisible(bool visible) {
    // Before the dialog is laid out and placed.
    if (visible && !isVisible()) FitTabsToScreen();
    TModalDialog::setVisible(visible);
}

void TFEngineOpt::showEvent(QShowEvent* event) {
    // FormShow runs on every show, so the memory cap is computed afresh each time the dialog
    // opens.
    FormShow();
    TModalDialog::showEvent(event);
}

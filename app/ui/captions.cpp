/*
 * Holds a table of caption rows. Each row names a form by object name, a control inside it, the
 * part to set (text, tooltip, header section or list item) and a phrase with an optional prefix
 * and suffix. ApplyCaptions walks the table, finds each form among the top-level widgets and each
 * control by a name search that stays inside that window, then sets the worded string according to
 * the control's Qt type. Every row yields an outcome, so an absent form or control is reported
 * rather than failing. SetLanguage stores the language, loads Qt's own translations, then
 * reapplies every caption.
 */
#include "app/ui/captions.h"

#include "app/core/language.h"
#include "app/ui/qt_translations.h"
#include "rules/variant_traits.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

namespace {

using P = TCaptionPart;

// Called once, by CaptionTable. Rows are applied in the order they are added here, so if two rows
// set the same part of the same control, the later one wins.
std::vector<TCaptionRow> BuildTable() {
    std::vector<TCaptionRow> t;
    // text rows set a control's caption. An empty control name sets the form's window title
    // instead (see Apply). prefix and suffix are literal text put around the phrase.
    const auto text = [&t](const char* form, const char* control, int phrase, const char* prefix = "",
                           const char* suffix = "") {
        t.push_back({form, control, P::Text, 0, prefix, phrase, suffix});
    };
    // hint rows set tooltips and never carry a prefix or suffix.
    const auto hint = [&t](const char* form, const char* control, int phrase) {
        t.push_back({form, control, P::Hint, 0, "", phrase, ""});
    };
    // Adds one text row for each control named stem plus a number, all with the same phrase. For
    // example, stem "UseBook" from 1 to 3 gives UseBook1, UseBook2 and UseBook3.
    const auto numbered = [&](const char* form, const char* stem, int first, int last, int phrase) {
        for (int i = first; i <= last; ++i)
            text(form, (stem + std::to_string(i)).c_str(), phrase);
    };

    const char* m = "MainForm";
    for (const auto& [c, p] : std::initializer_list<std::pair<const char*, int>>{
             {"N1", 0}, {"N2", 1}, {"Gsmeinformation1", 2}, {"N24", 3}, {"N8", 4}})
        text(m, c, p);
    // One menu item per variant, with its control name and phrase taken from the variant's traits,
    // so these rows follow VariantCount.
    for (int v = 1; v <= VariantCount; ++v)
        text(m, VariantTraits(v).controls.menuItem, VariantTraits(v).phrase);
    for (const auto& [c, p] : std::initializer_list<std::pair<const char*, int>>{{"N3", 11},
                                                                                 {"N33", 12},
                                                                                 {"Replacegame1", 13},
                                                                                 {"Loadpreviousgame1", 14},
                                                                                 {"N34", 15},
                                                                                 {"N4", 16},
                                                                                 {"N17", 17},
                                                                                 {"N28", 18},
                                                                                 {"N18", 19},
                                                                                 {"N19", 20},
                                                                                 {"N20", 21},
                                                                                 {"Fonr1", 22},
                                                                                 {"N29", 23},
                                                                                 {"Analysis_Mode", 24},
                                                                                 {"PlayMode", 25}})
        text(m, c, p);
    // "3" takes another plural form than "5", "10", "30" and "60" in Russian.
    text(m, "min1", 42, "3 ");
    // These counts share one phrase; the number goes in front as a prefix, so "10 " is followed by
    // that phrase.
    text(m, "N5min1", 26, "5 ");
    text(m, "N10min1", 26, "10 ");
    text(m, "N30min1", 26, "30 ");
    text(m, "N60min1", 26, "60 ");
    text(m, "Anothertimecontrol1", 27);
    for (const auto& [c, p] :
         std::initializer_list<std::pair<const char*, int>>{{"N25", 28},
                                                            {"Compute1", 29},
                                                            {"N26", 30},
                                                            {"GameAnalysis1", 31},
                                                            {"N35", 32},
                                                            {"N36", 33},
                                                            {"ConnecttoInternetgameserver1", 34},
                                                            {"Engineoptions1", 35},
                                                            {"N5", 36},
                                                            {"N7", 37},
                                                            {"Quicksearch1", 38},
                                                            {"N6", 39},
                                                            {"N14", 40},
                                                            {"N16", 39},
                                                            {"N55", 136},
                                                            {"Interface1", 138},
                                                            {"Clearallcomments1", 145},
                                                            {"Levels", 107},
                                                            {"Offerdraw1", 149},
                                                            {"expboard", 150},
                                                            {"Selectcolors1", 157},
                                                            {"StopButton", 43},
                                                            {"SetupDone", 44}})
        text(m, c, p);
    // Toolbar buttons get tooltips, not text, and several reuse the phrase of a menu item.
    for (const auto& [c, p] : std::initializer_list<std::pair<const char*, int>>{{"ToolButton2", 47},
                                                                                 {"ToolButton6", 2},
                                                                                 {"ToolButton4", 13},
                                                                                 {"ToolButton5", 12},
                                                                                 {"ToolButton8", 14},
                                                                                 {"ToolButton9", 15},
                                                                                 {"ToolButton12", 38},
                                                                                 {"ToolButton17", 48},
                                                                                 {"ToolButton16", 36},
                                                                                 {"ToolButton11", 35},
                                                                                 {"ToolButton18", 49},
                                                                                 {"ToolButton13", 39},
                                                                                 {"NewBrdBtn", 51},
                                                                                 {"ClearBrdBtn", 50}})
        hint(m, c, p);
    // The "none" items of the two mark lists clear the mark; each names its list by its marks.
    text(m, "N52", 50, "", " (!, ?)");
    text(m, "N53", 50, "", " (+-, =)");
    text(m, "N1231", 68);
    text(m, "N1231231", 69);
    text(m, "Deleteaftermove1", 70);
    text(m, "Promoteline1", 71);

    // An empty control name: this row is the About box's window title.
    text("AboutBox", "", 40);

    const char* gi = "GameInfoForm";
    text(gi, "", 2);
    for (const auto& [c, p] : std::initializer_list<std::pair<const char*, int>>{{"Label4", 72},
                                                                                 {"Label5", 73},
                                                                                 {"Label12", 74},
                                                                                 {"Label3", 75},
                                                                                 {"Label6", 76},
                                                                                 {"Label14", 77},
                                                                                 {"Label13", 78},
                                                                                 {"Label9", 79},
                                                                                 {"Label11", 80},
                                                                                 {"Label10", 81},
                                                                                 {"Label8", 82},
                                                                                 {"Cancel", 83}})
        text(gi, c, p);

    text("WhoMoves", "", 84);
    // The dialog's title and its Label2 are given the same phrase.
    text("WhoMoves", "Label2", 84);
    text("WhoMoves", "Label1", 85);
    text("WhoMoves", "Button1", 44);

    text("UseComBoard", "", 33);
    text("UseComBoard", "Label1", 87);
    text("UseComBoard", "CancelBtn", 83);

    text("CommDlg", "", 88);
    text("CommDlg", "CancelBtn", 83);

    const char* eo = "FEngineOpt";
    text(eo, "", 35);
    // The engine options dialog has one tab, one engine label and one book label for each variant.
    // The tabs are named TabSheet1 onwards in variant order; the label names come from the
    // variant's traits.
    for (int v = 1; v <= VariantCount; ++v)
        text(eo, ("TabSheet" + std::to_string(v)).c_str(), VariantTraits(v).phrase);
    for (int v = 1; v <= VariantCount; ++v)
        text(eo, VariantTraits(v).controls.engineLabel, 89);
    for (int v = 1; v <= VariantCount; ++v)
        text(eo, VariantTraits(v).controls.bookLabel, 90);
    // One book check box and one button per variant, numbered from 1, each group sharing one
    // phrase.
    numbered(eo, "UseBook", 1, VariantCount, 91);
    numbered(eo, "Button", 1, VariantCount, 92);
    text(eo, "GroupBox1", 93);
    text(eo, "cancelbutt", 83);

    const char* ag = "FAnalysisGame";
    text(ag, "", 31);
    text(ag, "GroupBox1", 94);
    text(ag, "Label1", 23);
    text(ag, "Label2", 26);
    text(ag, "CancelBtn", 83);
    text(ag, "WhiteM", 64);
    text(ag, "BlackM", 65);
    text(ag, "NewAlg", 95);
    text(ag, "Explodevars", 96);

    text("FSelectMove", "", 97);

    text("NewMoveQ", "", 98);
    text("NewMoveQ", "ButtonNew", 99);
    text("NewMoveQ", "ButtonRepl", 100);
    text("NewMoveQ", "ButtonCanc", 83);

    const char* db = "DatabaseForm";
    for (const auto& [c, p] :
         std::initializer_list<std::pair<const char*, int>>{{"Database1", 36}, {"Open", 101}})
        text(db, c, p);
    text(db, "OpenCHB", 102, "", " CHB");
    text(db, "ImportPDN1", 102, "", " PDN");
    for (const auto& [c, p] :
         std::initializer_list<std::pair<const char*, int>>{{"CleanUpdatabase1", 103},
                                                            {"Exit1", 104},
                                                            {"Search2", 48},
                                                            {"Search1", 105},
                                                            {"Clear1", 106},
                                                            {"Game1", 0},
                                                            {"Load1", 108},
                                                            {"Replace", 100},
                                                            {"Save1", 109},
                                                            {"Delete", 110},
                                                            {"Editheader1", 111},
                                                            {"Copy1", 112},
                                                            {"Export1", 113},
                                                            {"ools1", 114},
                                                            {"Sortgameslist1", 115},
                                                            {"ABuildtree1", 117},
                                                            {"Maketournamentslist1", 118},
                                                            {"Options1", 32},
                                                            {"Font1", 22},
                                                            {"Selectall", 151},
                                                            {"Deselectall", 152},
                                                            {"Checkdatabase1", 153},
                                                            {"Delect1", 154},
                                                            {"Headers1", 155},
                                                            {"Set1", 156}})
        text(db, c, p);
    for (const auto& [c, p] : std::initializer_list<std::pair<const char*, int>>{{"ToolButton2", 101},
                                                                                 {"ToolButton4", 48},
                                                                                 {"ToolButton5", 106},
                                                                                 {"ToolButton7", 108},
                                                                                 {"ToolButton9", 100},
                                                                                 {"ToolButton8", 109},
                                                                                 {"ToolButton10", 110},
                                                                                 {"ToolButton11", 111},
                                                                                 {"ToolButton14", 112},
                                                                                 {"ToolButton12", 39}})
        hint(db, c, p);
    // Section 0 keeps its text.
    const int sectionPhrases[] = {119, 75, 120, 121};
    // Sections 1 to 4 take sectionPhrases[0] to [3]; for example, s = 2 sets section 2 to phrase
    // 75.
    for (int s = 1; s <= 4; ++s)
        t.push_back({db, "HeaderControl2", P::Section, s, "", sectionPhrases[s - 1], ""});

    const char* fs = "FSearch";
    for (const auto& [c, p] : std::initializer_list<std::pair<const char*, int>>{{"Label1", 122},
                                                                                 {"Ignorecol", 123},
                                                                                 {"Label3", 75},
                                                                                 {"Label4", 80},
                                                                                 {"Result", 79},
                                                                                 {"Label6", 124},
                                                                                 {"comments", 125},
                                                                                 {"variations", 126},
                                                                                 {"PosCheckBox", 127},
                                                                                 {"Reversed", 131},
                                                                                 {"Button2", 83},
                                                                                 {"Button4", 50},
                                                                                 {"Button5", 112},
                                                                                 {"Button6", 130},
                                                                                 {"Whitemove", 128},
                                                                                 {"BlackMove", 129}})
        text(fs, c, p);

    const char* in = "InterfaceForm";
    text(in, "", 138);
    text(in, "Sound", 135);
    text(in, "notation", 139);
    // Besides its own caption, the notation control has its first two entries, 0 and 1, reworded
    // by position.
    t.push_back({in, "notation", P::Item, 0, "", 140, ""});
    t.push_back({in, "notation", P::Item, 1, "", 141, ""});
    text(in, "TakeChar", 142);
    text(in, "Highlight", 148);

    text("FSetTm", "", 27);
    text("FSetTm", "LabelSec", 60);

    // Dialogs whose texts the phrase table also holds: the colours ("Default" puts the colours and
    // pieces back: phrase 106, "Reset") and the diagram size.
    text("SelectColors", "", 157);
    text("SelectColors", "Button2", 106);
    text("ExpDiagram", "", 150);
    return t;
}

// Other top-level windows are also children in Qt's object tree. They are skipped so that a search
// inside one form does not reach into a dialog it owns. Menus are windows in Qt but belong to
// their form, so they are still searched.
bool IsOtherWindow(const QObject* o) {
    const auto* w = qobject_cast<const QWidget*>(o);
    return w && w->isWindow() && !qobject_cast<const QMenu*>(w);
}

// At each level the direct children are checked before any of them is searched, so a match there
// beats a deeper one. Below that, the search goes child by child, depth first. Returns the first
// match, or null.
QObject* FindIn(QObject* parent, const QString& name) {
    for (QObject* c : parent->children()) {
        if (IsOtherWindow(c)) continue;
        if (c->objectName() == name) return c;
    }
    for (QObject* c : parent->children()) {
        if (IsOtherWindow(c)) continue;
        if (QObject* found = FindIn(c, name)) return found;
    }
    return nullptr;
}

// A QTabWidget keeps its pages in an inner QStackedWidget, so a tab page's parent is the stack and
// the stack's parent is the tab widget. indexOf confirms the page really is one of its tabs;
// anything else gives null.
QTabWidget* OwningTabWidget(QWidget* page) {
    QWidget* stack = page->parentWidget();
    if (!qobject_cast<QStackedWidget*>(stack)) return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

// The order of the checks matters. Buttons are tried before labels. A tab page is tried before
// QGroupBox, so a group box that is itself a tab page gets its tab text changed, not its title. A
// control of any other type reports Unsupported.
TCaptionResult SetCaption(QObject* o, const QString& s) {
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setText(s);
    } else if (auto* menu = qobject_cast<QMenu*>(o)) {
        menu->setTitle(s);
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->setText(s);
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        l->setText(s);
    } else if (auto* w = qobject_cast<QWidget*>(o); w && OwningTabWidget(w)) {
        OwningTabWidget(w)->setTabText(OwningTabWidget(w)->indexOf(w), s);
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
        g->setTitle(s);
    } else {
        return TCaptionResult::Unsupported;
    }
    return TCaptionResult::Applied;
}

// QAction comes first because it is not a QWidget; any widget can take a tooltip.
TCaptionResult SetHint(QObject* o, const QString& s) {
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setToolTip(s);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        w->setToolTip(s);
    } else {
        return TCaptionResult::Unsupported;
    }
    return TCaptionResult::Applied;
}

// Takes either the header itself or a tree or table view, whose horizontal header is used. A
// section number beyond the header's count gives ControlMissing. The text is set through the
// model's header data.
TCaptionResult SetSection(QObject* o, int section, const QString& s) {
    QHeaderView* header = qobject_cast<QHeaderView*>(o);
    if (!header) {
        if (auto* tree = qobject_cast<QTreeView*>(o)) header = tree->header();
        if (auto* table = qobject_cast<QTableView*>(o)) header = table->horizontalHeader();
    }
    if (!header || !header->model()) return TCaptionResult::Unsupported;
    if (section >= header->count()) return TCaptionResult::ControlMissing;
    header->model()->setHeaderData(section, header->orientation(), s);
    return TCaptionResult::Applied;
}

// Only the items' texts change: which one is selected stays as it is.
TCaptionResult SetItem(QObject* o, int item, const QString& s) {
    // A group box's items are its button children in findChildren order, which searches
    // recursively and so includes nested buttons. An index past the end gives ControlMissing.
    if (auto* g = qobject_cast<QGroupBox*>(o)) {
        const auto buttons = g->findChildren<QAbstractButton*>();
        if (item >= buttons.size()) return TCaptionResult::ControlMissing;
        buttons[item]->setText(s);
    } else if (auto* combo = qobject_cast<QComboBox*>(o)) {
        if (item >= combo->count()) return TCaptionResult::ControlMissing;
        combo->setItemText(item, s);
    } else if (auto* list = qobject_cast<QListWidget*>(o)) {
        if (item >= list->count()) return TCaptionResult::ControlMissing;
        list->item(item)->setText(s);
    } else {
        return TCaptionResult::Unsupported;
    }
    return TCaptionResult::Applied;
}

// A form that is not among the top-level widgets gives FormAbsent. Its rows are skipped this time
// and applied again on the next call.
TCaptionResult Apply(const TCaptionRow& row, int language) {
    QWidget* form = FindForm(row.form);
    if (!form) return TCaptionResult::FormAbsent;
    const QString s = CaptionText(row, language);
    if (row.control.empty()) {
        form->setWindowTitle(s);
        return TCaptionResult::Applied;
    }
    QObject* o = FindControl(form, row.control);
    if (!o) return TCaptionResult::ControlMissing;
    // The switch covers every TCaptionPart; the final return is reached only by a value outside
    // them.
    switch (row.part) {
    case P::Text:
        return SetCaption(o, s);
    case P::Hint:
        return SetHint(o, s);
    case P::Section:
        return SetSection(o, row.index, s);
    case P::Item:
        return SetItem(o, row.index, s);
    }
    return TCaptionResult::Unsupported;
}

// Phrases, prefixes and suffixes are UTF-8 bytes. The explicit length means no terminator is
// needed.
QString FromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

const std::vector<TCaptionRow>& CaptionTable() {
    // Built on first use. Initialisation of a function-local static is thread-safe from C++11 on.
    static const std::vector<TCaptionRow> table = BuildTable();
    return table;
}

QString CaptionText(const TCaptionRow& row, int language) {
    // prefix + phrase + suffix. For example, the N52 row gives the phrase followed by " (!, ?)".
    return FromUtf8(row.prefix) + FromUtf8(PhraseText(row.phrase, language)) + FromUtf8(row.suffix);
}

QWidget* FindForm(const std::string& name) {
    const QString n = QString::fromStdString(name);
    // Only top-level widgets are searched, by object name, and the first match wins.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == n) return w;
    return nullptr;
}

QObject* FindControl(QWidget* form, const std::string& name) {
    return form ? FindIn(form, QString::fromStdString(name)) : nullptr;
}

std::vector<TCaptionOutcome> ApplyCaptions(int language) {
    // The language goes through ValidLanguage first, so every row is worded in a language the
    // phrase table accepts.
    const int valid = ValidLanguage(language);
    std::vector<TCaptionOutcome> out;
    // One outcome per row, in table order. Each outcome points to its row in the static table,
    // which outlives the result.
    out.reserve(CaptionTable().size());
    for (const TCaptionRow& row : CaptionTable())
        out.push_back({&row, Apply(row, valid)});
    return out;
}

void SetLanguage(int language) {
    // SetCurrentLanguage returns the language it stored, and both following steps use that value
    // rather than the argument.
    const int stored = SetCurrentLanguage(language);
    // The toolkit's own dialogs and buttons first: they are built when shown, in the language then.
    LoadQtTranslations(stored);
    ApplyCaptions(stored);
}

// The menu handlers, one per language, each pass their constant straight to SetLanguage.
void English1Click() {
    SetLanguage(langEnglish);
}
void Russian1Click() {
    SetLanguage(langRussian);
}
void Portuguese1Click() {
    SetLanguage(langPortuguese);
}
void French1Click() {
    SetLanguage(langFrench);
}
void Italian1Click() {
    SetLanguage(langItalian);
}

// Worded in the current language as Phrase gives it; the two-argument form takes the language
// explicitly.
QString PhraseString(int phrase) {
    return FromUtf8(Phrase(phrase));
}

QString PhraseString(int phrase, int language) {
    return FromUtf8(PhraseText(phrase, language));
}

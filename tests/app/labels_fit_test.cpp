// Every text of every form the program creates fits its control in every language, whether the
// program started in that language or the user changed to it: no label, button, check box, radio
// button, group title, tab or column heading is narrower than its text.

#include "app/core/language.h"
#include "app/ui/captions.h"
#include "app/ui/f_engine_opt.h"
#include "app/ui/main_form.h"
#include "gamedb/ui/database_form.h"
#include "gamedb/ui/f_imp_chb.h"
#include "gamedb/ui/f_search.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <fstream>
#include <vector>

namespace {

// The width a text takes as the control draws it: several lines, a mnemonic's "&" not drawn.
int TextWidth(const QWidget* w, const QString& text) {
    return w->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// What a push button needs for its text: the text with the style's margins and frame (not the
// style's minimum button width, which a wide text does not need).
int PushButtonNeed(const QPushButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    if (b->autoDefault() || b->isDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    const QSize text(TextWidth(b, b->text()), b->fontMetrics().height());
    return b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, text, b).width();
}

// The controls of `form` now shown whose text is cut, each as "name \"text\": width < need".
std::vector<std::string> CutTexts(QWidget* form) {
    std::vector<std::string> cut;
    const auto report = [&](const QWidget* w, const QString& text, int width, int need) {
        if (width >= need) return;
        cut.push_back(form->objectName().toStdString() + "." + w->objectName().toStdString() + " (" +
                      w->metaObject()->className() + ") \"" + text.toStdString() +
                      "\": " + std::to_string(width) + " < " + std::to_string(need));
    };
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != form) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || l->textFormat() == Qt::RichText) continue;
            const QRect room =
                l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            if (l->wordWrap())
                report(l, l->text(), room.height(), l->heightForWidth(l->width()) - 2 * l->margin());
            else
                report(l, l->text(), room.width(), TextWidth(l, l->text()));
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (!b->text().isEmpty()) report(b, b->text(), b->width(), PushButtonNeed(b));
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* a = static_cast<QAbstractButton*>(w);
            if (!a->text().isEmpty()) report(a, a->text(), a->width(), a->sizeHint().width());
        } else if (auto* t = qobject_cast<QToolButton*>(w)) {
            const bool textShown = t->toolButtonStyle() != Qt::ToolButtonIconOnly || t->icon().isNull();
            if (textShown && !t->text().isEmpty()) report(t, t->text(), t->width(), t->sizeHint().width());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (!g->title().isEmpty()) report(g, g->title(), g->width(), g->minimumSizeHint().width());
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            // A tab narrower than its text shows it elided (a bar that scrolls keeps each whole).
            const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            for (int i = 0; i < bar->count(); ++i)
                report(bar, bar->tabText(i), bar->tabRect(i).width(),
                       TextWidth(bar, bar->tabText(i)) + space);
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            // Column headings (the database window's list).
            const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int i = 0; i < header->count(); ++i) {
                const QString text = header->model()->headerData(i, header->orientation()).toString();
                if (!text.isEmpty() && !header->isSectionHidden(i))
                    report(header, text, header->sectionSize(i), TextWidth(header, text) + margin);
            }
        }
    }
    return cut;
}

class LabelsFit : public TMainWindowFixture {
  protected:
    // The program's name follows each title, as the program shows it: some dialogs are as wide as
    // their title needs, and must still grow with their texts.
    void SetUp() override {
        TMainWindowFixture::SetUp();
        m_name = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName("Vantor Quillan 2.0");
    }
    void TearDown() override {
        SetLanguage(langEnglish);
        TMainWindowFixture::TearDown();
        QGuiApplication::setApplicationDisplayName(m_name);
    }

    // Shows `form` as the program shows it, looks at every state that shows other controls (each tab
    // page, the search's board part), and hides it again.
    std::vector<std::string> LookAt(QWidget* form) {
        std::vector<std::string> cut;
        const auto look = [&] {
            QApplication::processEvents();
            const std::vector<std::string> c = CutTexts(form);
            cut.insert(cut.end(), c.begin(), c.end());
        };
        if (auto* progress = qobject_cast<TFImpCHB*>(form)) {
            progress->BeginProgress("Import PDN Database", "games.pdn", 10, 10);
            look();
            progress->EndProgress();
            return cut;
        }
        form->show();
        look();
        for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
            for (int i = 1; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                look();
            }
            tabs->setCurrentIndex(0);
        }
        if (auto* search = qobject_cast<TFSearch*>(form)) {
            search->PosCheckBox->setChecked(true);
            search->PosCheckBoxClick();
            look();
            search->PosCheckBox->setChecked(false);
            search->PosCheckBoxClick();
        }
        if (form != this->form) form->hide();
        return cut;
    }

    void CheckEveryForm(int language);

  private:
    QString m_name;
};

// Every window of the program, each shown in `language` and its texts checked.
void LabelsFit::CheckEveryForm(int language) {
    std::vector<QWidget*> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((w == form || w->parentWidget() == form) && !w->objectName().isEmpty()) forms.push_back(w);
    ASSERT_GE(forms.size(), 20u);
    SetLanguage(language);
    for (QWidget* w : forms) {
        SCOPED_TRACE("language " + std::to_string(language));
        for (const std::string& c : LookAt(w))
            ADD_FAILURE() << c;
    }
}

// As a user finds the forms who changes the language: laid out for the English texts first.
TEST_F(LabelsFit, EveryTextFitsItsControlAfterTheLanguageChanges) {
    Start();
    for (int language : {langEnglish, langRussian, langPortuguese, langFrench, langItalian})
        CheckEveryForm(language);
}

// As the program starts in the language of its settings, no form shown before.
TEST_F(LabelsFit, EveryTextFitsItsControlWhenTheProgramStartsInTheLanguage) {
    for (int language : {langRussian, langPortuguese, langFrench, langItalian}) {
        Stop();
        std::ofstream(Ini()) << "[Main]\nLanguage=" << language << "\n";
        Start();
        ASSERT_EQ(CurrentLanguage(), language);
        CheckEveryForm(language);
    }
}

} // namespace

// A window kept as wide as its title still grows with its layout once its texts need more than the
// title does (a language with longer words than the title's).

#include "gamedb/ui/title_width.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(TitleWidth, AWindowGrowsWithItsTextsOnceTheyNeedMoreThanItsTitle) {
    const QString name = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName("Vantor Quillan 2.0");
    {
        QDialog d;
        FitWidthToTitle(d);
        d.setWindowTitle("Engine settings"); // wider than the texts at first
        auto* label = new QLabel("Engine", &d);
        (new QVBoxLayout(&d))->addWidget(label);
        d.show();
        QApplication::processEvents();
        EXPECT_GE(d.width(), TitleWidth(d));
        d.hide();

        // The texts change while the window is hidden, as a change of language changes them.
        label->setText(QString(3 * TitleWidth(d) / 2 / label->fontMetrics().horizontalAdvance('W'), 'W'));
        QApplication::processEvents();
        d.show();
        QApplication::processEvents();
        EXPECT_GE(label->width(), label->sizeHint().width());
        EXPECT_GE(d.width(), TitleWidth(d));
    }
    QGuiApplication::setApplicationDisplayName(name);
}

} // namespace

/*
 * A modal choice of how games are sorted. It shows three radio buttons, with the first checked at
 * start, and OK and Cancel buttons that end the dialog with results 1 and 2. After it closes,
 * SortKind reads the checked button as 1, 2 or 3.
 */
#include "gamedb/ui/sort_form.h"

#include "gamedb/ui/opener_centre.h"
#include "gamedb/ui/title_width.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSortForm::TSortForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SortForm");
    setWindowTitle("Sort games");
    CentreOnOpener(*this);
    FitWidthToTitle(*this);
    const auto radio = [this](const char* name, const char* text) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(name);
        return r;
    };
    wp = radio("wp", "by White Player");
    bp = radio("bp", "by Black Player");
    yt = radio("yt", "by Year and Tournament");
    wp->setChecked(true);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OkButton");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelButton");
    // OK gives done(1) and Cancel gives done(2), so a caller can tell them apart by exec's result.
    // Escape or the close box reject the dialog, which gives 0.
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wp);
    layout->addWidget(bp);
    layout->addWidget(yt);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

int TSortForm::SortKind() const {
    // White player is the fallback 1 whenever neither of the other buttons is checked.
    return bp->isChecked() ? 2 : yt->isChecked() ? 3 : 1;
}

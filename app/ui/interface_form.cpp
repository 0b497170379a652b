/*
 * Builds the interface dialog: a sound box, two radio groups and the last-move highlight box.
 * Sound is loaded from the shell state on each show and stored back in done, whatever closes the
 * dialog. Highlight writes the shell state on every toggle and requests a redraw at once. The
 * radio groups start at item 0 and are not tied to the shell state here.
 */
#include "app/ui/interface_form.h"

#include "app/core/request_flags.h"
#include "app/core/shell_state.h"
#include "app/ui/radio_group.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

TInterfaceForm::TInterfaceForm(TShellState& shell, TRequestFlags& flags, QWidget* parent)
    : TModalDialog(parent), m_shell(shell) {
    setObjectName("InterfaceForm");
    setWindowTitle("Interface");
    Sound = new QCheckBox("Sound", this);
    Sound->setObjectName("Sound");
    notation = new TRadioGroup("Notation", {"Short (cd4; 4-8)", "Full (c3-d4; 04-08)"}, this);
    notation->setObjectName("notation");
    notation->SetItemIndex(0);
    TakeChar = new TRadioGroup("Take-char", {":", "x"}, this);
    TakeChar->setObjectName("TakeChar");
    TakeChar->SetItemIndex(0);
    Highlight = new QCheckBox("Highlight last move", this);
    Highlight->setObjectName("Highlight");
    // Set before the toggled connection, so loading the initial value requests no redraw.
    Highlight->setChecked(m_shell.HighlightLastMove);
    // The board behind the dialog follows the box at once.
    connect(Highlight, &QCheckBox::toggled, this, [this, &flags](bool on) {
        m_shell.HighlightLastMove = on;
        flags.RequestRedraw(0);
    });
    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Sound);
    layout->addWidget(notation);
    layout->addWidget(TakeChar);
    layout->addWidget(Highlight);
    layout->addWidget(Button1);
}

void TInterfaceForm::showEvent(QShowEvent* event) {
    // Reloaded on each show, so a change made elsewhere appears; done writes the box back.
    Sound->setChecked(m_shell.SoundOn);
    TModalDialog::showEvent(event);
}

void TInterfaceForm::done(int result) {
    m_shell.SoundOn = Sound->isChecked(); // however the dialog closes
    TModalDialog::done(result);
}

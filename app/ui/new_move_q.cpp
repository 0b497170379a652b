/*
 * Builds the "New move" dialog, which offers three choices through the modal result it returns.
 * "New variation" ends with mrOk, "Replace" with mrAbort and "Cancel" with mrCancel, which is also
 * what Escape and the close box give. ListBox1 is left empty here for the caller to fill.
 */
#include "app/ui/new_move_q.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TNewMoveQ::TNewMoveQ(QWidget* parent) : TModalDialog(parent) {
    setObjectName("NewMoveQ");
    setWindowTitle("New move");
    // The dialog stays above the main window while move entry waits for its answer.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ButtonNew = new QPushButton("New variation", this);
    ButtonNew->setObjectName("ButtonNew");
    // As the default button, "New variation" is chosen by Enter.
    ButtonNew->setDefault(true);
    ButtonRepl = new QPushButton("Replace", this);
    ButtonRepl->setObjectName("ButtonRepl");
    ButtonCanc = new QPushButton("Cancel", this);
    ButtonCanc->setObjectName("ButtonCanc");
    connect(ButtonNew, &QPushButton::clicked, this, [this] { done(mrOk); });
    // mrAbort is no abort here: move entry reads its value, 3, as "replace the line".
    connect(ButtonRepl, &QPushButton::clicked, this, [this] { done(mrAbort); });
    connect(ButtonCanc, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonNew);
    buttons->addWidget(ButtonRepl);
    buttons->addWidget(ButtonCanc);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addLayout(buttons);
    resize(300, 220);
}

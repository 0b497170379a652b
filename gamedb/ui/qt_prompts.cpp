/*
 * Carries out user prompts and file choices with Qt dialogs. Messages and questions run through
 * OnInterfaceThread, so a worker thread can call TQtUserPrompt and block until the user answers.
 * PromptOwner picks the window that owns each box, and ShowMessageBox builds the box and fits its
 * width to its empty title. The file choosers use Qt's own dialog rather than the platform's, and
 * return the first chosen path or nothing.
 */
#include "gamedb/ui/qt_prompts.h"

#include "gamedb/ui/title_width.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Runs `f` on the interface thread and returns its result.
template <class F> auto OnInterfaceThread(F f) {
    using R = decltype(f());
    QCoreApplication* app = QCoreApplication::instance();
    // On the interface thread itself, or with no application, `f` is called directly; a blocking
    // queued call from that thread would wait on itself forever.
    if (!app || QThread::currentThread() == app->thread()) return f();
    R result{};
    QMetaObject::invokeMethod(
        app, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

QMessageBox::StandardButton Ask(const std::string& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton yes) {
    return OnInterfaceThread(
        [&] { return ShowMessageBox(PromptOwner(), QMessageBox::Question, FromUtf8(text), buttons, yes); });
}

std::optional<std::string> RunDialog(QFileDialog& d) {
    // A cancel or an empty selection gives nullopt; otherwise only the first selected path is
    // returned, as UTF-8.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().front().toStdString();
}

} // namespace

QWidget* PromptOwner(QWidget* preferred) {
    if (preferred && preferred->window()->isVisible()) return preferred->window();
    // Right after another dialog closed, the window manager may not have activated the window
    // below it yet: the modal one is the user's.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return active;
    // As a last resort, the first visible plain top-level window is used; dialogs and tool windows
    // do not match Qt::Window exactly.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window) return w;
    // This can still be a hidden window or null, and a message box then opens without a visible
    // owner.
    return preferred ? preferred->window() : nullptr;
}

QMessageBox::StandardButton ShowMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QString(), text, buttons, owner);
    box.setDefaultButton(defaultButton);
    FitWidthToTitle(box);
    // A result of -1 counts as Cancel; otherwise the clicked button is mapped back to its standard
    // button.
    if (box.exec() == -1) return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

void TQtUserPrompt::ShowMessage(const std::string& text) {
    // The button is returned only so that OnInterfaceThread gets a non-void result type; the
    // caller ignores it.
    OnInterfaceThread([&] {
        return ShowMessageBox(PromptOwner(), QMessageBox::Information, FromUtf8(text), QMessageBox::Ok,
                              QMessageBox::Ok);
    });
}

bool TQtUserPrompt::Confirm(const std::string& text) {
    // Any answer other than Ok, including closing the box, gives false.
    return Ask(text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool TQtUserPrompt::AskYesNo(const std::string& text) {
    return Ask(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<std::string> TQtFileChooser::OpenFile(const std::string& title, const std::string& filter,
                                                    const std::string& folder) {
    QFileDialog d(PromptOwner(), QString::fromStdString(title), QString::fromStdString(folder),
                  QString::fromStdString(filter));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet.
    d.setFileMode(QFileDialog::AnyFile); // a new database is made by naming it
    return RunDialog(d);
}

std::optional<std::string> TQtFileChooser::SaveFile(const std::string& title, const std::string& filter,
                                                    const std::string& folder) {
    QFileDialog d(PromptOwner(), QString::fromStdString(title), QString::fromStdString(folder),
                  QString::fromStdString(filter));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    return RunDialog(d);
}

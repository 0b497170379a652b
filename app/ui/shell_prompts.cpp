/*
 * Implements the prompt interface with Qt's standard dialogs, each owned by the widget PromptOwner
 * gives for the caller's widget; every chooser turns a cancel into an empty optional.
 */
#include "app/ui/shell_prompts.h"

#include "app/core/shell_state.h"
#include "gamedb/ui/qt_prompts.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

void TQtShellPrompts::ShowMessage(QWidget* parent, const QString& text) {
    ShowMessageBox(PromptOwner(parent), QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

std::optional<QString> TQtShellPrompts::OpenFile(QWidget* parent, const QString& filter,
                                                 const QString& folder) {
    // The empty title leaves the caption to the file dialog.
    return OpenFileTitled(parent, QString(), filter, folder);
}

std::optional<QString> TQtShellPrompts::OpenFileTitled(QWidget* parent, const QString& title,
                                                       const QString& filter, const QString& folder) {
    const QString f = QFileDialog::getOpenFileName(PromptOwner(parent), title, folder, filter);
    // getOpenFileName returns an empty string when cancelled, so an empty name becomes nothing.
    return f.isEmpty() ? std::nullopt : std::optional<QString>(f);
}

std::optional<QString> TQtShellPrompts::SaveFile(QWidget* parent, const QString& title, const QString& filter,
                                                 const QString& folder, const QString& defaultSuffix) {
    // A dialog object rather than getSaveFileName: only it takes a default suffix. It asks before
    // replacing an existing file by default.
    QFileDialog dialog(PromptOwner(parent), title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // A rejected dialog, or one with no selection, gives nothing; otherwise the first selected
    // file is the answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<std::uint32_t> TQtShellPrompts::ChooseColor(QWidget* parent, std::uint32_t initial) {
    const TRgb rgb = ColorToRgb(initial);
    const QColor c = QColorDialog::getColor(QColor(rgb.r, rgb.g, rgb.b), PromptOwner(parent));
    // An invalid colour is how getColor reports a cancel.
    if (!c.isValid()) return std::nullopt;
    return RgbToColor(c.red(), c.green(), c.blue());
}

void TQtShellPrompts::OpenUrl(const QString& url) {
    // The result of openUrl is dropped: a failure to open reaches neither the caller nor the user.
    QDesktopServices::openUrl(QUrl(url));
}

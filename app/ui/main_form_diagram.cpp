// The main window's diagram commands: the board as a bitmap on the clipboard, or as a GIF file.

#include "app/core/diagram_export.h"
#include "app/ui/exp_diagram.h"
#include "app/ui/main_form.h"
#include "app/ui/shell_prompts.h"
#include "gamedb/text/message_table.h"
#include "gif/qt/gif_qimage.h"

#include <QClipboard>
#include <QGuiApplication>

void TMainForm::N15Click() {
    if (ExpDiagram()->exec() != mrOk) return;
    QGuiApplication::clipboard()->setImage(QImageFromBitmap(CopyBoard));
}

void TMainForm::ExportGifClick() {
    if (ExpDiagram()->exec() != mrOk) return;
    const std::optional<QString> chosen =
        m_prompts.SaveFile(this, "Export diagram to *.GIF", "GIF-file (*.GIF *.gif)", QString(), "gif");
    if (!chosen) return;
    try {
        SaveDiagramGif(CopyBoard, DiagramFileName(chosen->toStdString()));
    } catch (const std::exception& e) {
        // The codec's own message (English) in ours; a file that was there is left as it was.
        m_prompts.ShowMessage(this, QString::fromStdString(Msg(TMsg::DiagramNotSaved, {e.what()})));
    }
}

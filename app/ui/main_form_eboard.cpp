// The main window's electronic board: "Connect to electronic draughts board" and the timer's step
// that takes the board's positions. The reading, the decision and the reader's end at shutdown live
// in the electronic board's controller (app/core/eboard_controller.h); this binds it to the menu
// item and the port dialog.

#include "app/ui/captions.h"
#include "app/ui/main_form.h"
#include "app/ui/shell_prompts.h"
#include "app/ui/use_com_board.h"

void TMainForm::N36Click() {
    if (m_eboard.Connected()) return; // one board at a time
    if (UseComBoard()->exec() != mrOk) return;
    TSerialPort port = std::move(UseComBoard()->BoardPortHandle);
    if (!port.IsOpen()) {
        m_prompts.ShowMessage(this, PhraseString(61));
        return;
    }
    m_eboard.Connect(std::move(port), UseComBoard()->BoardPortName);
}

void TMainForm::ServeElectronicBoard() {
    m_eboard.Serve(EntryView());
}

#pragma once
// The electronic board, apart from the window: the reader's start on a port the user chose, its
// stop at shutdown, and the timer's step that takes the board's positions: in set-up the position
// being set up, else a move played (or one taken back) in the game shown. Moves go through move
// entry, what is shown through IEntryView. User-interface thread only.

#include "app/core/entry_controller.h"
#include "platform/serial_port.h"
#include "rules/board.h"

#include <string>

class TApplication;

class TEBoardController {
  public:
    TEBoardController(TApplication& app, TEntrySeams& seams, TEntryController& entry);

    // One board at a time: true while the reader runs.
    bool Connected() const;
    // Starts the reader on `port` (open), named `name` in its messages.
    void Connect(TSerialPort port, const std::string& name);
    void Stop();

    // The timer's step: the positions the reader took since the last step.
    void Serve(IEntryView& view);
    // A position read from the board outside set-up: a move, a step back, or nothing.
    void TakeMove(const TBoard& board, IEntryView& view);

  private:
    TApplication& m_app;
    TEntrySeams& m_seams;
    TEntryController& m_entry;
};

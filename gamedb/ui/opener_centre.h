#pragma once
// Dialogs open centred on the window that opened them: the database window's dialogs on the
// database window, the main window's on the main window, wherever those are and whatever their size,
// and kept on the screen. Interface thread only.

class QWidget;

// The window that is opening `window` now: the modal window in use, else the active window, else the
// window of its parent; only one that is shown, and never `window` itself. Null when there is none
// (the dialog then opens centred on the screen).
QWidget* OpenerOf(const QWidget& window);

// Moves `window` so that its frame is centred on the frame of `opener` (on the screen's free area
// when there is none), inside that area.
void CentreOn(QWidget& window, const QWidget* opener);

// From now on, each time `window` is shown it is centred on its opener. Call it before
// FitWidthToTitle, so that the width the title needs is set before the window is placed.
void CentreOnOpener(QWidget& window);

#pragma once
// The program's forms. Each is created once at start-up, in a fixed order, and lives as long as
// the main window, which holds every form (main_form.h): the database window in turn holds the
// dialogs only it opens, and the message boxes of the program's databases. User-interface thread
// only.

class TMainForm;
class TApplication;
class IShellPrompts;

// Creates the main window on `app` (which runs its FormCreate) and then every other form in the
// start-up order, each given the parts of `app` it uses and, when it asks the user anything,
// `prompts`. The forms are children of the main window and are destroyed with it; the caller owns
// the main window, and `app` and `prompts` outlive it.
TMainForm* CreateForms(TApplication& app, IShellPrompts& prompts);
// Forgets the database window's hooks into the main window after the main window has been
// destroyed.
void ForgetForms();

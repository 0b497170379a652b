#include "app/core/application.h"
#include "app/core/library_call.h"
#include "app/ui/forms.h"
#include "app/ui/main_form.h"
#include "app/ui/message_loop.h"
#include "app/ui/shell_prompts.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName("Vantor Quillan 2.0");
    QApplication::setApplicationDisplayName("Vantor Quillan 2.0");
    // The shell's state, reached by the exported functions and the engines' callbacks too.
    TApplication app;
    const TInstalledApplication installed(app);
    TQtShellPrompts prompts;
    std::unique_ptr<TMainForm> form(CreateForms(app, prompts));
    form->ReadSettings();
    form->showMaximized();
    const int rc = RunMessageLoop(*form);
    form.reset();
    ForgetForms();
    // An engine that was abandoned for not answering its stop may still run in its library. The
    // settings are saved by now; the process ends without running static destructors under it.
    if (!WaitForLibraryCalls(std::chrono::milliseconds(200))) {
        std::fflush(nullptr);
        std::_Exit(rc);
    }
    return rc;
}

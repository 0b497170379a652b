/*
 * Drives the main window's life for tests. SetUp enters the temporary folder and points resources
 * at the run directory. Start builds the forms and may show them, Stop frees them, and TearDown
 * undoes all of it.
 */
#include "main_window_fixture.h"

#include "app/ui/forms.h"
#include "app/ui/shell_prompts.h"
#include "platform/shell_open.h"

#include <QApplication>

void TMainWindowFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    m_oldDir = std::filesystem::current_path();
    std::filesystem::current_path(Dir());
    windowApp.Shell().ResourceDir = RunDir() + "/Resources/";
}

void TMainWindowFixture::TearDown() {
    Stop();
    SetShellRunner(nullptr);
    std::filesystem::current_path(m_oldDir);
}

void TMainWindowFixture::CountEngine() {
    TEntrySeams& s = form->Seams();
    // The lambdas capture this and are installed on form's seams, so CountEngine needs a started
    // window.
    s.isEngineBusy = [this] { return busy; };
    s.stopEngineAndWait = [this] {
        ++stops;
        busy = false;
    };
    s.startEngine = [this] { ++starts; };
    s.stopRequested = [this] { return stopRequested; };
}

TMainForm* TMainWindowFixture::Start(bool show) {
    form = CreateForms(windowApp, *shellPrompts);
    form->ReadSettings();
    if (show) {
        form->showMaximized();
        QApplication::processEvents();
    }
    return form;
}

void TMainWindowFixture::Stop() {
    if (!form) return;
    form->close();
    delete form;
    form = nullptr;
    ForgetForms();
}

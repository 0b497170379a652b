#pragma once
// The main window's tests (main_window_fixture.h), with the state of the window's application under
// the system's names (session_fixture.h).

#include "main_window_fixture.h"
#include "session_fixture.h"

namespace app_test {

class TWindowTest : public TMainWindowFixture, public TAppNames {
  protected:
    TWindowTest() : TAppNames(windowApp) {}
};

} // namespace app_test

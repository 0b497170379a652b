#pragma once
// The application object: the one owner of the shell's state. It owns the game session (the game,
// the position shown and the variant), the engine service (request worker, built-in engine, library
// bridge, stop word, idle event), the two clocks, the request-flag mailbox, the move sound, the
// electronic board's reader and the settings of the shell (Shell), of the engine (EngineSettings)
// and what is shown of it (EngineInfo). main makes one; the main window is given it and hands each
// form the parts it uses, and tests make their own.
//
// Its parts are made in the order they are declared and taken down the other way: the board reader
// stops first, then the engine service stops and joins a running request, so no worker outlives
// what it works on.
//
// The functions the program exports by name and the outside engine's information callback have no
// argument to find their owner by: they reach the application that main installed
// (TInstalledApplication), and none while none is installed.
//
// Threads: made, installed and destroyed on the user-interface thread; each part says which
// threads may use it.

#include "app/core/eboard_thread.h"
#include "app/core/engine_requests.h"
#include "app/core/engine_state.h"
#include "app/core/game_clock.h"
#include "app/core/game_end.h"
#include "app/core/game_session.h"
#include "app/core/move_sound.h"
#include "app/core/request_flags.h"
#include "app/core/shell_state.h"

#include <functional>

class TApplication {
  public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    TShellState& Shell() { return m_shell; }
    TEngineSettings& EngineSettings() { return m_engineSettings; }
    TEngineInfoBox& EngineInfo() { return m_engineInfo; }
    TRequestFlags& Flags() { return m_flags; }
    TGameClocks& Clocks() { return m_clocks; }
    TMoveSound& MoveSound() { return m_sound; }
    TGameSession& Session() { return m_session; }
    TEngineService& Engines() { return m_engines; }
    TBoardThread& BoardThread() { return m_boardThread; }
    // What the end of a game changes.
    TGameEndScope GameEnd() { return {m_session, m_flags, m_clocks}; }

    // Start-up: the built-in engine's table from its memory setting, then the engine libraries'
    // set-up (Engines().ProgramBridge(), bound before); the outside engine's information
    // reaches the installed application.
    void InitEngines(const TEngineOptionSettings& options);

  private:
    TShellState m_shell;
    TEngineSettings m_engineSettings;
    TEngineInfoBox m_engineInfo;
    TRequestFlags m_flags;
    TGameClocks m_clocks;
    TMoveSound m_sound;
    TGameSession m_session;
    TEngineService m_engines;
    TBoardThread m_boardThread;
};

// Installs `app` as the process's for its lifetime: the exported functions and the outside
// engine's callback reach it. One at a time; the destructor waits for the callers inside.
class TInstalledApplication {
  public:
    explicit TInstalledApplication(TApplication& app);
    ~TInstalledApplication();
    TInstalledApplication(const TInstalledApplication&) = delete;
    TInstalledApplication& operator=(const TInstalledApplication&) = delete;
};

// Runs `use` on the installed application and returns true; false, running nothing, when none is
// installed. The application is not uninstalled while `use` runs. Any thread.
bool WithInstalledApplication(const std::function<void(TApplication&)>& use);

// The callback handed to the outside engine at its set-up (EI_Initialization): its search
// information goes to the bridge in use by the installed application's engine service, and
// nowhere while none is installed. Any thread.
void OutsideEngineInfoCallback(std::int32_t evaluation, std::int32_t depth, std::int32_t speed,
                               const char* bestLine, std::int32_t extra);

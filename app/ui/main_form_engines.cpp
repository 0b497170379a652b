// The main window's engines: their start-up, the engine options dialog, the level items, the
// engine choice for the variant, and engine matches. The logic lives in the engine controller
// (app/core/engine_controller.h); this binds it to the window's items and the options dialog.

#include "app/core/language.h"
#include "app/core/shell_state.h"
#include "app/ui/f_engine_opt.h"
#include "app/ui/forms.h"
#include "app/ui/main_form.h"
#include "app/ui/shell_prompts.h"
#include "gamedb/ui/database_form.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>

namespace {
const char* const kLevelItems[5] = {"LevelM", "LevelC", "Level1", "Level2", "Level3"};
} // namespace

void TMainForm::WireEngineCommands() {
    connect(Item("Engineoptions1"), &QAction::triggered, this, [this] { Engineoptions1Click(); });
    if (auto* b = m_toolBar->findChild<QToolButton*>("ToolButton11"))
        connect(b, &QToolButton::clicked, this, [this] { Engineoptions1Click(); });
    for (int level = 0; level < 5; ++level)
        connect(Item(kLevelItems[level]), &QAction::triggered, this, [this, level] { LevelClick(level); });
    // "Master" is not offered: the strongest level plays in engine matches only.
    Item("LevelM")->setEnabled(false);
    connect(Item("Autoplay1"), &QAction::triggered, this, [this] { Autoplay1Click(); });
}

void TMainForm::InitEngines() {
    m_engineControl.Init(m_shell.AppDir);
}

void TMainForm::ApplyEngineOptionControls() {
    if (FEngineOpt()) FEngineOpt()->SetValues(m_engineControl.Options());
}

void TMainForm::ApplyOskeenEngineName() {
    if (FEngineOpt()) FEngineOpt()->SetEngines(m_engineControl.Availability());
}

void TMainForm::SelectEngineForVariant() {
    int level = 1;
    for (int i = 0; i < 5; ++i)
        if (Item(kLevelItems[i])->isChecked()) level = i;
    Item("Levels")->setEnabled(m_engineControl.Choose(level));
}

void TMainForm::FollowEngineInHeader(const std::string& engineBefore) {
    if (m_engineControl.FollowInHeader(engineBefore)) ReadGameHeaderIntoPanel();
}

void TMainForm::LevelClick(int level) {
    if (level < 0 || level > 4) return;
    Item(kLevelItems[level])->setChecked(true);
    SelectEngineForVariant();
}

void TMainForm::Engineoptions1Click() {
    if (!FEngineOpt()) return;
    ApplyEngineOptionControls();
    FEngineOpt()->SetEngines(m_engineControl.Availability());
    FEngineOpt()->onOk = [this] {
        // The engine choice and the book change under a request that reads them: it ends first.
        m_engineControl.StopAndWait();
        const std::string engineBefore = m_seams.engineLongName();
        m_engineControl.Options() = FEngineOpt()->Values();
        SelectEngineForVariant();
        FollowEngineInHeader(engineBefore);
        // The variant's book again, with the book name and "use book" just confirmed.
        m_engineControl.ReopenBook();
        ShowBookMoves();
    };
    FEngineOpt()->exec();
}

void TMainForm::Autoplay1Click() {
    TDatabaseForm* window = DatabaseForm();
    std::string why;
    const auto match =
        m_engineControl.PrepareMatch(m_shell.AppDir, window ? &window->Session().Prompt() : nullptr,
                                     window ? &window->Session().GameDatabase : nullptr, &why);
    if (!match) {
        std::fprintf(stderr, "tavrix: no engine match: %s\n", why.c_str());
        m_prompts.ShowMessage(this, QString::fromUtf8(Phrase(61)));
        return;
    }
    PlayModeClick();
    m_engineControl.StartMatch(match);
}

/*
 * Creates the main window and then every other form as its child, in a fixed order. Each form is
 * stored either in the main window's form table or, for the dialogs only the database window
 * opens, in a TDialogs record that is handed over near the end. Some forms are wired together
 * here: the import window becomes the progress window of the database session, and the board
 * dialogs get the main window's board picture and drawing. ConnectDatabaseWindow runs last, after
 * the database window has its dialogs and prompt. ForgetForms only resets the database hooks.
 */
#include "app/ui/forms.h"

#include "app/ui/about_box.h"
#include "app/ui/comm_dlg.h"
#include "app/ui/ebtest.h"
#include "app/ui/edb_compr.h"
#include "app/ui/exp_diagram.h"
#include "app/ui/f_analysis_game.h"
#include "app/ui/f_engine_opt.h"
#include "app/ui/f_select_move.h"
#include "app/ui/f_set_tm.h"
#include "app/ui/interface_form.h"
#include "app/ui/main_form.h"
#include "app/ui/new_move_q.h"
#include "app/ui/select_colors.h"
#include "app/ui/use_com_board.h"
#include "app/ui/who_moves.h"
#include "gamedb/ui/database_form.h"
#include "gamedb/ui/database_hooks.h"
#include "gamedb/ui/f_imp_chb.h"
#include "gamedb/ui/f_match_par.h"
#include "gamedb/ui/f_search.h"
#include "gamedb/ui/game_info_form.h"
#include "gamedb/ui/headers_edit.h"
#include "gamedb/ui/list_form.h"
#include "gamedb/ui/qt_prompts.h"
#include "gamedb/ui/sort_form.h"
#include "gamedb/ui_seams/file_chooser.h"
#include "gamedb/ui_seams/progress.h"

#include <memory>

TMainForm* CreateForms(TApplication& app, IShellPrompts& prompts) {
    auto* main = new TMainForm(app, prompts);
    QWidget* owner = main;
    TMainForm::TForms& f = main->m_forms;
    f.FEngineOpt = new TFEngineOpt(app.Shell(), prompts, owner);
    f.NewMoveQ = new TNewMoveQ(owner);
    f.FSelectMove = new TFSelectMove(owner);
    f.WhoMoves = new TWhoMoves(owner);
    f.CommDlg = new TCommDlg(owner);
    f.UseComBoard = new TUseComBoard(owner);
    f.GameInfoForm = new TGameInfoForm(owner);
    f.DatabaseForm = new TDatabaseForm(owner);
    // The file chooser is set right after the database window is created, before any other form is
    // made.
    f.DatabaseForm->SetFileChooser(std::make_unique<TQtFileChooser>());
    f.FAnalysisGame = new TFAnalysisGame(prompts, owner);
    f.FImpCHB = new TFImpCHB(owner);
    // FImpCHB must already exist for this assignment, so it is created before the database
    // dialogs.
    f.DatabaseForm->Session().progress = f.FImpCHB; // the one progress window, for the window's long commands
    // The dialogs are collected here and passed in one SetDialogs call once all exist;
    // GameInfoForm is shared with the main window's table.
    TDatabaseForm::TDialogs dialogs;
    dialogs.GameInfoForm = f.GameInfoForm;
    dialogs.FSearch = new TFSearch(owner);
    f.AboutBox = new TAboutBox(prompts, owner);
    f.AboutBox->LoadPicture(QString::fromStdString(ResourcePath(app.Shell(), "About.jpg")));
    dialogs.SortForm = new TSortForm(owner);
    f.ebtest = new Tebtest(app.Session(), prompts, owner);
    dialogs.ListForm = new TListForm(owner);
    f.InterfaceForm = new TInterfaceForm(app.Shell(), app.Flags(), owner);
    dialogs.HeadersEdit = new THeadersEdit(owner);
    f.SelectColors = new TSelectColors(
        app.Shell(), prompts, main->BoardPicture(), [main](bool withFrame) { main->DrawBoard(withFrame); },
        owner);
    f.ExpDiagram = new TExpDiagram(main->BoardPicture(), main->CopyBoard, owner);
    dialogs.FMatchPar = new TFMatchPar(owner);
    f.FSetTm = new TFSetTm(app.Session(), app.Clocks(), owner);
    f.EDBCompr = new TEDBCompr(prompts, owner);
    // Only after every dialog of the record has been created.
    f.DatabaseForm->SetDialogs(dialogs);
    // The message boxes of the database window and of every database the program opens with it.
    f.DatabaseForm->SetPrompt(std::make_unique<TQtUserPrompt>());
    main->ConnectDatabaseWindow();
    return main;
}

void ForgetForms() {
    ResetDatabaseHooks();
}

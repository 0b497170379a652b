#pragma once
// Move entry, navigation and position set-up, apart from the window: clicks on the board (the
// click ring, or a square's piece in set-up), a move into the game tree, the walk through the tree
// (first, back, forward, end, any node) and the steps of setting up a position. It works on the
// application's game session and reaches the engine through the entry seams; what it shows goes
// through IEntryView. User-interface thread only.

#include "app/core/entry_seams.h"
#include "app/core/game_tree_edit.h"
#include "app/core/move_entry.h"
#include "rules/board.h"

#include <string>
#include <vector>

class TApplication;

// What move entry shows and asks; the main window implements it.
class IEntryView {
  public:
    virtual ~IEntryView() = default;
    virtual void DrawBoard() = 0; // without the frame
    virtual void RebuildGamePanel() = 0;
    virtual void ShowBookMoves() = 0;
    // The question when a move leaves the moves that follow in the tree.
    virtual TNewMoveAnswer AskNewMove(const std::vector<std::string>& texts) = 0;
    virtual void ShowTreeFull() = 0; // "Error: no free place"
    // One of the moves that follow (their texts); the row, or -1 when cancelled.
    virtual int ChooseNextMove(const std::vector<std::string>& texts) = 0;
};

class TEntryController {
  public:
    TEntryController(TApplication& app, TEntrySeams& seams);

    // A click on `square` (1 .. the variant's squares; others are ignored) with button 0 left,
    // 1 right, 2 middle. In set-up it changes the square's piece; else it goes into the click ring
    // and enters the move once one is left, restarting the engine as play or analysis wants.
    void Click(int square, int button, IEntryView& view);
    // Plays `move` at the node shown; the node that holds it, 0 when none (a full tree says so).
    int AddMoveToTree(const TMove& move, bool silent, IEntryView& view);
    // Frees `node` and its subtree; a shown node inside it gives way to the subtree's parent.
    void DeleteSubtree(int node);

    // Shows `node` (only a node in use that reaches the root), stopping the engine first if asked.
    void GoToNode(int node, bool stopEngine, IEntryView& view);
    void GoToEnd(bool stopEngine, IEntryView& view);
    void GoBack(IEntryView& view);
    void GoForward(IEntryView& view); // asks which move when several follow
    // The navigation buttons: 1 first, 2 back, 3 forward, 4 end; not in set-up, nor while the
    // engine plays. An analysis restarts after the step unless stopped.
    void Step(int which, IEntryView& view);

    // Set-up: the position shown becomes a game without moves, changed square by square.
    void BeginSetup();
    // The board being set up becomes `board` with `side` to move.
    void SetupPosition(const TBoard& board, int side);
    void LeaveSetup();
    // The set-up game starts with `side` to move at move `firstMove`.
    void FinishSetup(int side, int firstMove, IEntryView& view);

    const TClickRing& ClickRing() const { return m_clickRing; }
    void ClearClicks() { m_clickRing.Clear(); }

  private:
    void AfterPositionChange(IEntryView& view);

    TApplication& m_app;
    TEntrySeams& m_seams;
    TClickRing m_clickRing;
};

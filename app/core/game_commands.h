#pragma once
// The commands on the game as a whole, apart from the window: a new game's record, the game's
// header through the game-information dialog, the marks and comments of moves, deleting and
// promoting lines and clearing every comment. Each works on the application's game session under
// its lock; the window rebuilds its game panel after them. User-interface thread only.

#include "app/core/entry_seams.h"

#include <string>

class TApplication;

class TGameCommands {
  public:
    TGameCommands(TApplication& app, TEntrySeams& seams);

    // A game with no moves from the variant's start position, side 0 to move: "Player" against
    // `black`, in `tournament`, dated `year`-`month`-`day`.
    void StartNewGame(const std::string& black, const std::string& tournament, int year, int month, int day);
    // The game-information dialog (the seam editGameInfo) on a copy of the header and names,
    // without the lock; true, with the game changed, when confirmed. False when there is no dialog.
    bool EditGameHeader();
    // Kind 1 the move mark, 2 the position mark (code 0 none).
    void SetNodeAnnotation(int node, int kind, int code);
    void PromoteLine(int node);
    // The comment before (after = false) or after a node's move, in UTF-8; storing one converts it
    // back to the game's code page.
    std::string Comment(int node, bool after) const;
    void SetComment(int node, bool after, const std::string& utf8);
    // Deletes the line from the current move and shows its parent, under one lock; the parent, or -1
    // when nothing was deleted (the root).
    int DeleteCurrentLine();
    void ClearAllComments();

  private:
    TApplication& m_app;
    TEntrySeams& m_seams;
};

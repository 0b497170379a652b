#pragma once
// What the main window's view commands change, apart from the window: the board turned or not, the
// board-size item a size setting belongs to, and how the game panel writes moves (the variant shown
// and the interface dialog's choices). User-interface thread only.

#include "app/core/game_tree_layout.h"

#include <string>

class TApplication;

// The items of the board-size menu; "Average" is any size between the two ends.
enum class TBoardSizeItem { Small, Average, Large };
TBoardSizeItem BoardSizeItemOf(int boardSizeSetting);

class TViewController {
  public:
    explicit TViewController(TApplication& app);

    // Turns the board by 180 degrees, or back; true when it is now turned.
    bool ToggleBoardReversed();
    // The item of the board size asked for in the settings.
    TBoardSizeItem BoardSizeItem() const;
    TNotationStyle NotationStyle() const;
    // The interface dialog's choices: the capture separator (its first character) and full
    // notation.
    void SetNotation(const std::string& captureSeparator, bool fullNotation);

  private:
    TApplication& m_app;
};

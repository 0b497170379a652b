#pragma once
// The main window's link to the open database, apart from the window: loading the game of the
// database window's current list entry, the next or previous game of the list (wrapping at its
// ends), and storing the game on the board. The database and its list are the database window's
// (TDatabaseSession); each call is given the window's session, or none before the window exists.
// User-interface thread only.

#include "app/core/entry_seams.h"
#include "gamedb/store/game_database.h"
#include "rules/variant_traits.h"

#include <cstdint>
#include <string>

class TApplication;
struct TDatabaseSession;

// What loading a game shows; the main window implements it.
class IDatabaseLinkView {
  public:
    virtual ~IDatabaseLinkView() = default;
    virtual void ShowMessage(const std::string& text) = 0;
    // The variant of the game being loaded, the game on the board kept.
    virtual void SetGameType(TGameType variant) = 0;
    // The loaded game in the game panel and on the board, at its node to show.
    virtual void ShowLoadedGame() = 0;
};

class TDatabaseLink {
  public:
    TDatabaseLink(TApplication& app, TEntrySeams& seams);

    // Loads the game of the list's current entry (at the entry's node, in its variant); false, with
    // the game on the board kept and a message shown, when no database is open, the entry is not in
    // the list or the game cannot be read.
    bool LoadGameFromList(TDatabaseSession* session, IDatabaseLinkView& view);
    // The next (+1) or previous (-1) entry of the list becomes current and is loaded; a redraw with
    // frame is requested when it loaded.
    void LoadNeighbourGame(TDatabaseSession* session, int step, IDatabaseLinkView& view);
    // Stores the game on the board as game n of `db` (0 appends), names saved at once, under the
    // game lock.
    TDbStatus StoreCurrentGame(TGameDatabase& db, std::int32_t n);

  private:
    TApplication& m_app;
    TEntrySeams& m_seams;
};

/*
 * Moves games between the database window's session and the game on the board. LoadGameFromList
 * checks that the database is open and its current entry is in the list. It then stops the engine
 * and reads the game into a separate TGame, handing it to the board only after the read and the
 * variant check pass. LoadNeighbourGame moves the current entry with wrap-around and reuses that
 * load. StoreCurrentGame writes the board's game while holding the session's game lock.
 */
#include "app/core/database_link.h"

#include "app/core/application.h"
#include "app/core/language.h"
#include "gamedb/session/database_session.h"
#include "gamedb/text/message_table.h"

#include <memory>

namespace {
bool DatabaseIsOpen(const TDatabaseSession* session) {
    return session && session->GameDatabase.open;
}
} // namespace

TDatabaseLink::TDatabaseLink(TApplication& app, TEntrySeams& seams) : m_app(app), m_seams(seams) {}

bool TDatabaseLink::LoadGameFromList(TDatabaseSession* session, IDatabaseLinkView& view) {
    if (!DatabaseIsOpen(session)) {
        view.ShowMessage(std::string(Phrase(86)));
        return false;
    }
    const TGameDatabase& db = session->GameDatabase;
    const TGameList& list = session->GameList;
    const std::int32_t position = db.currentGame;
    if (!list.Contains(position)) {
        view.ShowMessage(std::string(Phrase(86)));
        return false;
    }
    // The engine is stopped only after the cheap checks, so a refused load leaves a running search
    // alone.
    m_seams.stopEngineAndWait();
    const std::int32_t number = list[position].gameNumber;
    // Read beside the game on the board: a game that cannot be read leaves it as it is.
    auto game = std::make_unique<TGame>();
    const TDbStatus s = ReadGame(db, number, false, *game);
    if (s != TDbStatus::Ok || !IsValidVariant(game->header.variant)) {
        // A damaged game gets the check-moves text. Any other failed status, and an Ok read with
        // an invalid variant, get that status's own message.
        const std::string why = s == TDbStatus::Damaged ? Msg(TMsg::CheckMovesDamaged) : DbStatusMessage(s);
        view.ShowMessage(Msg(TMsg::GameNotLoaded, {number, why}));
        return false;
    }
    game->header.nodeToShow = list[position].node;
    TGameSession& board = m_app.Session();
    // The variant is switched before loading when it differs, so the board takes the game in the
    // game's own variant.
    if (game->header.variant != board.CurrentVariant()) view.SetGameType(game->header.variant);
    if (!board.LoadGame(*game)) return false;
    view.ShowLoadedGame();
    return true;
}

void TDatabaseLink::LoadNeighbourGame(TDatabaseSession* session, int step, IDatabaseLinkView& view) {
    if (!DatabaseIsOpen(session) || session->GameListCount() == 0) {
        view.ShowMessage(std::string(Phrase(86)));
        return;
    }
    TGameDatabase& db = session->GameDatabase;
    const std::int32_t count = session->GameListCount();
    std::int32_t position = db.currentGame + step;
    // Wrap example: with 20 entries, current 20 and step +1 gives 21, which becomes 1; current 1
    // and step -1 gives 0, which becomes 20. The new position is stored even if the load then
    // fails.
    if (position > count) position = 1;
    if (position < 1) position = count;
    db.currentGame = position;
    if (LoadGameFromList(session, view)) m_app.Flags().RequestRedraw(1);
}

TDbStatus TDatabaseLink::StoreCurrentGame(TGameDatabase& db, std::int32_t n) {
    // The write sets the game's name numbers, counts and flags: under the game's lock.
    TGameSession& session = m_app.Session();
    TGameLock lock = session.Lock();
    return WriteGame(session.EditGame(lock), n, db, true);
}

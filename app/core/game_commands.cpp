/*
 * Game-level commands for the window, each run on the application's game session. Every edit of
 * the record takes the session's lock and goes through EditGame. The game-information dialog
 * instead works on a copy, which is taken and written back under two separate holds of the lock.
 * Comments are stored in the game's code page and converted to and from UTF-8 here.
 */
#include "app/core/game_commands.h"

#include "app/core/application.h"
#include "app/core/game_tree_edit.h"
#include "platform/codepage.h"

#include <array>

TGameCommands::TGameCommands(TApplication& app, TEntrySeams& seams) : m_app(app), m_seams(seams) {}

void TGameCommands::StartNewGame(const std::string& black, const std::string& tournament, int year, int month,
                                 int day) {
    TGameSession& session = m_app.Session();
    // The lock is held across NewGame, which locks again (the lock is recursive), so no reader
    // sees the new game without its names and date.
    TGameLock lock = session.Lock();
    session.NewGame(StartPositionOf(session.CurrentVariant()), 0);
    TGame& game = session.EditGame(lock);
    game.white = "Player";
    game.black = black;
    game.tournament = tournament;
    game.header.year = static_cast<std::uint16_t>(year);
    game.header.month = static_cast<std::uint8_t>(month);
    game.header.day = static_cast<std::uint8_t>(day);
}

bool TGameCommands::EditGameHeader() {
    if (!m_seams.editGameInfo) return false;
    TGameSession& session = m_app.Session();
    TGameIndexRecord header;
    std::array<std::string, 5> names;
    {
        TGameLock lock = session.Lock();
        const TGame& game = session.CurrentGame(lock);
        header = game.header;
        // This order is the order written back below: white, black, annotator, tournament, site.
        names = {game.white, game.black, game.annotator, game.tournament, game.site};
    }
    // The dialog works on the copy, without the lock.
    if (!m_seams.editGameInfo(header, names)) return false;
    TGameLock lock = session.Lock();
    TGame& game = session.EditGame(lock);
    game.header = header;
    game.white = names[0];
    game.black = names[1];
    game.annotator = names[2];
    game.tournament = names[3];
    game.site = names[4];
    return true;
}

void TGameCommands::SetNodeAnnotation(int node, int kind, int code) {
    TGameLock lock = m_app.Session().Lock();
    ::SetNodeAnnotation(m_app.Session().EditGame(lock), node, kind, code);
}

void TGameCommands::PromoteLine(int node) {
    TGameLock lock = m_app.Session().Lock();
    ::PromoteLine(m_app.Session().EditGame(lock), node);
}

std::string TGameCommands::Comment(int node, bool after) const {
    std::string comment;
    {
        TGameLock lock = m_app.Session().Lock();
        const TGame& game = m_app.Session().CurrentGame(lock);
        comment = (after ? game.commentAfter : game.commentBefore)[node];
    }
    // The conversion runs on the copy, after the lock is released.
    return comment.empty() ? std::string() : Cp1251ToUtf8(comment);
}

void TGameCommands::SetComment(int node, bool after, const std::string& utf8) {
    TGameLock lock = m_app.Session().Lock();
    TGame& game = m_app.Session().EditGame(lock);
    (after ? game.commentAfter : game.commentBefore)[node] = Utf8ToCp1251BestFit(utf8);
}

int TGameCommands::DeleteCurrentLine() {
    TGameSession& session = m_app.Session();
    const int node = session.CurrentNode();
    if (node == 0) return -1; // not offered at the root
    // The shown node goes with its line: show its parent under the same lock.
    TGameLock lock = session.Lock();
    // A negative return from DeleteLine means nothing was deleted, and the shown node stays.
    const int parent = DeleteLine(session.EditGame(lock), node);
    if (parent >= 0) session.GoToNode(parent);
    return parent;
}

void TGameCommands::ClearAllComments() {
    TGameLock lock = m_app.Session().Lock();
    ::ClearAllComments(m_app.Session().EditGame(lock));
}

/*
 * Owns the game record, the shown node, its position and the side to move, all kept in step under
 * one recursive mutex. PlayMove checks a move against the stored position, hangs it in the tree
 * and replays it on the board. GoToNode and LoadGame instead rebuild the position from the tree,
 * and NewGame resets the record to a start position. SetVariant changes the atomic variant under
 * the lock, then notifies the variant's users outside it.
 */
#include "app/core/game_session.h"

#include "app/core/builtin_engine.h"
#include "gamedb/ui_seams/user_prompt.h"
#include "rules/endgame_db.h"
#include "rules/movegen.h"

#include <cassert>

TGameSession::TGameSession() : m_game(std::make_unique<TGame>()) {
    // The record starts as a game from the start position of the default variant.
    NewGame(StartPositionOf(CurrentVariant()), 0);
}

int TGameSession::CurrentNode() const {
    TGameLock lock = Lock();
    return m_node;
}

TBoard TGameSession::CurrentBoard() const {
    TGameLock lock = Lock();
    return m_board;
}

int TGameSession::SideToMove() const {
    TGameLock lock = Lock();
    return m_side;
}

TGameType TGameSession::CurrentVariant() const {
    return m_variant.load();
}

TSessionSnapshot TGameSession::Snapshot() const {
    TGameLock lock = Lock();
    return {m_board, m_side, m_node, CurrentVariant(), nullptr};
}

TSessionSnapshot TGameSession::SnapshotWithGame() const {
    TGameLock lock = Lock();
    // Snapshot relocks the mutex this call already holds, so the board, node and record copy all
    // come from one moment.
    TSessionSnapshot s = Snapshot();
    s.game = std::make_shared<const TGame>(*m_game);
    return s;
}

const TGame& TGameSession::CurrentGame([[maybe_unused]] const TGameLock& held) const {
    assert(held.owns_lock() && held.mutex() == &m_mutex);
    return *m_game;
}

TGame& TGameSession::EditGame([[maybe_unused]] const TGameLock& held) {
    assert(held.owns_lock() && held.mutex() == &m_mutex);
    return *m_game;
}

bool TGameSession::IsLegal(const TMove& move) const {
    TMoveList legal;
    // Uses the stored board and side; the caller holds the lock.
    FindMoves(m_board, m_side, legal, CurrentVariant());
    for (const TMove& m : legal)
        if (m.SameMove(move)) return true;
    return false;
}

TAddMoveResult TGameSession::PlayMove(const TMove& move, bool silent, const TNewMoveQuestion& ask) {
    const TGameType variant = CurrentVariant();
    TGameLock lock = Lock();
    // An illegal move returns the default result, whose node is 0.
    if (!IsLegal(move)) return {};
    TNewMoveQuestion askUnlocked;
    if (!silent && ask)
        askUnlocked = [&](const std::vector<std::string>& texts) {
            // The question may show a dialog: it is asked without the lock, and a game that moved
            // meanwhile cancels the move.
            const int node = m_node;
            const TBoard board = m_board;
            // Only this function's hold is released while the dialog runs.
            lock.unlock();
            TNewMoveAnswer a = ask(texts);
            lock.lock();
            // The answer counts only if the node, the board and the moves below the node are as
            // they were when asked; otherwise it becomes a cancel.
            if (m_node != node || !SamePosition(m_board, board) ||
                ChildMoveTexts(*m_game, node, variant) != texts)
                a = {nmCancel, -1};
            return a;
        };
    const TAddMoveResult r = AddMoveToTree(*m_game, m_node, move, silent, variant, askUnlocked);
    // A node of 0 means nothing was added, so the position stays.
    if (r.node == 0) return r;
    m_node = r.node;
    MakeMove(move, m_board, variant);
    m_side = 1 - m_side;
    return r;
}

bool TGameSession::GoToNode(int node) {
    TGameLock lock = Lock();
    TBoard board;
    int side = 0;
    // PositionAtNode fills the local board and side, so the members change only on success.
    if (!PositionAtNode(*m_game, node, CurrentVariant(), board, side)) return false;
    m_node = node;
    m_board = board;
    m_side = side;
    return true;
}

void TGameSession::NewGame(const TBoard& start, int side) {
    TGameLock lock = Lock();
    InitGame(*m_game, CurrentVariant());
    PositionToKey(start, m_game->startKey);
    m_game->header.startSide = static_cast<std::uint8_t>(side ? 1 : 0);
    m_node = 0;
    m_board = start;
    m_side = side ? 1 : 0;
}

bool TGameSession::LoadGame(const TGame& game) {
    TGameLock lock = Lock();
    if (game.header.variant != CurrentVariant()) return false;
    *m_game = game;
    // A saved node to show that is not usable falls back to the root.
    if (!GoToNode(game.header.nodeToShow)) GoToNode(0);
    return true;
}

void TGameSession::SetVariant(TGameType variant) {
    if (!IsValidVariant(variant)) return;
    {
        TGameLock lock = Lock();
        m_variant = variant;
        m_game->header.variant = variant;
    }
    // Outside the lock: they open files, and no request runs meanwhile.
    if (m_users.engine) m_users.engine->ClearHashTable();
    OpenBook(variant);
    // The book and the endgame database are two openers side by side; neither calls the other.
    if (m_users.endgameDatabase) OpenEndgameDatabase(variant);
}

void TGameSession::SetVariantUsers(const TVariantUsers& users) {
    m_users = users;
}

void TGameSession::SetBookPrompt(IUserPrompt* prompt) {
    m_bookPrompt = prompt;
}

void TGameSession::ReopenBook() {
    OpenBook(CurrentVariant());
}

void TGameSession::OpenBook(TGameType variant) {
    if (m_users.openBook) m_users.openBook(variant, m_bookPrompt ? *m_bookPrompt : SilentPrompt());
}

TAddMoveResult TGameSession::PlayEngineMove(const TSessionSnapshot& from, const TMove& move) {
    TGameLock lock = Lock();
    if (m_node != from.node || m_side != from.side || !SamePosition(m_board, from.board) ||
        CurrentVariant() != from.variant)
        return {};
    // PlayMove takes the recursive lock again, while this call's hold keeps the game from moving
    // between the check and the play.
    return PlayMove(move, true);
}

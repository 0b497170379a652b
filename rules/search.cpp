#include "rules/search.h"

#include "rules/endgame_db.h"
#include "rules/evaluation.h"

#include <bit>
#include <cassert>

TEdbProbe SearchEdbProbe() {
    return {EndgameDatabaseOpen,
            static_cast<std::optional<std::int16_t> (*)(const TBoard&, int, int, int, TGameType)>(
                ProbeEndgameDatabase)};
}

bool EdbApplicable(int limit, const TBoard& board, int squares) {
    int n = 0;
    for (int s = 1; s <= squares; ++s)
        if (board[s] != 0 && ++n > limit) return false;
    return true;
}

TSearcher::TSearcher(THashTable& table, TGameType variant, TEdbProbe edb, const TStopWord* stop) {
    Reset(table, variant, edb, stop);
}

void TSearcher::Reset(THashTable& table, TGameType variant, TEdbProbe edb, const TStopWord* stop) {
    m_table = &table;
    m_variant = variant;
    m_squares = SquaresOf(variant);
    m_rules = &CompactRulesOf(variant);
    m_edb = edb;
    m_stop = stop ? stop : &m_neverStop;
}

TSearcher::TPlyLists& TSearcher::ListsAt(int ply) {
    while (static_cast<int>(m_plies.size()) <= ply)
        m_plies.emplace_back();
    return m_plies[ply];
}

// The database answers when both sides have a piece, at most five are left and neither side
// has a capture. `lists.moves` receives the moves of `side` either way.
bool TSearcher::EdbProbeTaken(const TNodePosition& pos, int side, int ply, TPlyLists& lists, int& score) {
    m_rules->generate[side](pos.bits, lists.moves, MaxCapturePairs);
    // The database index covers the 8x8 board only.
    if (m_squares != EdbSquares || !m_edb.probe || !m_edb.isOpen) return false;
    const TBoard& board = pos.board;
    if (!EdbApplicable(EdbPieceLimit, board, m_squares) || !m_edb.isOpen()) return false;
    TPieceCount count;
    CountPieces(board, count);
    if (count.pieces0 == 0 || count.pieces1 == 0) return false;
    if (!lists.moves.empty() && lists.moves[0].captures) return false;
    if (m_rules->hasCapture[1 - side](pos.bits)) return false;
    // flip = side: the database is seen from side 0 to move.
    ++m_edbProbes;
    const std::optional<std::int16_t> value = m_edb.probe(board, count.all, side, ply - 1, m_variant);
    if (!value) return false;
    score = *value;
    return true;
}

int TSearcher::Search(const TBoard& board, int alpha, int beta, int ply, int depth, int side, int countFlag) {
    const TNodePosition pos{board, m_rules->positionOf(board), m_table->RawHash(board, m_squares)};
    return Node(pos, alpha, beta, ply, depth, side, countFlag);
}

void TSearcher::MakeChild(const TNodePosition& pos, const TCompactMove& m, int side,
                          TNodePosition& child) const {
    // The mover leaves its square and stands on its last one (perhaps crowned); the taken pieces go.
    const std::uint8_t* square = m_rules->squareOfBit;
    const int from = square[m.from], to = square[m.to];
    const std::int8_t piece = pos.board[from];
    std::int8_t after = piece;
    if (m.flags & CompactCrowns) after = piece > 0 ? sqKing0 : sqKing1;
    std::uint32_t hash = pos.hash ^ m_table->SquareKey(from, piece) ^ m_table->SquareKey(to, after);
    child.board = pos.board;
    child.board[from] = sqEmpty;
    for (TBits t = m.taken; t; t &= t - 1) {
        const int s = square[std::countr_zero(t)];
        hash ^= m_table->SquareKey(s, pos.board[s]);
        child.board[s] = sqEmpty;
    }
    child.board[to] = after;
    child.bits = PlayCompact(pos.bits, m, side);
    child.hash = hash;
    assert(hash == m_table->RawHash(child.board, m_squares));
    assert(child.bits == m_rules->positionOf(child.board));
}

int TSearcher::Node(const TNodePosition& pos, int alpha, int beta, int ply, int depth, int side,
                    int countFlag) {
    const TBoard& board = pos.board;
    THashProbe probe;
    m_table->ProbeRaw(board, side, pos.hash, probe);
    const int remaining = depth - ply;
    // Beyond the horizon remaining is negative, so every entry found serves.
    if (probe.found && remaining <= probe.entry.depth) {
        if (probe.entry.lower >= beta) return probe.entry.lower;
        if (probe.entry.upper <= alpha) return probe.entry.upper;
    }

    TPlyLists& lists = ListsAt(ply);
    int edbScore = 0;
    if (EdbProbeTaken(pos, side, ply, lists, edbScore)) return edbScore;
    TCompactMoveList& moves = lists.moves;
    if (moves.empty()) return ply - LossScoreBase;

    const int count = static_cast<int>(moves.size());
    const int opponent = 1 - side;
    int best = alpha;
    int bestNumber = 1;
    // Children are made one ahead of their search, so the table slot of the next one is on its way
    // into the cache while this one is searched.
    TNodePosition children[2];
    auto makeAhead = [&](int i) {
        if (i >= count) return;
        MakeChild(pos, moves[i], side, children[i & 1]);
        m_table->Prefetch(children[i & 1].hash);
    };

    if (depth > ply + 3) {
        // Order by a one-ply search of each move with its captures resolved.
        std::vector<int>& scores = lists.scores;
        scores.resize(count);
        makeAhead(0);
        for (int i = 0; i < count; ++i) {
            makeAhead(i + 1);
            scores[i] = -Node(children[i & 1], -FullWindow, FullWindow, ply + 1, ply + 1, opponent, 1);
            if (m_stop->Requested()) return best;
        }
        SortMovesByScore(count, moves, scores, [](int s) { return s; });
    }

    // Captures are compulsory, so either every move of the node is a capture or none is.
    const bool captures = moves[0].captures != 0;
    if (ply >= depth && !captures) {
        // The children lie on the horizon: their value is the evaluation.
        TBoard child;
        for (int i = 0; i < count; ++i) {
            child = board;
            PlayCompactOnBoard(moves[i], m_rules->squareOfBit, child);
            m_evaluations += CountsAsEvaluation(m_variant, countFlag);
            const int value = -Evaluate(opponent, child, ply, m_variant);
            if (m_stop->Requested()) return best;
            if (value > best) {
                best = value;
                bestNumber = i + 1;
            }
            if (best >= beta) break;
        }
    } else {
        makeAhead(0);
        for (int i = 0; i < count; ++i) {
            makeAhead(i + 1);
            const int value = -Node(children[i & 1], -beta, -best, ply + 1, depth, opponent, countFlag);
            if (m_stop->Requested()) return best;
            if (value > best) {
                best = value;
                bestNumber = i + 1;
            }
            if (best >= beta) break;
        }
    }

    if (ply > depth) return best; // beyond the horizon nothing is stored
    m_table->StoreResult(probe, side, remaining, best, bestNumber, alpha, beta);
    return best;
}

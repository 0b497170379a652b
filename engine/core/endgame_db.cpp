#include "endgame_db.h"

#include "db_scores.h"
#include "evaluation.h"
#include "history.h"
#include "movegen.h"
#include "search_text.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <deque>
#include <vector>

namespace marrak::inline MARRAK_RULES_NS {

namespace {

std::string printf_text(const char* pattern, auto... args) {
    char line[512];
    std::snprintf(line, sizeof line, pattern, args...);
    return line;
}

int mtc_value(const endgame_db& db, const engine_position& position, int side) {
    engine_position p = position;
    return db.mtc->lookup(db.mtc, &p, side, 0);
}

int pieces_of(const engine_position& p) {
    return history::piece_count(p);
}

// Driver values outside the known ones say nothing.
int known_value(int value) {
    return value >= 0 && value <= 5 ? value : 0;
}

// The value of the side to move after combining its value so far with one more move's (the value
// that move leaves the opponent): a move the opponent loses wins, one it at best draws gives at
// least a draw, and so on.
int combine(int current, int child) {
    static constexpr signed char table[6][6] = {
        // child: 0  1  2  3  4  5
        {0, 0, 1, 5, 5, 0}, // current 0
        {1, 1, 1, 1, 1, 1}, // current 1
        {0, 2, 1, 3, 5, 4}, // current 2
        {5, 3, 1, 3, 5, 3}, // current 3
        {0, 4, 1, 3, 5, 4}, // current 4
        {5, 5, 1, 5, 5, 5}, // current 5
    };
    return table[current][known_value(child)];
}

// The Italian databases hold no position of ten or more pieces where a side has two kings: the
// engine never asks about one.
bool held(const engine_position& p) {
    if (!italian_rules || history::piece_count(p) < 10) return true;
    return std::popcount(p.pieces[0] & p.kings) <= 1 && std::popcount(p.pieces[1] & p.kings) <= 1;
}

// The database value with captures played out. The positions of the line are kept by ply to see
// repetitions (a king chase while the other side waits to capture).
class value_search {
  public:
    explicit value_search(egdb_driver* handle) : m_handle(handle) {}

    int run(const engine_position& p, int side, int ply) {
        if (p.pieces[0] == 0) return side == 1 ? EGDB_WIN : EGDB_LOSS;
        if (p.pieces[1] == 0) return side == 0 ? EGDB_WIN : EGDB_LOSS;
        for (int j = ply - 4; j >= 0; j -= 4)
            if (history::same_position(m_line[j], p)) return EGDB_DRAW;
        if (!gen::has_capture(p, side) && !gen::has_capture(p, 1 - side)) {
            if (!held(p)) return 0;
            engine_position q = p;
            return known_value(m_handle->lookup(m_handle, &q, side, 0));
        }
        // A line of plain moves between captures can be long; past this depth it is not known.
        if (ply >= max_ply) return 0;
        if (static_cast<int>(m_lists.size()) <= ply) m_lists.resize(ply + 1);
        move_list& list = m_lists[ply];
        int n = gen::generate_captures(p, list, side);
        if (n == 0) n = gen::generate_moves(p, list, side);
        if (n == 0) return EGDB_LOSS;
        if (static_cast<int>(m_line.size()) <= ply) m_line.resize(ply + 1);
        m_line[ply] = p;
        int value = EGDB_LOSS;
        for (int i = 0; i < n && value != EGDB_WIN; ++i)
            value = combine(value, run(list.moves[i], 1 - side, ply + 1));
        return value;
    }

  private:
    static constexpr int max_ply = 128;
    egdb_driver* m_handle;
    std::vector<engine_position> m_line;
    std::deque<move_list> m_lists; // stable addresses while the deeper plies grow it
};

// Whether a move converts: it captures, or a man moved.
bool converts(const engine_position& before, const engine_position& after, int side) {
    if (before.pieces[1 - side] & ~after.pieces[1 - side]) return true;
    return (before.pieces[side] & ~after.pieces[side] & ~before.kings) != 0;
}

// The score that judges the game after a database move: a won value for the winner.
int decided_score(const engine_position& after, bool side0_wins) {
    eval::eval_record record;
    eval::fill_record(after, record);
    return side0_wins ? search::score_db_decided(record) : search::score_db_decided_mirror(record);
}

struct listed_move {
    int index = 0;
    int value = 0; // the opponent's after the move
    int mtc = 0;   // 0 where the move has none
    bool converts = false;
};

// The correction that the distance of the chosen move gets: the current position's distance
// against the chosen move's, or, where the current one reads 1, against the best (win) or worst
// (loss) of the replies that keep the value.
int distance_correction(const endgame_db& db, const engine_position& position, int side,
                        const engine_position& after, int chosen_mtc, bool won) {
    const int here = mtc_value(db, position, side);
    if (here != 1) return here != chosen_mtc ? 2 : 1;
    move_list replies;
    const int n = gen::generate_legal(after, replies, 1 - side);
    int extreme = won ? 1 : 332;
    for (int i = 0; i < n; ++i) {
        if (db_value(db.handle, replies.moves[i], side) != (won ? EGDB_WIN : EGDB_LOSS)) continue;
        const int m = mtc_value(db, replies.moves[i], side);
        if (won) {
            extreme = std::max(extreme, m);
        } else {
            if (m == 1) return 1;
            extreme = std::min(extreme, m);
        }
    }
    return extreme == chosen_mtc ? 2 : 1;
}

} // namespace

void close_endgame_db(endgame_db& db) {
    for (egdb_driver** h : {&db.handle, &db.mtc}) {
        if (*h && (*h)->close) (*h)->close(*h);
        *h = nullptr;
    }
}

int db_value(egdb_driver* handle, const engine_position& position, int side) {
    if (!handle || !handle->lookup) return 0;
    return value_search(handle).run(position, side, 0);
}

int db_move_check(const endgame_db& db, int side, const engine_position& position, const move_list& moves,
                  int chosen, int& index) {
    const int n = static_cast<int>(moves.count);
    if (!db.handle || pieces_of(position) > db.usable_pieces || chosen < 0 || chosen >= n) return 0;
    const int v = db_value(db.handle, position, side);
    if (v != EGDB_WIN && v != EGDB_DRAW) return 0;
    // A win must leave the opponent lost, a draw drawn.
    const int keep = v == EGDB_WIN ? EGDB_LOSS : EGDB_DRAW;
    if (db_value(db.handle, moves.moves[chosen], 1 - side) == keep) return 0;
    for (int i = 0; i < n; ++i) {
        if (db_value(db.handle, moves.moves[i], 1 - side) == keep) {
            index = i;
            return 1;
        }
    }
    return 0;
}

int list_db_moves(const endgame_db& db, const engine_position& position, int side, const move_list& moves,
                  int& index, int& value, std::string& text, int* distance) {
    text.clear();
    const int pieces = pieces_of(position);
    if (!db.handle || !db.mtc || !db.mtc->lookup || pieces > db.usable_pieces || pieces == 10) return 0;
    const int v = db_value(db.handle, position, side);
    if (v != EGDB_WIN && v != EGDB_LOSS) return 0;
    const bool won = v == EGDB_WIN;
    const int n = static_cast<int>(moves.count);
    std::vector<listed_move> listed;
    for (int i = 0; i < n; ++i) {
        const engine_position& after = moves.moves[i];
        listed_move m;
        m.index = i;
        m.value = db_value(db.handle, after, 1 - side);
        m.converts = converts(position, after, side);
        if (m.value == (won ? EGDB_LOSS : EGDB_WIN)) {
            m.mtc = mtc_value(db, after, 1 - side);
            if (won && m.mtc == 1) return 0;
        }
        listed.push_back(m);
    }
    if (won)
        std::stable_sort(listed.begin(), listed.end(), [](const listed_move& a, const listed_move& b) {
            const bool wa = a.value == EGDB_LOSS, wb = b.value == EGDB_LOSS;
            if (wa != wb) return wa;
            return wa && a.mtc < b.mtc;
        });
    else
        std::stable_sort(listed.begin(), listed.end(), [](const listed_move& a, const listed_move& b) {
            if (a.converts != b.converts) return !a.converts;
            return a.mtc > b.mtc;
        });
    // A won position whose database leaves no winning move is not one to trust.
    if (listed.empty() || (won && listed[0].value != EGDB_LOSS)) return 0;
    const listed_move& chosen = listed[0];
    const engine_position& after = moves.moves[chosen.index];
    const int a = distance_correction(db, position, side, after, chosen.mtc, won);
    if (!won && chosen.mtc < 10) return 0;
    for (const listed_move& m : listed) {
        const std::string move = text::move_to_text(position, moves.moves[m.index]);
        if (won && m.value != EGDB_LOSS) continue;
        if (!won && m.mtc < 10)
            text += printf_text("%s(?)  ", move.c_str());
        else
            text += printf_text("%s(%d)%s  ", move.c_str(), m.mtc + a, m.mtc == chosen.mtc ? "*" : "");
    }
    index = chosen.index;
    value = decided_score(after, won == (side == 0));
    if (distance) *distance = chosen.mtc + a;
    return 1;
}

} // namespace marrak::inline MARRAK_RULES_NS

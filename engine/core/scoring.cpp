// The drivers that score every root move: each move gets its own root search of a one-move list.

#include "drivers.h"
#include "movegen.h"
#include "search.h"
#include "search_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace marrak::inline MARRAK_RULES_NS::search {
namespace {

// log10(2) / 2: each further move within the margin buys this fraction more time.
constexpr double time_per_candidate = 0.3010299956639812 * 0.5;

// One record per root move, in generation order; value and previous start as root_record's
// defaults.
std::vector<root_record> root_records(const move_list& moves) {
    std::vector<root_record> records(moves.count);
    for (std::uint32_t i = 0; i < moves.count; ++i)
        records[i].position = moves.moves[i];
    return records;
}

// One record searched alone.
int search_record(engine_context& ctx, const engine_position& position, const root_record& record, int d,
                  int alpha, int beta, int side) {
    // Every call reuses the context's one_move list, so root_search sees a root of exactly this
    // move; the index it reports is not needed.
    move_list& one = ctx.tables().one_move;
    one.count = 1;
    one.moves[0] = record.position;
    int index = 0;
    return root_search(ctx, position, one, d, alpha, beta, side, index);
}

void sort_records(std::vector<root_record>& records, int side) {
    // Side 0 maximises, so its best value sorts first. The stable sort keeps the previous order
    // among equal values.
    std::stable_sort(records.begin(), records.end(),
                     side == 0 ? compare_value_descending : compare_value_ascending);
}

// "<head>" then "<move>,<value>  " for every record; the status buffer cuts it.
std::string records_text(const engine_position& position, const std::vector<root_record>& records,
                         std::string text) {
    for (const root_record& r : records) {
        text += text::move_to_text(position, r.position);
        text += ',';
        text += std::to_string(r.value);
        text += "  ";
    }
    return text;
}

std::string head_text(const char* format, double seconds, int d) {
    char head[64];
    std::snprintf(head, sizeof head, format, seconds, d);
    return head;
}

void publish(engine_context& ctx, const std::string& text) {
    text::write_status(ctx.status_buffer(), text);
    ctx.log((text + "\n").c_str());
}

void mark_record(engine_context& ctx, const root_record& record, int side, int d) {
    // Only iterations deeper than 7 mark the line, at d + d / 5 plies capped at 99; for example, d
    // = 20 marks 24.
    if (d > 7) text::mark_pv_entries(ctx, side, record.position, std::min(d + d / 5, 99), false);
}

// Returns the iteration counter at the end; `last_text` receives the last listing.
int allscores_search(engine_context& ctx, const engine_position& position, int side,
                     std::vector<root_record>& records, int max_depth, std::string& last_text) {
    search_control& c = ctx.control();
    const int n = static_cast<int>(records.size());
    int d = 1;
    for (;;) {
        // Stops past max_depth but never before depth 6, and always past depth_cap. With max_depth
        // 5, the deepest iteration run is 5.
        if ((d > max_depth && d > 5) || d > c.depth_cap) break;
        c.iteration = d;
        c.leaves = c.leaf_ply_sum = 0;
        c.max_ply = 0;
        // Saved so that an interrupted iteration can put the last finished values back.
        for (root_record& r : records)
            r.previous = r.value;
        records[0].value = search_record(ctx, position, records[0], d, -win_value, win_value, side);
        mark_record(ctx, records[0], side, d);
        // A stop during the first record's search restores every value at once. Below depth 5 the
        // remaining records are still searched.
        if (playnow_set(c))
            for (root_record& r : records)
                r.value = r.previous;
        int best = records[0].value;
        for (int i = 1; i < n && !(playnow_set(c) && d > 4); ++i) {
            records[i].value = search_record(ctx, position, records[i], d, -win_value, win_value, side);
            mark_record(ctx, records[i], side, d);
            best = side == 0 ? std::max(best, records[i].value) : std::min(best, records[i].value);
        }
        // From depth 5 on, a stop discards the whole iteration and keeps last_text from the one
        // before.
        if (playnow_set(c) && d >= 5) {
            for (root_record& r : records)
                r.value = r.previous;
            break;
        }
        sort_records(records, side);
        last_text = records_text(position, records, head_text("%.1fs, D %d, ", elapsed_seconds(ctx), d));
        publish(ctx, last_text);
        const double elapsed = elapsed_seconds(ctx);
        // Well inside step_limit the next iteration skips a depth; before soft_limit it goes one
        // deeper; after that the search ends.
        if (elapsed < c.step_limit)
            d += 2;
        else if (elapsed < c.soft_limit)
            d += 1;
        else
            break;
    }
    // When the loop ends at its depth test, d is a depth that was never searched.
    return d;
}

} // namespace

bool compare_value_descending(const root_record& a, const root_record& b) {
    return a.value > b.value;
}
bool compare_value_ascending(const root_record& a, const root_record& b) {
    return a.value < b.value;
}

int choose_move_allscores(engine_context& ctx, const engine_position& position, int side,
                          engine_position& chosen, driver_result* result) {
    // start_root fills root_moves and returns their count; a book move ends the request before any
    // search.
    const int n = start_root(ctx, position, side);
    const move_list& moves = ctx.tables().root_moves;
    int code = 0;
    if (play_book_move(ctx, position, side, chosen, code)) return code;
    if (n == 0) return lost_game(ctx, position, side, chosen, result);
    // A single legal move is searched only to depth 5.
    const int max_depth = n == 1 ? 5 : max_iteration;
    std::vector<root_record> records = root_records(moves);
    std::string scores;
    const int d = allscores_search(ctx, position, side, records, max_depth, scores);

    chosen = records[0].position;
    ctx.pv_text() = text::format_pv(ctx, side, position, chosen, d + d / 5);
    publish(ctx, scores + ctx.pv_text());
    set_playnow(ctx.control(), 0);
    if (result) {
        int chosen_index = 0;
        // The records were reordered, so the chosen move's index is found by matching its position
        // in root_moves, with 0 if nothing matches.
        for (int i = 0; i < n; ++i)
            if (history::same_position(moves.moves[i], chosen)) {
                chosen_index = i;
                break;
            }
        *result = driver_result{chosen_index, records[0].value, d};
    }
    // The last argument is 1 only when max_depth exceeds 7, which the single-move cap of 5 never
    // does.
    return ctx.game().game_result(chosen, side, records[0].value, max_depth > 7 ? 1 : 0);
}

std::vector<root_record> score_all_moves(engine_context& ctx, const engine_position& position, int side,
                                         double maxtime, int margin, int fixed_depth, int& margin_out) {
    search_control& c = ctx.control();
    std::vector<root_record> records = root_records(ctx.tables().root_moves);
    const int n = static_cast<int>(records.size());
    margin_out = margin;
    if (n == 0) return records;
    // With a fixed depth, every limit becomes eight times maxtime.
    if (fixed_depth != 0) c.soft_limit = c.step_limit = c.hard_limit = maxtime * 8;
    // Values lie within +-win_value: a wider margin searches the same windows, without overflow.
    const int window_margin = std::clamp(margin, -2 * win_value, 2 * win_value);
    // The iterations before the one before the fixed depth run whatever the time (no depth overflows).
    auto before_fixed = [fixed_depth](int d) { return fixed_depth != 0 && d + 1 < fixed_depth; };
    // candidates counts the moves within margin_out of the best; unchanged counts the iterations
    // in a row in which the first move's value repeated. Both steer the time limits.
    int candidates = 1, unchanged = 0, best = 0;
    int alpha = 0, beta = 0;
    for (int d = 1;;) {
        // depth_cap always ends the deepening; max_iteration and the soft limit do so only from
        // depth 6 on.
        if (d > c.depth_cap || (d > 5 && (d > max_iteration || elapsed_seconds(ctx) > c.soft_limit))) break;
        c.iteration = d;
        c.leaves = c.leaf_ply_sum = 0;
        c.max_ply = 0;
        if (!before_fixed(d)) {
            // Each candidate adds about 0.15 of maxtime: four candidates give a soft limit of 1.60
            // times maxtime and a step limit of 0.80 times. After more than four unchanged
            // iterations the soft limit drops back to maxtime, while the step limit stays.
            c.soft_limit = (1 + candidates * time_per_candidate) * maxtime;
            c.step_limit = c.soft_limit * 0.5;
            if (unchanged > 4) c.soft_limit = maxtime;
        }
        // A stop request is honoured only from depth 5, so shallow iterations always finish.
        const bool stop_counts = d >= 5;
        auto stopped = [&] { return stop_counts && playnow_set(c); };

        // The best so far, in a narrow window widened until its value lies inside.
        root_record& first = records[0];
        // The window is +-5 around the last value and moves 10 past any value that falls outside
        // it: 30 searched in 25..35 that returns 40 is searched again in 25..50.
        alpha = first.value - 5;
        beta = first.value + 5;
        int v;
        for (;;) {
            v = search_record(ctx, position, first, d, alpha, beta, side);
            if (stopped()) break;
            if (v >= beta)
                beta = v + 10;
            else if (v <= alpha)
                alpha = v - 10;
            else
                break;
        }
        first.value = v;
        mark_record(ctx, first, side, d);
        // previous still holds the last finished iteration's value here, set when the candidates
        // were counted.
        unchanged = first.value == first.previous ? unchanged + 1 : 0;
        best = first.value;

        // The others: exactly when they come within the margin (or reach -1), else as a bound.
        for (int i = 1; i < n && !stopped(); ++i) {
            root_record& r = records[i];
            if (side == 0) {
                // alpha never rises above -2, so a value of -1 is always searched exactly. A fail
                // high raises beta to 10 past the value and searches again.
                alpha = std::min(best - window_margin - 1, -2);
                beta = best + 5;
                for (;;) {
                    v = search_record(ctx, position, r, d, alpha, beta, side);
                    if (stopped() || v < beta) break;
                    beta = v + 10;
                }
                if (v < beta) best = std::max(best, v);
                // Reports the margin the window really used. Best 50 with margin 20 pins alpha at
                // -2 and reports 51, while best -30 gives alpha -51 and reports 20.
                margin_out = std::max(best - alpha - 1, margin);
            } else {
                // The mirror for side 1: beta never falls below 2, and a fail low lowers alpha to
                // 10 under the value.
                beta = std::max(best + window_margin + 1, 2);
                alpha = best - 5;
                for (;;) {
                    v = search_record(ctx, position, r, d, alpha, beta, side);
                    if (stopped() || v > alpha) break;
                    alpha = v - 10;
                }
                if (v > alpha) best = std::min(best, v);
                margin_out = std::max(beta - best - 1, margin);
            }
            // Outside its window the value is only a bound, which is enough to show that the move
            // falls short of the margin.
            r.value = v;
            mark_record(ctx, r, side, d);
        }
        char line[160];
        std::snprintf(line, sizeof line, "Mintime %.2f, alpha %d, beta %d, bestval %d, msd %d\n",
                      c.soft_limit, alpha, beta, best, margin_out);
        ctx.log(line);

        // A stopped iteration restores every record, the first included, to its last finished
        // value.
        if (stopped()) {
            for (root_record& r : records)
                r.value = r.previous;
            break;
        }
        candidates = 0;
        for (root_record& r : records) {
            r.previous = r.value;
            if (std::abs(r.value - best) <= margin_out) ++candidates;
        }
        sort_records(records, side);
        publish(ctx, records_text(position, records, head_text("%.1fs, D %d,  ", elapsed_seconds(ctx), d)));
        // A value of 2000 or more either way ends the deepening.
        if (std::abs(best) >= 2000) break;
        const double elapsed = elapsed_seconds(ctx);
        // While d + 1 is below the fixed depth, the search steps by two regardless of time.
        if (before_fixed(d) || elapsed <= c.step_limit)
            d += 2;
        else if (elapsed >= c.soft_limit)
            break;
        else
            d += 1;
    }
    return records;
}

int get_best_moves(engine_context& ctx, const engine_position& position, int side, double maxtime,
                   int* playnow, int info, int margin, move_list* moves, int* values, int fixed_depth,
                   int* margin_out) {
    // Uses the same limits as limits_for, without the cut for info bit 4.
    maxtime = request_seconds(maxtime);
    const double soft = maxtime * 0.5;
    set_request(ctx, playnow, soft, soft, (info & 2) ? maxtime : maxtime * 4);
    ctx.open_endgame_db(ctx.status_buffer());
    begin_search(ctx, position);
    move_list& root = ctx.tables().root_moves;
    // With no legal move, it reports a loss with an empty list and the margin unchanged.
    if (gen::generate_legal(position, root, side) == 0) {
        text::write_status(ctx.status_buffer(), "Lost game");
        if (moves) moves->count = 0;
        if (margin_out) *margin_out = margin;
        return ENGINE_LOSS;
    }
    int used_margin = margin;
    const std::vector<root_record> records =
        score_all_moves(ctx, position, side, maxtime, margin, fixed_depth, used_margin);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (moves) moves->moves[i] = records[i].position;
        if (values) values[i] = records[i].value;
    }
    if (moves) moves->count = static_cast<std::uint32_t>(records.size());
    if (margin_out) *margin_out = used_margin;
    set_playnow(ctx.control(), 0);
    // iteration holds the last depth begun, which sets the PV depth to d + d / 5.
    const int d = ctx.control().iteration;
    ctx.pv_text() = text::format_pv(ctx, side, position, records[0].position, d + d / 5);
    ctx.log((ctx.pv_text() + "\n").c_str());
    return 0;
}

} // namespace marrak::inline MARRAK_RULES_NS::search

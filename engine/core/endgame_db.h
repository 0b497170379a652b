#pragma once
// The endgame databases as the engine uses them: the exact value of a position with its captures
// played out, the check that corrects a searched move, and the move listing with
// distance-to-conversion values. The context identifies and opens them (endgame_db_setup.cpp)
// through its driver entry points, so tests put a scripted one in.

#include "endgame_db_handles.h"
#include "rules.h"
#include "settings.h"

#include <functional>
#include <string>

namespace marrak::inline MARRAK_RULES_NS {

// Closes both databases (each handle once) and forgets them.
void close_endgame_db(endgame_db& db);

// The value of a position for the side to move (side 1: colour 1), with the captures that either
// side has played out first: 0 unknown, 1 win, 2 loss, 3 draw, 4 at best a draw, 5 at least a
// draw. 0 without a handle.
int db_value(egdb_driver* handle, const engine_position& position, int side);

// A searched move that the database corrects (a win thrown away, a draw lost): 1 with the index
// of the first move that keeps the value.
int db_move_check(const endgame_db& db, int side, const engine_position& position, const move_list& moves,
                  int chosen, int& index);

// A won or lost position with distance-to-conversion values: 1 with the chosen move's index, the
// score that judges the game (won for the winner) and the listing in `text`; `distance` (may be
// null) gets the chosen move's distance as the text shows it.
int list_db_moves(const endgame_db& db, const engine_position& position, int side, const move_list& moves,
                  int& index, int& value, std::string& text, int* distance = nullptr);

} // namespace marrak::inline MARRAK_RULES_NS

#pragma once
// The endgame databases an engine context holds: the driver's handles with the piece limits found
// for them, and the driver's entry points. Data only, so that the context can hold them without
// reaching the code that probes them.

#include "egdb/egdb.h"
#include "engine_api.h"
#include "rules.h"

#include <functional>
#include <string>

namespace marrak::inline MARRAK_RULES_NS {

// The driver's two entry points (the exported egdb_identify and egdb_open by default). `open`
// hands the driver's messages to the library's log.
struct egdb_entry_points {
    std::function<int(const char* directory, int* kind, int* pieces)> identify;
    std::function<egdb_driver*(int options, int pieces, int cache_megabytes, const char* directory)> open;
};
// Defined with the context's set-up of its database (endgame_db_setup.cpp).
egdb_entry_points default_egdb_entry_points();

struct endgame_db {
    egdb_driver* handle = nullptr; // the value database, or null
    egdb_driver* mtc = nullptr;    // the distance-to-conversion database, or null
    bool found = false;            // from the last identification
    int kind = -1;
    int found_pieces = 0;
    int usable_pieces = 0; // 0: no database in use
    std::string kind_name; // of the identified database, for the about text
    int side_limit = 0;    // the most pieces a side may have for a probe

    // The driver's value for the side to move (1 win, 2 loss, 3 draw, 4 at best a draw, 5 at
    // least a draw; anything else: not known). 0 without a handle.
    int lookup(const engine_position& position, int side, int conditional) const {
        if (!handle || !handle->lookup) return 0;
        engine_position p = position;
        return handle->lookup(handle, &p, side, conditional);
    }
};

} // namespace marrak::inline MARRAK_RULES_NS

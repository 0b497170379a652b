#pragma once
// The engine's settings with their defaults. The exports' set-up and text commands change them;
// the search reads the depth-and-flag word and the database piece limit.

#include "rules.h"

#include <string>

namespace marrak::inline MARRAK_RULES_NS {

struct engine_settings {
    int hash_megabytes = 16;
    int book = 1;      // 0 off, 1 all kinds, 2 good, 3 best
    int allscores = 0; // non-zero: choose with a score for every move
    int db_megabytes = 0;
    std::string db_path = "db";
    std::string mtc_path;
    int db_pieces = 0; // 0: no limit
    int cl = 5;        // the search's depth-and-flag word
    int p1 = 16, p2 = 0;
    std::string book_file = italian_rules ? "marrak_italian.odb" : "Marrak.odb";
};

// The values the engine works with. The text commands refuse or clamp anything else, and a value
// read from the store outside them is read as the engine will use it, so neither the settings nor
// the store ever hold one the engine would not use. Each gives the value to use, or -1 for none.
constexpr int min_hash_megabytes = 8, max_hash_megabytes = 256;
// The table's size: below 8 gives 8, above 256 gives 256; 0 and below ask for no size at all.
constexpr int usable_hash_megabytes(int megabytes) {
    return megabytes <= 0                   ? -1
           : megabytes < min_hash_megabytes ? min_hash_megabytes
           : megabytes > max_hash_megabytes ? max_hash_megabytes
                                            : megabytes;
}
// 0 off, 1 all kinds, 2 good, 3 best.
constexpr int usable_book_kind(int kind) {
    return kind >= 0 && kind <= 3 ? kind : -1;
}
// Megabytes of database cache, and the database piece limit: 0 (none) or more.
constexpr int usable_count(int n) {
    return n >= 0 ? n : -1;
}

} // namespace marrak::inline MARRAK_RULES_NS

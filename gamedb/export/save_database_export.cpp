#include "gamedb/export/save_database_export.h"

#include "gamedb/store/game_database.h"

// Looked up by name in the running program: the attribute keeps it exported even where a target
// hides its symbols by default.
extern "C" __attribute__((visibility("default"))) int SaveDatabase(TGameDatabase* db) {
    return db && SaveDatabase(*db) ? 1 : 0;
}

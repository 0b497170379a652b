#include "app/export/find_moves_export.h"

#include "app/core/application.h"
#include "rules/movegen_records.h"

// Looked up by name in the running program: the attribute keeps it exported even where a target
// hides its symbols by default. Only the variant is read under the application's guard; the
// generation works on the caller's bytes alone.
extern "C" __attribute__((visibility("default"))) int FindMoves(const signed char* board, int side,
                                                                unsigned char* moves, unsigned char* count) {
    TGameType variant = gtRussian;
    if (!WithInstalledApplication([&](TApplication& app) { variant = app.Session().CurrentVariant(); })) {
        if (count) *count = 0;
        return -1;
    }
    return FindMovesToRecords(reinterpret_cast<const std::int8_t*>(board), side, moves, count, variant);
}

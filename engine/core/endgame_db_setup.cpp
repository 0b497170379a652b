// The context's set-up of its endgame databases: finding them in the settings' folder, opening
// them at a move request and again after the distance-to-conversion folder changed. It lives apart
// from the probing code so that the context, which holds the databases, and the probes, which
// only read them, do not include each other.

#include "commands.h"
#include "context.h"
#include "endgame_db.h"
#include "search_text.h"

#include <algorithm>
#include <cstdio>

namespace marrak::inline MARRAK_RULES_NS {

namespace {

// The driver's messages go to the library's log.
void driver_message(const char* text) {
    if (text) context().log(text);
}

std::string printf_text(const char* pattern, auto... args) {
    char line[512];
    std::snprintf(line, sizeof line, pattern, args...);
    return line;
}

// What this library does with a value database of a kind: the label of its opening message, or
// null when the library uses no database of that kind.
struct kind_use {
    bool known;        // false: the kind cannot be opened at all
    const char* label; // null: no database
};

kind_use use_of_kind(int kind) {
    switch (kind) {
    case 0:
    case 4:
        return {true, italian_rules ? nullptr : "Marrak"};
    case 2:
        return {true, italian_rules ? nullptr : "Trevalo"};
    case 3:
        return {true, "Sarnoth"};
    case 6:
        return {true, italian_rules ? "Sarnoth Italian" : nullptr};
    case 7:
        return {true, italian_rules ? "MarrakItalian" : nullptr};
    default:
        return {false, nullptr};
    }
}

// The most pieces a side may have for the search to ask the database. A Sarnoth database of more
// than six pieces answers five against two only when it holds the seven-piece tables.
int side_limit_of(const endgame_db& db) {
    switch (db.kind) {
    case 2:
        return 4;
    case 3: {
        if (db.usable_pieces <= 6) return 5;
        const engine_position probe{{0x00000003u, (1u << 24) | 0xF0000000u}, 0};
        return db.lookup(probe, 1, 0) == EGDB_WIN ? 7 : 4;
    }
    case 6:
        return db.usable_pieces - 1;
    default:
        return 5;
    }
}

bool is_mtc_kind(int kind) {
    return kind == 1 || kind == 5 || kind == 8;
}

// The name the engine shows for a database kind.
const char* db_kind_name(int kind) {
    switch (kind) {
    case 0:
    case 4:
    case 7:
        return engine_name;
    case 2:
        return "Trevalo";
    case 3:
        return "Sarnoth";
    case 6:
        return "Sarnoth Italian";
    default:
        return "unknown";
    }
}

} // namespace

egdb_entry_points default_egdb_entry_points() {
    return {
        [](const char* directory, int* kind, int* pieces) { return egdb_identify(directory, kind, pieces); },
        [](int options, int pieces, int megabytes, const char* directory) {
            return egdb_open(options, pieces, megabytes, directory, driver_message);
        },
    };
}

void engine_context::identify_endgame_db() {
    engine_context& ctx = *this;
    const engine_settings& s = ctx.settings();
    endgame_db& db = ctx.db();
    ctx.log(printf_text("%s %s\n", engine_name, engine_version).c_str());
    ctx.log(printf_text("dbmbytes %d\ndbpath \"%s\"\nmtcpath \"%s\"\n", s.db_megabytes, s.db_path.c_str(),
                        s.mtc_path.c_str())
                .c_str());
    int kind = -1, pieces = 0;
    const std::string directory = ctx.resolve_path(s.db_path);
    db.found = ctx.egdb().identify && ctx.egdb().identify(directory.c_str(), &kind, &pieces) == 0;
    db.kind = db.found ? kind : -1;
    db.found_pieces = db.found ? std::max(pieces, 0) : 0;
    db.kind_name = db.found ? db_kind_name(kind) : "";
    // A limit below 1 is none.
    db.usable_pieces = s.db_pieces > 0 && s.db_pieces <= db.found_pieces ? s.db_pieces : db.found_pieces;
}

void engine_context::open_endgame_db(char* status_text) {
    engine_context& ctx = *this;
    endgame_db& db = ctx.db();
    const engine_settings& s = ctx.settings();
    if (db.handle || db.usable_pieces == 0) return;
    if (!db.found) {
        text::write_status(status_text, "Cannot find endgame database files.");
        db.usable_pieces = 0;
        ctx.pause_seconds(10);
        return;
    }
    const kind_use use = use_of_kind(db.kind);
    if (use.known && !use.label) {
        db.usable_pieces = 0;
        return;
    }
    if (use.known && ctx.egdb().open) {
        text::write_status(status_text, printf_text("Wait for db init; %s db, %d pieces, %d mb ...",
                                                    use.label, db.usable_pieces, s.db_megabytes));
        const std::string directory = ctx.resolve_path(s.db_path);
        db.handle = ctx.egdb().open(0, db.usable_pieces, s.db_megabytes, directory.c_str());
    }
    if (!db.handle) {
        db.usable_pieces = 0;
        const std::string log_name =
            ctx.log_path().empty() ? (italian_rules ? "marrak_italian.log" : "Marrak.log") : ctx.log_path();
        text::write_status(
            status_text, printf_text("Cannot open endgame db driver.  See %s for details", log_name.c_str()));
        ctx.pause_seconds(10);
        return;
    }
    db.side_limit = side_limit_of(db);
    if (s.mtc_path.empty()) return;
    text::write_status(status_text, printf_text("Checking mtc db; %s", s.mtc_path.c_str()));
    const std::string path = ctx.resolve_path(s.mtc_path);
    int kind = -1, pieces = 0;
    if (ctx.egdb().identify && ctx.egdb().open && ctx.egdb().identify(path.c_str(), &kind, &pieces) == 0 &&
        is_mtc_kind(kind))
        db.mtc = ctx.egdb().open(0, std::min(pieces, db.usable_pieces), 1, path.c_str());
}

void engine_context::reopen_mtc_db() {
    engine_context& ctx = *this;
    endgame_db& db = ctx.db();
    if (!db.mtc) return;
    if (db.mtc->close) db.mtc->close(db.mtc);
    db.mtc = nullptr;
    if (!ctx.egdb().open) return;
    const std::string path = ctx.resolve_path(ctx.settings().mtc_path);
    db.mtc = ctx.egdb().open(0, db.usable_pieces, 1, path.c_str());
}

} // namespace marrak::inline MARRAK_RULES_NS

// vqdb DB.vqb: prints one line per game of a database (see vqdb_dump.h). Opens it read-only; like
// every open where the folder can be written, it first finishes a replacement of the database that
// did not finish (the new database was already decided on), undoes a copy into it that did not
// finish, and removes what killed imports left.
// vqdb --pdn DB.vqb: writes every game as PDN (CP1251, CR LF) to standard output instead.
// Exit status: 0 when every game read, 1 when some are damaged (or the output failed), 2 when it
// cannot be opened.
//
// The database window's whole-database commands, through the same code as the window (each says
// what went wrong on standard error as the window would in a message box, and prints one summary
// line last on standard output):
//   vqdb --copy SRC.vqb DST.vqb      every game of SRC into DST (made when missing): "N games copied"
//   vqdb --match exact|captures [--partial] [--slow] DB.vqb
//                                    Match games on Moves: "L listed, M marked"
//   vqdb --cleanup DB.vqb            CleanUp database: "N games kept"
//   vqdb --sort white|black|year DB.vqb
//                                    Sort games list (and renumber): "N games sorted"
// Exit status: 0 on success, 1 when the command failed (or left damaged games out), 2 for a wrong
// command line or a database that cannot be opened.

#include "gamedb/list/database_commands.h"
#include "gamedb/pdn/pdn_export.h"
#include "gamedb/session/database_session.h"
#include "gamedb/session/session_commands.h"
#include "gamedb/ui_seams/user_prompt.h"
#include "tools/vqdb/vqdb_dump.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Messages on standard error (as UTF-8); questions answered as `yes` says.
class TStderrPrompt final : public IUserPrompt {
  public:
    explicit TStderrPrompt(bool yes = false) : m_yes(yes) {}
    void ShowMessage(const std::string& text) override { std::cerr << "vqdb: " << text << '\n'; }
    bool Confirm(const std::string&) override { return m_yes; }

  private:
    bool m_yes;
};

const char* const Usage = "usage: vqdb [--pdn] DB.vqb\n"
                          "       vqdb --copy SRC.vqb DST.vqb\n"
                          "       vqdb --match exact|captures [--partial] [--slow] DB.vqb\n"
                          "       vqdb --cleanup DB.vqb\n"
                          "       vqdb --sort white|black|year DB.vqb\n";

int UsageError() {
    std::cerr << Usage;
    return 2;
}

// Every game as PDN; the number of games that could not be read, or -1 when the output failed.
int WritePdn(const TGameDatabase& db) {
    int damaged = 0;
    std::vector<std::int32_t> numbers(static_cast<std::size_t>(std::max(db.gameCount, 0)));
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = static_cast<std::int32_t>(i + 1);
    // Games read and written as text on threads of their own; many games to one write.
    TPdnExportFeed feed(db, numbers);
    std::string text;
    const auto flush = [&] {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
        return static_cast<bool>(std::cout);
    };
    TDbStatus status;
    std::string_view game;
    for (std::int32_t n = 1; feed.Next(status, game); ++n) {
        if (status != TDbStatus::Ok) {
            std::cerr << "vqdb: game " << n << " is damaged: not written\n";
            ++damaged;
            continue;
        }
        text += game;
        if (text.size() >= (std::size_t(1) << 20) && !flush()) return -1;
    }
    return flush() && std::cout.flush() ? damaged : -1;
}

int List(const std::string& name, bool pdn) {
    TStderrPrompt prompt;
    TGameDatabase db;
    db.prompt = &prompt;
    SayOpenStatus(prompt, OpenDatabaseFiles(DatabaseFileNames(name), db, TOpenMode::ReadOnly));
    if (!db.open) {
        std::cerr << "vqdb: cannot open " << name << '\n';
        return 2;
    }
    if (pdn) {
        const int damaged = WritePdn(db);
        CloseDatabase(db);
        if (damaged < 0) std::cerr << "vqdb: cannot write the output\n";
        return damaged != 0 ? 1 : 0;
    }
    const int damaged = DumpDatabase(db, std::cout);
    CloseDatabase(db);
    return damaged ? 1 : 0;
}

// A session on the database `name`, as the window opens it, its list every game.
bool OpenSession(TDatabaseSession& s, TStderrPrompt& prompt, const std::string& name, TOpenMode mode) {
    s.GameDatabase.prompt = &prompt;
    SayOpenStatus(prompt, OpenDatabaseFiles(DatabaseFileNames(name), s.GameDatabase, mode));
    if (!s.GameDatabase.open) {
        std::cerr << "vqdb: cannot open " << name << '\n';
        return false;
    }
    ResetGameList(s.GameList, s.GameDatabase);
    return true;
}

// A command that writes needs a database it may write: read-only was said at the open.
bool Writable(const TDatabaseSession& s) {
    if (!s.GameDatabase.readOnly) return true;
    std::cerr << "vqdb: nothing was changed\n";
    return false;
}

int Copy(const std::string& source, const std::string& target) {
    TStderrPrompt prompt(true); // "Create new?": yes
    TDatabaseSession s;
    if (!OpenSession(s, prompt, source, TOpenMode::ReadOnly)) return 2;
    SetAllSelected(s.GameList, true);
    s.GameDatabase.currentGame = 1;
    const TCopyResult r = CopyCommand(s, target);
    switch (r.status) {
    case TCopyStatus::Copied:
    case TCopyStatus::NothingChosen: // an empty source: nothing to copy
        std::cout << r.copied << " games copied\n";
        return r.unreadable > 0 ? 1 : 0;
    case TCopyStatus::SameDatabase:
        std::cerr << "vqdb: " << target << " is the database copied from: nothing was copied\n";
        return 1;
    default:
        return 1; // said why
    }
}

int Match(const std::vector<std::string>& args) {
    TDuplicateOptions options;
    std::optional<std::string> name;
    bool kind = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!kind && (a == "exact" || a == "captures")) {
            options.withoutCaptures = a == "captures";
            kind = true;
        } else if (a == "--partial") {
            options.partialLength = true;
        } else if (a == "--slow") {
            options.fast = false;
        } else if (i + 1 == args.size() && kind && !a.starts_with("--")) {
            name = a;
        } else {
            return UsageError();
        }
    }
    if (!kind || !name) return UsageError();
    TStderrPrompt prompt;
    TDatabaseSession s;
    if (!OpenSession(s, prompt, *name, TOpenMode::ReadWrite)) return 2;
    if (!Writable(s)) return 1;
    const TDuplicateResult r = MatchCommand(s, options);
    std::cout << r.listed << " listed, " << r.marked << " marked\n";
    return r.status == TDbStatus::Ok && r.unreadable == 0 ? 0 : 1;
}

int CleanUp(const std::string& name) {
    TStderrPrompt prompt;
    TDatabaseSession s;
    if (!OpenSession(s, prompt, name, TOpenMode::ReadWrite)) return 2;
    if (!Writable(s)) return 1;
    const TCleanUpResult r = CleanUpCommand(s);
    std::cout << r.kept << " games kept\n";
    return r.status == TDbStatus::Ok ? 0 : 1;
}

int Sort(const std::string& key, const std::string& name) {
    const TSortKind kind = key == "white"   ? TSortKind::White
                           : key == "black" ? TSortKind::Black
                           : key == "year"  ? TSortKind::YearTournament
                                            : TSortKind{};
    if (kind == TSortKind{}) return UsageError();
    TStderrPrompt prompt;
    TDatabaseSession s;
    if (!OpenSession(s, prompt, name, TOpenMode::ReadWrite)) return 2;
    if (!Writable(s)) return 1;
    const TSortListResult r = SortCommand(s, kind);
    if (r.status != TDbStatus::Ok) return 1; // said why
    std::cout << s.GameDatabase.gameCount << " games sorted\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && !args[0].starts_with("--")) return List(args[0], false);
    if (args.size() == 2 && args[0] == "--pdn") return List(args[1], true);
    if (args.size() == 3 && args[0] == "--copy") return Copy(args[1], args[2]);
    if (args.size() >= 3 && args[0] == "--match") return Match({args.begin() + 1, args.end()});
    if (args.size() == 2 && args[0] == "--cleanup") return CleanUp(args[1]);
    if (args.size() == 3 && args[0] == "--sort") return Sort(args[1], args[2]);
    return UsageError();
}

// What the database side says reaches the user in the user's language: each kind of message, made
// the way the program makes it (imports, opens, copies, matches, exports, the tree), said in Russian
// with no English left but file names and the system's own texts.

#include "chb_test_file.h"
#include "gamedb/book/book_builder.h"
#include "gamedb/chb/chb_import.h"
#include "gamedb/list/database_commands.h"
#include "gamedb/pdn/pdn_export.h"
#include "gamedb/pdn/pdn_import.h"
#include "gamedb/session/database_session.h"
#include "gamedb/session/session_commands.h"
#include "gamedb_test_util.h"
#include "tests/support/language_check.h"

#include <functional>

using namespace gamedb_test;

namespace {

// Asks to stop once it has been stepped `steps` times.
class TCancelAfter final : public IProgress {
  public:
    // With steps 1, CancelRequested turns true after the first StepProgress; BeginProgress and
    // EndProgress count nothing.
    explicit TCancelAfter(int steps) : m_steps(steps) {}
    void BeginProgress(const std::string&, const std::string&, std::int64_t, std::int64_t) override {}
    void StepProgress(std::int64_t, std::int64_t) override { ++m_stepped; }
    void EndProgress() override {}
    // A count of 0 would ask to stop before any step.
    bool CancelRequested() const override { return m_stepped >= m_steps; }

  private:
    int m_steps;
    int m_stepped = 0;
};

// Each case makes its files under its own names in the shared test folder, so the cases run one
// after another without meeting each other's files.
class MessagesInLanguage : public TDbTest {
  protected:
    // A PDN file of `games` games of one move each.
    std::string PdnFile(const std::string& name, int games) const {
        std::string text;
        for (int i = 0; i < games; ++i)
            text += "[Event \"e\"]\n1. c3-d4 *\n\n";
        WriteText(Path(name), text);
        return Path(name);
    }
    // A CHB file of `records` games of four moves.
    std::string ChbFile(const std::string& name, int records) const {
        chb_test::TGameRecord g;
        g.codes = {0x049B, 0x0B64, 0x06ED, 0x0DA4};
        // records + 1 copies of the same game are made and the first is replaced by a junk record,
        // so the file holds the junk record followed by `records` games.
        std::vector<chb_test::Record> r(std::size_t(records) + 1, chb_test::MakeRecord(g));
        r[0] = chb_test::JunkRecord();
        chb_test::WriteRecords(Path(name), r);
        return Path(name);
    }
    // A database of `games` random games, each of the first `copies` followed later by a copy.
    std::string Database(const std::string& name, int games, int copies = 0) const {
        std::vector<std::unique_ptr<TGame>> written;
        EXPECT_TRUE(test_support::WriteRandomDatabase(Path(name), games, 3, {}, &written));
        // The copies are appended after all the random games, which gives the matcher duplicates
        // that are known in advance.
        if (copies > 0) {
            TGameDatabase db;
            EXPECT_EQ(OpenDatabase(Path(name), db), TOpenResult::Opened);
            for (int i = 0; i < copies; ++i) {
                // A copy is written so that the game in `written` is left as it was.
                TGame copy = *written[std::size_t(i)];
                EXPECT_EQ(WriteGame(copy, 0, db, false), TDbStatus::Ok);
            }
            CloseDatabase(db);
        }
        return Path(name);
    }
};

TEST_F(MessagesInLanguage, EveryKindOfMessageIsSaidInRussian) {
    struct TCase {
        const char* name;
        std::function<void()> run;
    };
    const TCase cases[] = {
        {"a PDN import over a database, one game not read whole",
         [&] {
             Database("old.vqb", 3);
             WriteText(Path("old.pdn"), "[Event \"a\"]\n1. c3-d4 x9-z9 *\n\n[Event \"b\"]\n1. c3-d4 *\n");
             // This answers yes to the first question the import asks over the existing old.vqb;
             // any later question gets the default No.
             prompt.answers = {true};
             ImportPdnDatabase(Path("old.pdn"), "", gtRussian, prompt, SilentProgress());
         }},
        {"a PDN import cancelled",
         [&] {
             TCancelAfter stop(1);
             // The import is stopped after its first progress step out of 150 games, so it ends as
             // cancelled.
             ImportPdnDatabase(PdnFile("many.pdn", 150), "", gtRussian, prompt, stop);
         }},
        {"a CHB import into a new database, a record damaged",
         [&] {
             chb_test::TGameRecord bad;
             bad.codes = {0x049B, 0x0000};
             chb_test::WriteRecords(Path("bad.chb"), {chb_test::JunkRecord(), chb_test::MakeRecord(bad)}, 7);
             ImportChbFile(Path("bad.chb"), Path("bad.vqb"), gtRussian, prompt);
         }},
        {"a CHB import into the open database, cancelled",
         [&] {
             TGameDatabase db;
             db.prompt = &prompt;
             // The prompt is set before creating, so the open database's messages also reach the
             // script.
             ASSERT_TRUE(CreateDatabase(Path("open.vqb"), db));
             TCancelAfter stop(1);
             ImportChbDatabase(ChbFile("many.chb", 250), db, gtRussian, stop);
             CloseDatabase(db);
         }},
        {"a CHB import in a variant of the 10x10 board",
         [&] { ImportChbFile(ChbFile("one.chb", 1), Path("one.vqb"), gtInternational, prompt); }},
        {"an open without the name file",
         [&] {
             Database("nonames.vqb", 2);
             // Removing the name file leaves the index without its names, for the open to report.
             std::filesystem::remove(Path("nonames.vqn"));
             TGameDatabase db;
             db.prompt = &prompt;
             OpenDatabase(Path("nonames.vqb"), db);
             CloseDatabase(db);
         }},
        {"an open of an index cut short",
         [&] {
             Database("cut.vqb", 2);
             Bytes index = ReadBytes(Path("cut.vqb"));
             // Seven bytes off the end leave the index cut short.
             index.resize(index.size() - 7);
             WriteBytes(Path("cut.vqb"), index);
             TGameDatabase db;
             db.prompt = &prompt;
             OpenDatabase(Path("cut.vqb"), db);
             CloseDatabase(db);
         }},
        {"an open of a folder",
         [&] {
             // A folder with a database's name, which the open cannot read as a file.
             std::filesystem::create_directory(Path("folder.vqb"));
             TGameDatabase db;
             db.prompt = &prompt;
             OpenDatabase(Path("folder.vqb"), db);
         }},
        {"a database to create, declined",
         [&] {
             TGameDatabase db;
             db.prompt = &prompt;
             // No answer is queued, so Confirm returns false and the creation is declined.
             OpenOrCreateDatabase(DatabaseFileNames(Path("missing.vqb")), db, prompt);
         }},
        {"a copy into a database opened read-only, and a copy cancelled",
         [&] {
             Database("from.vqb", 120);
             Database("ro.vqb", 2);
             Bytes index = ReadBytes(Path("ro.vqb"));
             index.resize(index.size() - 7);
             WriteBytes(Path("ro.vqb"), index);
             TGameDatabase from;
             from.prompt = &prompt;
             ASSERT_EQ(OpenDatabase(Path("from.vqb"), from), TOpenResult::Opened);
             TGameList list;
             ResetGameList(list, from);
             for (TGameListEntry& e : list.Entries())
                 e.selected = 1;
             // The cut index makes this copy meet a database opened read-only; the second copy
             // below goes to a new to.vqb and is stopped after one step.
             CopyListedGames(from, list, 1, Path("ro.vqb"));
             TCancelAfter stop(1);
             prompt.answers = {true}; // to "Create new?"
             CopyListedGames(from, list, 1, Path("to.vqb"), stop);
             CloseDatabase(from);
         }},
        {"matching cancelled part-way, and before any game was compared",
         [&] {
             TDatabaseSession s;
             s.GameDatabase.prompt = &prompt;
             ASSERT_EQ(OpenDatabase(Database("dups.vqb", 400, 300), s.GameDatabase), TOpenResult::Opened);
             TDuplicateOptions options;
             options.fast = false;
             for (int steps : {3, 1}) {
                 TCancelAfter stop(steps);
                 // stop lives only for one pass of the loop; steps 3 stops part-way and steps 1
                 // stops before any game is compared.
                 s.progress = &stop;
                 MatchCommand(s, options);
             }
             // The session's pointer is cleared because the object it pointed to is already gone.
             s.progress = nullptr;
         }},
        {"a PDN export cancelled, and the tree build cancelled",
         [&] {
             TGameDatabase db;
             db.prompt = &prompt;
             ASSERT_EQ(OpenDatabase(Database("export.vqb", 150), db), TOpenResult::Opened);
             std::vector<std::int32_t> games;
             for (std::int32_t n = 1; n <= 150; ++n)
                 games.push_back(n);
             TCancelAfter stop(1);
             // The export returns its message rather than showing it, so the test passes it to the
             // prompt to have it checked.
             prompt.ShowMessage(ExportPdnGames(db, games, Path("export.pdn"), stop).message);
             // The last argument answers true at once, which this case takes as the tree build
             // being cancelled.
             BuildBookFile(Path("tree.cbk"), db, games, nullptr, prompt, [] { return true; });
             CloseDatabase(db);
         }},
    };
    // Russian is set once for all the cases; each case clears only what the prompt has recorded.
    test_support::TLanguageScope russian(langRussian);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.messages.clear();
        prompt.questions.clear();
        c.run();
        // Questions and messages are checked alike, and at least one must be said, so a case that
        // says nothing cannot pass by default.
        std::vector<std::string> said = prompt.questions;
        said.insert(said.end(), prompt.messages.begin(), prompt.messages.end());
        ASSERT_FALSE(said.empty());
        for (const std::string& text : said) {
            EXPECT_FALSE(text.empty());
            // LatinWords must find no word at all in each text, so any English word left in a
            // message fails it.
            EXPECT_EQ(test_support::LatinWords(text), std::vector<std::string>{}) << text;
        }
    }
}

} // namespace

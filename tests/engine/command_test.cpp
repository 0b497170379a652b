// The text commands of the Italian library's core: the command table, hostile input, the about
// text and the position text; both libraries loaded together keep their settings apart.

#include "command_cases.h"
#include "engine_test_util.h"
#include "registry.h"

#include <filesystem>
#include <unistd.h>

using command_cases::fixture;

// Runs the shared table with the Italian library's game type, 22, and its name.
TEST(EngineCommand, Table) {
    command_cases::run_table("22", "Marrak Italian");
}

// The two sets first give dbpath and book values other than their defaults, so a hostile command
// that reset settings to defaults would also be caught.
TEST(EngineCommand, HostileInputChangesNothing) {
    fixture f;
    std::string reply;
    f.run("set dbpath db", reply);
    f.run("set book 3", reply);
    const std::string store = f.store();
    const std::string names[] = {"hashsize", "book",   "allscores", "dbmbytes",
                                 "cl",       "dbpath", "mtcpath",   "bookfile"};
    std::vector<std::string> before;
    for (const auto& n : names)
        before.push_back(f.get(n));

    // Every byte value from 1 to 255 goes into one command; 0 is left out because it would end the
    // C string early.
    std::string all_bytes;
    for (int c = 1; c < 256; ++c)
        all_bytes += static_cast<char>(c);
    struct hostile {
        std::string command;
        int result;
        std::string reply; // empty: only its length is checked
    };
    // Over-long values are refused whole rather than cut. A name echoed in a reply is cut to its
    // first 79 characters, as the w100 and huge rows expect, and w79 plus one digit gives an
    // 80-digit number.
    const std::string w79(79, '1'), w80(80, 'a'), w88(88, 'b'), w100(100, 'c'), w104(104, 'd'),
        huge(100000, 'e');
    // A number must be a whole decimal int. A trailing letter, a hex prefix, a lone sign and
    // values one past the 32-bit range (2147483648, -2147483649) are all refused. Tabs and
    // newlines separate words just as spaces do.
    const hostile rows[] = {
        {"set hashsize " + w80, 1, "Unrecognized set command 'hashsize', ignored"},
        {"set dbpath " + w80, 1, "Unrecognized set command 'dbpath', ignored"},
        {"set mtcpath " + w104, 1, "Unrecognized set command 'mtcpath', ignored"},
        {"set bookfile " + w88, 1, "Unrecognized set command 'bookfile', ignored"},
        {"set dbpath " + huge, 1, "Unrecognized set command 'dbpath', ignored"},
        {"set " + w100 + " 5", 1, "Unrecognized set command '" + std::string(79, 'c') + "', ignored"},
        {"get " + huge, 1, "Unrecognized get command '" + std::string(79, 'e') + "', ignored"},
        {huge, 0, "Unrecognized command '" + std::string(79, 'e') + "', ignored"},
        {"set hashsize " + w79 + "1", 1, "Unrecognized set command 'hashsize', ignored"},
        {"set hashsize", 1, "Unrecognized set command 'hashsize', ignored"},
        {"set hashsize 12x", 1, "Unrecognized set command 'hashsize', ignored"},
        {"set book 0x10", 1, "Unrecognized set command 'book', ignored"},
        {"set cl 2147483648", 1, "Unrecognized set command 'cl', ignored"},
        {"set allscores -2147483649", 1, "Unrecognized set command 'allscores', ignored"},
        {"set dbmbytes 99999999999999999999", 1, "Unrecognized set command 'dbmbytes', ignored"},
        {"set book -", 1, "Unrecognized set command 'book', ignored"},
        {"set dbpath", 1, "Unrecognized set command 'dbpath', ignored"},
        {"\t set\tbook\n\n12a", 1, "Unrecognized set command 'book', ignored"},
        {all_bytes, 0, ""},
        {"staticevaluation W:W99999999999999999999,K0,33:B" + huge, 1,
         "This engine does not use static evaluation\n"},
    };
    for (const hostile& r : rows) {
        // Only the first 40 characters label a failure, which keeps the 100000-character commands
        // out of the message.
        SCOPED_TRACE(r.command.substr(0, 40));
        EXPECT_EQ(f.run(r.command, reply), r.result);
        if (!r.reply.empty()) {
            EXPECT_EQ(reply, r.reply);
        }
    }
    // The store and every read-back must match the snapshot taken before the hostile rows.
    EXPECT_EQ(f.store(), store);
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(f.get(names[i]), before[i]) << names[i];
    // Null pointers: no crash, and nothing written.
    EXPECT_EQ(marrak::run_engine_command(*f.ctx, nullptr, nullptr), 0);
    // A recognised command still runs and returns 1 when there is no buffer to reply into.
    EXPECT_EQ(marrak::run_engine_command(*f.ctx, "get book", nullptr), 1);
    char buffer[ENGINE_STATUS_TEXT_SIZE];
    // A null command is handled as an empty one and gets the empty-command reply in the buffer.
    EXPECT_EQ(marrak::run_engine_command(*f.ctx, nullptr, buffer), 0);
    EXPECT_STREQ(buffer, "Unrecognized command '', ignored");
}

// Checks the about reply of a fresh context first. It then fills the database, buffer, book and
// mtc fields by hand and calls format_about_text directly, so each optional line is produced by
// formatting alone, without any open path.
TEST(EngineCommand, AboutText) {
    fixture f;
    std::string reply;
    f.run("about", reply);
    EXPECT_EQ(
        reply,
        "Marrak Italian 1.15v -- March 14, 2006\nby Fenwold <marrak@fenwold.example>\n\n"
        "Not using an endgame database.\nNot using an opening book database\nUsing 16mb for hashtable.\n");
    f.ctx->db().usable_pieces = 8;
    f.ctx->db().kind_name = "WTD";
    f.ctx->settings().db_megabytes = 64;
    f.ctx->book().loaded = true;
    f.ctx->book().version = "2.10";
    f.ctx->book().positions = 1234;
    // A zeroed driver whose address only serves to make the mtc line appear.
    egdb_driver mtc{};
    f.ctx->db().mtc = &mtc;
    EXPECT_EQ(marrak::format_about_text(*f.ctx),
              "Marrak Italian 1.15v -- March 14, 2006\nby Fenwold <marrak@fenwold.example>\n\n"
              "Using the WTD 8-piece endgame database and 64mb for database buffers.\n"
              "Opening book database version 2.10 with 1234 positions\nUsing 16mb for hashtable.\n"
              "Using the mtc database\n");
    // Cleared so the context does not keep the address of the local driver after the test ends.
    f.ctx->db().mtc = nullptr;
}

TEST(EngineCommand, PositionText) {
    struct row {
        const char* text;
        int side;
        engine_position expected;
    };
    // Italian numbering: square n is bit (n - 1) ^ 3.
    const auto bit = [](int n) { return 1u << ((n - 1) ^ 3); };
    // For example, square 1 maps to bit 0 ^ 3 = 3 and square 22 to bit 21 ^ 3 = 22. The rows show
    // that a king goes into both its colour mask and the king mask, that '.' ends a colour's list,
    // and that the numbers 0, 33 and 999999999999 are dropped while 5 is kept.
    const row rows[] = {
        {"B:W21,K22:B1,2", 0, {{bit(1) | bit(2), bit(21) | bit(22)}, bit(22)}},
        {"W:WK32.B1", 1, {{bit(1), bit(32)}, bit(32)}},
        {"W:W0,33,999999999999,5:B", 1, {{0, bit(5)}, 0}},
        {"", 1, {{0, 0}, 0}},
        {"B", 0, {{0, 0}, 0}},
        {"W:7,8", 1, {{0, 0}, 0}}, // numbers before a colour belong to none
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        // Starts at -1, so a parser that never sets the side fails the check.
        int side = -1;
        const engine_position p = marrak::parse_fen_position(r.text, side);
        EXPECT_EQ(side, r.side);
        EXPECT_TRUE(engine_test::same(p, r.expected));
    }
}

// Keys match regardless of case, so the lowercase "hashsize" line is both read and rewritten. A
// write replaces the key's line in place, even when the kind changes from dword to sz. Keys not
// yet present are appended, and unrelated or broken lines are kept.
TEST(Registry, ReadsWritesAndKeepsOtherLines) {
    test_support::TTempDir dir("engine_registry");
    const std::string path = dir.File("Fenwold/Marrak.reg");
    marrak::registry_store reg(path);
    int n = 5;
    std::string s = "keep";
    // With no file yet, reads fail and leave n and s untouched.
    EXPECT_FALSE(reg.read_dword("HashSize", n));
    EXPECT_FALSE(reg.read_string("DBPath", s, 99));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(s, "keep");
    std::filesystem::create_directories(dir.Path() / "Fenwold");
    ASSERT_TRUE(
        test_support::WriteText(path, "Other=sz:value\nbroken line\nhashsize=dword:12x\nDBPath=dword:3\n"
                                      "MtcPath=sz:" +
                                          std::string(104, 'm') + "\nUseBook=dword:2"));
    // This fails on the lowercase line "hashsize=dword:12x", because key matching ignores case.
    EXPECT_FALSE(reg.read_dword("HashSize", n));      // not a whole number
    EXPECT_FALSE(reg.read_string("DBPath", s, 99));   // the wrong kind
    // The limit is the largest length allowed: 104 characters fail at 103 and succeed at 104.
    EXPECT_FALSE(reg.read_string("MtcPath", s, 103)); // too long
    EXPECT_TRUE(reg.read_string("MtcPath", s, 104));
    EXPECT_EQ(s.size(), 104u);
    EXPECT_TRUE(reg.read_dword("UseBook", n));
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(reg.write_dword("HashSize", 64));
    EXPECT_TRUE(reg.write_string("DBPath", "db"));
    EXPECT_TRUE(reg.write_dword("AllScores", 1));
    // A value holding a newline would split its line, so it is refused and the file keeps
    // "DBPath=sz:db".
    EXPECT_FALSE(reg.write_string("DBPath", "two\nlines"));
    // The last line, which had no newline before, gains one when AllScores is appended after it.
    EXPECT_EQ(test_support::ReadText(path),
              "Other=sz:value\nbroken line\nHashSize=dword:64\nDBPath=sz:db\nMtcPath=sz:" +
                  std::string(104, 'm') + "\nUseBook=dword:2\nAllScores=dword:1\n");
    // No store at all: reads fail, writes do nothing.
    marrak::registry_store none;
    EXPECT_FALSE(none.write_dword("HashSize", 1));
    EXPECT_FALSE(none.read_dword("HashSize", n));
}

// Relative paths resolve against the folder that was current at the context's first command, even
// after the process changes folder. Absolute paths are returned as given.
TEST(EngineCommand, RelativeBookPathFollowsTheFirstFolder) {
    test_support::TTempDir dir("engine_cwd");
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    fixture f;
    std::string reply;
    f.run("get book", reply); // the set-up notes this folder
    std::filesystem::create_directories(dir.Path() / "Bases");
    std::filesystem::current_path(dir.Path() / "Bases");
    EXPECT_EQ(f.ctx->resolve_path("book.odb"), dir.Path().string() + "/book.odb");
    EXPECT_EQ(f.ctx->resolve_path("/abs/book.odb"), "/abs/book.odb");
    // EXPECT failures do not abort the test, so the working folder is always restored for later
    // tests.
    std::filesystem::current_path(saved);
}

// Loads both shared libraries into one process and calls each one's exported enginecommand. A hash
// size set through one library must not show in the other, and each library must write only its
// own store file.
TEST(EngineLibraries, CommandsKeepEachLibrarysSettings) {
    engine_test::library english("libMarrak.so"), italian("libmarrak_italian.so");
    ASSERT_TRUE(english.loaded() && italian.loaded());
    const auto en = english.function<enginecommand_fn>("enginecommand");
    const auto it = italian.function<enginecommand_fn>("enginecommand");
    ASSERT_TRUE(en && it);
    char reply[ENGINE_STATUS_TEXT_SIZE];
    EXPECT_EQ(en("set hashsize 32", reply), 1);
    EXPECT_STREQ(reply, "hashsize set to 32mb");
    it("get hashsize", reply);
    EXPECT_STREQ(reply, "16");
    en("get hashsize", reply);
    EXPECT_STREQ(reply, "32");
    it("get gametype", reply);
    EXPECT_STREQ(reply, "22");
    en("get gametype", reply);
    EXPECT_STREQ(reply, "21");
    // Each library writes its own store, below the folder this test program set.
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    EXPECT_NE(test_support::ReadText(config + "/Fenwold/Marrak.reg").find("HashSize=dword:32\n"),
              std::string::npos);
    // The Italian store must not hold a HashSize line at all.
    EXPECT_EQ(test_support::ReadText(config + "/Fenwold/MarrakItalian.reg").find("HashSize"),
              std::string::npos);
    // Writes 16 back through the English library, so its store is left at that value for whatever
    // reads it next.
    en("set hashsize 16", reply);
}

// A store another program or an older engine wrote: a value the engine would not use is read as
// the one it will use (the table's nearest size) or as the default, never kept as it stands.
TEST(EngineSetUp, AStoreWithJunkIsReadAsTheEngineUsesIt) {
    struct TRow {
        const char* store;
        int hash, book, db_megabytes;
    };
    // Traced: hash sizes -1 and 0 fall back to 16, 3 becomes 8 and 100000 becomes 256. Book kinds
    // 77 and -1 fall back to 1, while 0 and 3 are kept. Database buffer sizes -5 and 0 read as 0,
    // while 12 is kept.
    const TRow rows[] = {
        {"HashSize=dword:-1\nUseBook=dword:77\nDBMbytes=dword:-5\n", 16, 1, 0},
        {"HashSize=dword:0\nUseBook=dword:-1\nDBMbytes=dword:0\n", 16, 1, 0},
        {"HashSize=dword:3\nUseBook=dword:0\nDBMbytes=dword:12\n", 8, 0, 12},
        {"HashSize=dword:100000\nUseBook=dword:3\n", 256, 3, 0},
    };
    test_support::TTempDir dir("engine_junk_store");
    const auto saved = std::filesystem::current_path();
    // With files on, init writes its log under the current folder, as the next test shows, so the
    // working folder is moved into the temporary one.
    std::filesystem::current_path(dir.Path());
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.store);
        const std::string store = dir.File("Engine.reg");
        ASSERT_TRUE(test_support::WriteText(store, r.store));
        marrak::engine_context ctx;
        ctx.use_files(true);
        ctx.registry().set_path(store);
        ctx.init();
        EXPECT_EQ(ctx.settings().hash_megabytes, r.hash);
        // Both the stored setting and the hash table's actual size must equal the settled value.
        EXPECT_EQ(ctx.hash().megabytes(), r.hash);
        EXPECT_EQ(ctx.settings().book, r.book);
        EXPECT_EQ(ctx.settings().db_megabytes, r.db_megabytes);
        char buffer[ENGINE_STATUS_TEXT_SIZE];
        marrak::run_engine_command(ctx, "get hashsize", buffer);
        // "get hashsize" must report that same settled value.
        EXPECT_EQ(std::string(buffer), std::to_string(r.hash));
    }
    std::filesystem::current_path(saved);
}

// init reads the store and takes the current folder's "Engines" subfolder as its prefix when that
// folder exists. It opens the log there and appends a Version entry after the store's existing
// lines.
TEST(EngineSetUp, ReadsTheStoreStartsTheLogAndWritesTheVersion) {
    test_support::TTempDir dir("engine_setup");
    std::filesystem::create_directories(dir.Path() / "Engines");
    const std::string store = dir.File("Fenwold/MarrakItalian.reg");
    std::filesystem::create_directories(dir.Path() / "Fenwold");
    ASSERT_TRUE(test_support::WriteText(store, "HashSize=dword:32\nUseBook=dword:3\nAllScores=dword:1\n"
                                               "DBPath=sz:mydb\nMtcPath=sz:" +
                                                   std::string(104, 'm') + "\nOther=sz:kept\n"));
    const std::string log_file = dir.File("Engines/marrak_italian.log");
    ASSERT_TRUE(test_support::WriteText(log_file, "an earlier process\n"));
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    {
        marrak::engine_context ctx;
        ctx.use_files(true);
        ctx.registry().set_path(store);
        ctx.init();
        std::filesystem::current_path(saved); // the host moves on; the log stays where it was
        EXPECT_EQ(ctx.engine_prefix(), "Engines/");
        EXPECT_EQ(ctx.log_path(), log_file);
        EXPECT_EQ(ctx.hash().megabytes(), 32);
        EXPECT_EQ(ctx.settings().book, 3);
        EXPECT_EQ(ctx.settings().allscores, 1);
        EXPECT_EQ(ctx.settings().db_path, "mydb");
        EXPECT_EQ(ctx.settings().mtc_path, ""); // stored over its limit: missing
        ctx.log("after the move\n");
        // The earlier process's line is gone, so init starts the log afresh and first records the
        // version and the settings it read.
        EXPECT_EQ(test_support::ReadText(log_file),
                  "Marrak Italian 1.15v\ndbmbytes 0\ndbpath \"mydb\"\nmtcpath \"\"\n"
                  "hashsize 32\nafter the move\n");
        // Version is appended after the unrelated Other line, which is kept.
        EXPECT_NE(test_support::ReadText(store).find("Other=sz:kept\nVersion=sz:1.15v\n"), std::string::npos);
    }
    // Without a store: the defaults, and no log prefix without the folder.
    test_support::TTempDir empty("engine_setup_empty");
    // This folder has no "Engines" subfolder, so the prefix is empty and the log goes in the
    // folder itself.
    std::filesystem::current_path(empty.Path());
    {
        marrak::engine_context ctx;
        ctx.use_files(true);
        // No set_path call here, so there is no store and init settles on the defaults 16, 1 and
        // "db".
        ctx.init();
        EXPECT_EQ(ctx.engine_prefix(), "");
        EXPECT_EQ(ctx.log_path(), empty.File("marrak_italian.log"));
        EXPECT_EQ(ctx.hash().megabytes(), 16);
        EXPECT_EQ(ctx.settings().book, 1);
        EXPECT_EQ(ctx.settings().db_path, "db");
    }
    std::filesystem::current_path(saved);
}

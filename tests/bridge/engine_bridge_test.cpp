// The engine bridge against the stand-in libraries: binding, the start-up commands, moves in every
// orientation, every hostile answer, and the Oskeen texts, analysis and search information.

#include "bridge_test_util.h"
#include "tests/app/session_fixture.h"
#include "tests/support/positions.h"
#include "tests/support/random_games.h"

#include "app/core/language.h"
#include "app/core/main_timer.h"
#include "rules/movegen.h"

#include <cstring>
#include <future>

using namespace bridge_test;
using test_support::BoardFromSquares;

namespace {

// Runs the engine bridge against the stub engine libraries and checks what each request returns,
// what each stub logs, which diagnostics and messages appear and what engine information arrives.
// Each test scripts a stub's behaviour, then makes a request through Move or Think and compares
// the answer with the program's own move generator, FindMoves. Move and Think call GetEngineMove
// and ThinkOutsideEngine inside OnEngineThread, passing the engines' RequestStop, so the bridge
// runs on the thread that analysis uses. SetUp starts every test from the start position in the
// Russian game. Table-driven tests vary one input per row, and SCOPED_TRACE names the row that
// fails.
class Bridge : public StubBridgeTest {
  protected:
    // Resets the game after the base set-up, so each test starts on the same start position
    // whatever the previous test left.
    void SetUp() override {
        StubBridgeTest::SetUp();
        ResetGame(StartPosition64, 0, gtRussian, true);
    }
    // A request made on the engine thread, as the analysis thread would make it.
    bool Move(int kind, const TBoard& board, int side, TMove& move, double seconds = 1) {
        bool got = false;
        // got and move are captured by reference and read once OnEngineThread has returned.
        OnEngineThread(Engines(), [&] {
            got = m_bridge.GetEngineMove(kind, board, side, move, seconds, Engines().RequestStop());
        });
        return got;
    }
    // The Oskeen request takes its budget in milliseconds, not seconds, and otherwise follows the
    // same thread pattern as Move.
    bool Think(const TBoard& board, int side, std::int32_t ms, TMove& move) {
        bool got = false;
        OnEngineThread(Engines(), [&] {
            got = m_bridge.ThinkOutsideEngine(board, side, ms, move, Engines().RequestStop());
        });
        return got;
    }
};

// Value-initialising the script leaves every field this helper does not set, such as board, move
// and flood_status, at zero.
stub_plugin_script PluginScript(int mode, int variant = 2) {
    stub_plugin_script s{};
    s.mode = mode;
    s.variant = variant;
    return s;
}

// snprintf cuts the text to fit s.text and always ends it with a terminator.
stub_oskeen_script OskeenScript(int mode, const char* text = "") {
    stub_oskeen_script s{};
    s.mode = mode;
    std::snprintf(s.text, sizeof s.text, "%s", text);
    return s;
}

// Gives a default TMove when the side has no legal move, the same value the failing requests are
// compared with.
TMove FirstLegal(const TBoard& b, int side, TGameType v) {
    TMoveList list;
    FindMoves(b, side, list, v);
    return list.empty() ? TMove{} : list.front();
}

// A move counts as legal only if SameMove matches it against an entry in the FindMoves list for
// that side and variant.
bool IsLegal(const TBoard& b, int side, TGameType v, const TMove& m) {
    TMoveList list;
    FindMoves(b, side, list, v);
    for (const TMove& l : list)
        if (l.SameMove(m)) return true;
    return false;
}

} // namespace

// All four stub libraries must load, and kinds 0 to 4 must all be available after the fixture's
// Bind, with no diagnostic line.
TEST_F(Bridge, StubsAreThere) {
    for (const TStub* s : {&trevalo, &marrak, &italian, &oskeen})
        ASSERT_TRUE(s->Loaded()) << s->Error();
    for (int kind = 0; kind <= 4; ++kind)
        EXPECT_TRUE(m_bridge.Available(kind)) << kind;
    EXPECT_TRUE(diagnostics.empty());
}

// Each plug-in gets its hash size from its own memory field, then dbmbytes and allscores, then a
// warm-up getmove of 0.1 seconds on the start position. The expected strings keep the exact
// blanks: Trevalo's hashsize has none after the number, the Marrak ones have one.
TEST_F(Bridge, StartUpSendsTheCommandsInOrderWithTheirBlanksAndTheWarmUps) {
    TEngineOptionSettings memory;
    memory.trevaloMemory = 3;
    memory.marrakMemory = 16;
    memory.marrakItalianMemory = 24;
    memory.oskeenMemory = 5;
    m_bridge.InitEngines(memory, &OutsideEngineInfoCallback);
    // Thirty-two cells in square order: twelve white men, eight empty squares, twelve black men.
    const std::string start = "wwwwwwwwwwww........bbbbbbbbbbbb";
    EXPECT_EQ(trevalo.LogLines(),
              (std::vector<std::string>{"enginecommand[set hashsize 3]", "enginecommand[set dbmbytes 1]",
                                        "enginecommand[set allscores 0]",
                                        "getmove colour=2 maxtime=0.1 info=0 moreinfo=0 board=" + start}));
    EXPECT_EQ(marrak.LogLines(),
              (std::vector<std::string>{"enginecommand[set hashsize 16 ]", "enginecommand[set dbmbytes 1]",
                                        "enginecommand[set allscores 0]",
                                        "getmove colour=2 maxtime=0.1 info=0 moreinfo=0 board=" + start}));
    // The Italian board is turned: the start position looks the same, the mover is colour 1.
    EXPECT_EQ(italian.LogLines(),
              (std::vector<std::string>{"enginecommand[set dbpath db_it ]", "enginecommand[set hashsize 24 ]",
                                        "enginecommand[set dbmbytes 1]", "enginecommand[set allscores 0]",
                                        "getmove colour=1 maxtime=0.1 info=0 moreinfo=0 board=" + start}));
    // Oskeen gets only its initialisation with the memory setting and a name query, and no warm-up
    // move.
    EXPECT_EQ(oskeen.LogLines(), (std::vector<std::string>{"EI_Initialization mb=5", "EI_GetName"}));
    EXPECT_EQ(m_bridge.OskeenEngineName(), "Oskeen Stub 2.0");
    // The callback the engine made during its initialisation came while no request ran.
    EXPECT_FALSE(EngineInfo.HasNewInfo());
}

// Each row sets name_mode and expects a name: the engine's own name, DefaultOskeenName, or a long
// name cut to exactly 30 characters.
TEST_F(Bridge, OskeenNamesAreCopiedAndCut) {
    struct Row {
        int nameMode;
        std::string name;
    } rows[] = {{0, "Oskeen Stub 2.0"}, {1, DefaultOskeenName}, {2, "Oskeen Stub with a name far to"}};
    for (const Row& r : rows) {
        stub_oskeen_script s{};
        s.name_mode = r.nameMode;
        oskeen.Script(s);
        // Binding again for each row makes InitEngines ask the freshly scripted library for its
        // name.
        m_bridge.Bind(StubFiles());
        m_bridge.InitEngines({}, &OutsideEngineInfoCallback);
        EXPECT_EQ(m_bridge.OskeenEngineName(), r.name);
        EXPECT_LE(m_bridge.OskeenEngineName().size(), 30u);
    }
}

// Each row breaks one library in one way; only that kind must become unavailable, and exactly one
// diagnostic line must name both the cause and the file.
TEST_F(Bridge, AMissingLibraryOrExportMakesOnlyThatEngineUnavailable) {
    struct Row {
        const char* name;
        TEngineFiles files;
        int unavailable;
        const char* mentions; // in the diagnostic line, beside the file
        std::string file;
    };
    const TEngineFiles stubs = StubFiles();
    std::vector<Row> rows;
    TEngineFiles f = stubs;
    f.trevalo = StubDir() + "/nocmd/libtrevaloD.so";
    rows.push_back({"no enginecommand", f, ekTrevalo, "enginecommand", f.trevalo});
    f = stubs;
    f.oskeen = StubDir() + "/nostop/libOskeen_2.so";
    rows.push_back({"no EI_Stop", f, ekOskeen, "EI_Stop", f.oskeen});
    f = stubs;
    f.marrak = StubDir() + "/app/libMissing.so";
    rows.push_back({"missing file", f, ekMarrak, "libMissing.so", f.marrak});
    f = stubs;
    f.marrakItalian = "libmarrak_italian.so"; // a bare name could be found anywhere: refused
    rows.push_back({"relative path", f, ekMarrakItalian, "absolute", f.marrakItalian});
    f = stubs;
    f.marrak = StubFiles().oskeen; // a library of the other interface
    rows.push_back({"wrong interface", f, ekMarrak, "getmove", f.marrak});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Cleared for each row, so the size check counts only the lines from this Bind.
        diagnostics.clear();
        m_bridge.Bind(r.files, [this](const std::string& line) { diagnostics.push_back(line); });
        for (int kind = 0; kind <= 4; ++kind)
            EXPECT_EQ(m_bridge.Available(kind), kind != r.unavailable) << kind;
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_NE(diagnostics[0].find(r.mentions), std::string::npos) << diagnostics[0];
        EXPECT_NE(diagnostics[0].find(r.file), std::string::npos) << diagnostics[0];
        // The set-up leaves it out, and a request for it gives no move.
        for (const TStub* s : {&trevalo, &marrak, &italian, &oskeen})
            s->Reset();
        // The stub logs were reset just before, so an empty log afterwards shows that set-up
        // skipped the unavailable engine.
        m_bridge.InitEngines({}, &OutsideEngineInfoCallback);
        TMove m;
        if (r.unavailable == ekOskeen)
            EXPECT_FALSE(Think(StartPosition64, 0, 1000, m));
        else
            EXPECT_FALSE(Move(r.unavailable, StartPosition64, 0, m));
        // Picks the stub for the unavailable kind; the Oskeen row falls through to the last
        // choice.
        const TStub* stub = r.unavailable == ekTrevalo         ? &trevalo
                            : r.unavailable == ekMarrak        ? &marrak
                            : r.unavailable == ekMarrakItalian ? &italian
                                                               : &oskeen;
        // Neither set-up nor the refused request may have reached the broken library.
        EXPECT_EQ(stub->Log(), "");
        const auto message = TakeGameMessage();
        ASSERT_TRUE(message);
        // A request for an unavailable engine posts this phrase as a game message of kind 1.
        EXPECT_EQ(message->text, std::string(Phrase(61)));
        EXPECT_EQ(message->kind, 1);
    }
}

// Without the outside libraries in the run directory, Trevalo and Oskeen are unavailable while
// ekVantor still binds, and the Oskeen name falls back to DefaultOskeenName.
TEST_F(Bridge, WithoutTheOutsideEnginesTheRealRunDirectoryStillBinds) {
    m_bridge.Bind(EngineFilesIn(RunDirectory() + "/"),
                  [this](const std::string& line) { diagnostics.push_back(line); });
    EXPECT_FALSE(m_bridge.Available(ekTrevalo));
    EXPECT_FALSE(m_bridge.Available(ekOskeen));
    EXPECT_TRUE(m_bridge.Available(ekVantor));
    m_bridge.InitEngines({}, &OutsideEngineInfoCallback); // the available plug-ins only
    EXPECT_EQ(m_bridge.OskeenEngineName(), DefaultOskeenName);
}

// For each plug-in, random games supply positions; at every second node the bridge must give a
// move exactly when FindMoves finds one, and that move must be legal.
TEST_F(Bridge, PluginMovesComeBackInTheProgramsNumberingForEitherSide) {
    // A fixed seed keeps the random games the same on every run.
    test_support::TRandom random(11);
    struct Row {
        int kind;
        TGameType variant;
        const TStub* stub;
    } rows[] = {{ekTrevalo, gtEnglish, &trevalo},
                {ekMarrak, gtEnglish, &marrak},
                {ekMarrakItalian, gtItalian, &italian}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        r.stub->Script(PluginScript(STUB_FIRST_LEGAL, r.variant));
        int answered = 0;
        for (int game = 0; game < 6; ++game) {
            test_support::TRandomGameOptions o;
            o.variant = r.variant;
            o.moves = 40;
            o.variationPercent = 0;
            const auto g = test_support::RandomGame(random, o);
            // n steps by 2 from node 0 to nodeCount; boards and sides are indexed by node.
            for (int n = 0; n <= g.game->header.nodeCount; n += 2) {
                const TBoard& b = g.boards[n];
                const int side = g.sides[n];
                TMove m;
                const bool got = Move(r.kind, b, side, m);
                TMoveList legal;
                FindMoves(b, side, legal, r.variant);
                // The ASSERT ends the row at the first mismatch and prints the squares and the
                // side.
                ASSERT_EQ(got, !legal.empty()) << test_support::SquaresOf(b) << " side " << side;
                if (!got) continue;
                EXPECT_TRUE(IsLegal(b, side, r.variant, m));
                ++answered;
            }
        }
        // More than 50 answered positions across six games, so the row cannot pass with almost no
        // requests.
        EXPECT_GT(answered, 50);
    }
    // The English stub plays the program's first move; its record is not read.
    TMove m;
    ASSERT_TRUE(Move(ekMarrak, StartPosition64, 0, m));
    EXPECT_TRUE(m.SameMove(FirstLegal(StartPosition64, 0, gtEnglish)));
}

TEST_F(Bridge, HostileAnswersGiveNoMove) {
    const TBoard b = BoardFromSquares("w9 w10 b22 b23");
    // The second legal move for White; at(1) throws if there are fewer than two.
    const TMove second = [&] {
        TMoveList l;
        FindMoves(b, 0, l, gtEnglish);
        return l.at(1);
    }();
    // The board after that move, in host form, is the answer the "reachable board" row scripts, so
    // the bridge has to find the move from the board alone.
    TBoard afterSecond = b;
    MakeMove(second, afterSecond, gtEnglish);
    host_board reachable{}, unreachable{};
    BoardToHostBoard(afterSecond, reachable);
    BoardToHostBoard(BoardFromSquares("w17 w10 b22 b23"), unreachable);

    struct Row {
        const char* name;
        stub_plugin_script script;
        bool moves;
    };
    std::vector<Row> rows;
    // add builds the script from a mode, lets edit set extra fields and records whether a move is
    // expected.
    auto add = [&](const char* name, int mode, auto&& edit, bool moves) {
        stub_plugin_script s = PluginScript(mode);
        edit(s);
        rows.push_back({name, s, moves});
    };
    const auto none = [](stub_plugin_script&) {};
    add("first legal", STUB_FIRST_LEGAL, none, true);
    add(
        "reachable board", STUB_SCRIPTED_BOARD, [&](stub_plugin_script& s) { s.board = reachable; }, true);
    add(
        "unreachable board", STUB_SCRIPTED_BOARD, [&](stub_plugin_script& s) { s.board = unreachable; },
        false);
    add("garbage cells", STUB_GARBAGE, none, false);
    add("board unchanged", STUB_NO_MOVE, none, false);
    add("throws", STUB_THROW, none, false);
    // A status text with no terminator still yields a move; the bridge copies the status with a
    // limit.
    add(
        "status without terminator", STUB_FIRST_LEGAL, [](stub_plugin_script& s) { s.flood_status = 1; },
        true);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Both English plug-ins must give the same outcome for each row.
        for (int kind : {ekTrevalo, ekMarrak}) {
            (kind == ekTrevalo ? trevalo : marrak).Script(r.script);
            // m starts as second, so the failing rows show that the bridge clears the move instead
            // of leaving the caller's value.
            TMove m = second;
            EXPECT_EQ(Move(kind, b, 0, m), r.moves);
            if (!r.moves) {
                EXPECT_TRUE(m.SameMove(TMove{}));
            }
            // Only this row checks which move came back: the one whose resulting board the stub
            // returned.
            if (std::string(r.name) == "reachable board") {
                EXPECT_TRUE(m.SameMove(second));
            }
        }
    }
    // A position without moves gets none, whatever the engine does.
    marrak.Script(PluginScript(STUB_FIRST_LEGAL));
    TMove m;
    EXPECT_FALSE(Move(ekMarrak, BoardFromSquares("w29 b25"), 0, m));
    // The engine still answers after all that.
    EXPECT_TRUE(Move(ekMarrak, b, 0, m));
}

// On the turned Italian board a square s is seen as 33 - s, so square 10 becomes 23; side 0 is
// colour 1.
TEST_F(Bridge, ItalianRecordsAreReadCheckedAndMirrored) {
    // Side 0 to move on the turned board is colour 1; the record's cells are mirrored back.
    const TBoard b = BoardFromSquares("w9 w10 b14 b30");
    TMoveList legal;
    FindMoves(b, 0, legal, gtItalian);
    ASSERT_EQ(legal.size(), 1u); // the capture of 14
    italian.Script(PluginScript(STUB_FIRST_LEGAL, gtItalian));
    TMove m;
    ASSERT_TRUE(Move(ekMarrakItalian, b, 0, m));
    EXPECT_TRUE(m.SameMove(legal[0]));

    // Scripted records: a legal one in the turned numbering, one that is no move, one that is not legal.
    const auto cell = [](int square) {
        const THostSquare c = HostSquareCoords[square - 1];
        return board_coord{c.column, c.row};
    };
    // A one-jump record in turned cells: from the mirrored origin, path[1] the mirrored landing,
    // del[0] the mirrored captured man.
    host_move good{};
    good.jumps = 1;
    good.from = cell(33 - legal[0].from);
    good.path[1] = cell(33 - legal[0].Landing(1));
    good.del[0] = cell(33 - legal[0].Captured(1));
    host_move tooMany = good;
    // The same record with 12 jumps must be refused.
    tooMany.jumps = 12;
    host_move illegal{};
    // Square 10 to 15, turned to 23 to 18: a plain move while the capture is due, so it is not
    // legal.
    illegal.from = cell(33 - 10);
    illegal.to = cell(33 - 15); // a plain move while a capture is due
    struct Row {
        const char* name;
        host_move record;
        bool moves;
    } rows[] = {{"legal", good, true}, {"12 jumps", tooMany, false}, {"not legal", illegal, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        stub_plugin_script s = PluginScript(STUB_SCRIPTED_MOVE, gtItalian);
        s.move = r.record;
        italian.Script(s);
        // Each record is scripted in turn, and only the legal one may give a move, equal to the
        // capture found by FindMoves.
        EXPECT_EQ(Move(ekMarrakItalian, b, 0, m), r.moves);
        if (r.moves) {
            EXPECT_TRUE(m.SameMove(legal[0]));
        }
    }
}

// flood_status makes the stub fill its status without a terminator; the bridge's copy must still
// end in zero.
TEST_F(Bridge, TheStatusTextIsACopyWithItsTerminator) {
    stub_plugin_script s = PluginScript(STUB_FIRST_LEGAL);
    s.flood_status = 1;
    marrak.Script(s);
    TMove m;
    ASSERT_TRUE(Move(ekMarrak, StartPosition64, 0, m));
    const TStatusText text = m_bridge.StatusText();
    EXPECT_EQ(text.back(), '\0');
    // 1023 characters come before the first zero in the copy.
    EXPECT_EQ(std::string(text.data()).size(), 1023u);
    TEngineInfo info;
    EXPECT_TRUE(ParseMarrakStatus(StatusLine(text), gtEnglish, 0, info)); // read no further than the line
}

TEST_F(Bridge, AStopAskedBeforeTheEngineStartsIsNotLost) {
    // The engine clears its play-now word as it starts; the bridge raises it again.
    stub_plugin_script s = PluginScript(STUB_BLOCK);
    s.clear_playnow = 1;
    marrak.Script(s);
    // Never given up: only the engine's answer to its stop can end the call.
    m_bridge.SetAbandonGrace(NoAbandonGrace);
    StopEngine(); // no request runs: the host's stop stays up until the next one
    TMove m;
    // The time limit of 1e8 seconds cannot end the call; MustEnd fails the test if the call does
    // not return.
    MustEnd("a request stopped before it began", [&] {
        EXPECT_FALSE(m_bridge.GetEngineMove(ekMarrak, StartPosition64, 0, m, 1e8, Engines().RequestStop()));
    });
    EXPECT_TRUE(m_bridge.Available(ekMarrak)); // it answered its stop: not abandoned
}

// For each plug-in, analysis is started and stopped while the engine is blocked inside the
// library.
TEST_F(Bridge, StopReachesAThinkingPluginThroughTheRequest) {
    // Never given up: only the engine's answer to its stop can end the request.
    m_bridge.SetAbandonGrace(NoAbandonGrace);
    for (int kind : {ekTrevalo, ekMarrak, ekMarrakItalian}) {
        SCOPED_TRACE(kind);
        const TStub& stub = kind == ekTrevalo ? trevalo : kind == ekMarrak ? marrak : italian;
        stub.Script(PluginScript(STUB_BLOCK, kind == ekMarrakItalian ? 5 : 2));
        // The Italian plug-in needs the Italian game; the others run on the English one.
        ResetGame(StartPosition64, 0, kind == ekMarrakItalian ? gtItalian : gtEnglish, false);
        EngineSettings.Kind = static_cast<std::uint8_t>(kind);
        StartEngine(); // analysis: until stopped
        // One call must be inside the library before the stop, so the stop reaches an engine that
        // is thinking.
        ASSERT_TRUE(WaitUntil([&] { return stub.Inside() == 1; }));
        StopAndWaitUnderWatchdog(Engines(), "a stop of a thinking plug-in");
        // Node 0 means no move was played by the stopped analysis.
        EXPECT_EQ(CurrentNode(), 0);
        EXPECT_TRUE(m_bridge.Available(kind));
    }
}

// Checks the commands the bridge sends to Oskeen and how the move texts it returns are read back.
TEST_F(Bridge, OskeenTextsBothWays) {
    oskeen.Script(OskeenScript(OSK_FIRST_LEGAL));
    TMove m;
    // The 600000 ms budget goes out as both values of EI_SetTime.
    ASSERT_TRUE(Think(StartPosition64, 0, 600000, m));
    EXPECT_TRUE(m.SameMove(FirstLegal(StartPosition64, 0, gtRussian)));
    EXPECT_EQ(oskeen.LogLines(),
              (std::vector<std::string>{"EI_SetTime 600000 600000",
                                        "EI_SetupBoard bbbbbbbbbbbb........wwwwwwwwwwwww", "EI_Think"}));
    struct Row {
        const char* name;
        stub_oskeen_script script;
        const char* before; // the position, side 0 to move
        bool moves;
        TMove expected;
    };
    // c3d4 is 10 to 14 in the program's numbering.
    TMove c3d4;
    c3d4.from = 10;
    c3d4.squares[0] = 14;
    TMove capture; // c3:d4:e5
    capture.from = 10;
    capture.captures = 1;
    capture.squares[0] = 14;
    capture.squares[1] = 19;
    // The "legal elsewhere only" row sends c3d4, legal from the start position but not here, where
    // a capture of 14 is due.
    const Row rows[] = {
        {"plain text", OskeenScript(OSK_SCRIPTED_TEXT, "c3d4"), nullptr, true, c3d4},
        {"capture text", OskeenScript(OSK_SCRIPTED_TEXT, "c3:d4:e5"), "w10 b14 b30", true, capture},
        {"unknown text", OskeenScript(OSK_SCRIPTED_TEXT, "c3e5"), nullptr, false, {}},
        {"legal elsewhere only", OskeenScript(OSK_SCRIPTED_TEXT, "c3d4"), "w10 b14 b30", false, {}},
        {"null text", OskeenScript(OSK_NULL), nullptr, false, {}},
        {"throws", OskeenScript(OSK_THROW), nullptr, false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        oskeen.Script(r.script);
        const TBoard b = r.before ? BoardFromSquares(r.before) : StartPosition64;
        EXPECT_EQ(Think(b, 0, 1000, m), r.moves);
        // The failing rows expect an empty TMove, so the bridge must clear m when it gives no
        // move.
        EXPECT_TRUE(m.SameMove(r.expected));
    }
}

// Two runs: an EI_Analyse that waits for EI_Stop, and one that returns early; in both the request
// stays busy until stopped, and no move is played.
TEST_F(Bridge, OskeenAnalysesUntilStoppedAndNeverMoves) {
    for (int returnsEarly : {0, 1}) {
        SCOPED_TRACE(returnsEarly);
        oskeen.Reset();
        stub_oskeen_script s = OskeenScript(OSK_FIRST_LEGAL);
        s.analyse_returns = returnsEarly;
        oskeen.Script(s);
        ResetGame(StartPosition64, 0, gtRussian, false);
        EngineSettings.Kind = ekOskeen;
        StartEngine();
        ASSERT_TRUE(WaitUntil([&] { return oskeen.Log().find("EI_Analyse") != std::string::npos; }));
        // Returned or not, the analysis lasts: an engine that waits for EI_Stop holds the request,
        // and after an early return the request waits for its stop.
        if (returnsEarly) {
            // After an early return the request parks waiting for its stop; a request that ended
            // instead fails the busy check below.
            ASSERT_TRUE(WaitUntil([this] { return CallsWaitingForStop() == 1 || !IsEngineBusy(); }));
        }
        EXPECT_TRUE(IsEngineBusy());
        StopEngineAndWait();
        EXPECT_EQ(CurrentNode(), 0);
        // EI_Stop is only sent while EI_Analyse is still running.
        EXPECT_EQ(oskeen.Log().find("EI_Stop") != std::string::npos, !returnsEarly);
        EXPECT_TRUE(m_bridge.Available(ekOskeen));
    }
}

TEST_F(Bridge, OskeenInformationArrivesFromTheEnginesThreadClampedAndOnlyDuringARequest) {
    m_bridge.InitEngines({}, &OutsideEngineInfoCallback);
    // Cleared after InitEngines, so HasNewInfo reflects only callbacks made during the Think
    // below.
    EngineInfo.ClearNewInfo();
    stub_oskeen_script s = OskeenScript(OSK_FIRST_LEGAL);
    s.callbacks = 1;
    oskeen.Script(s);
    TMove m;
    ASSERT_TRUE(Think(StartPosition64, 0, 1000, m));
    ASSERT_TRUE(EngineInfo.HasNewInfo());
    TEngineInfo info = EngineInfo.Snapshot();
    // With callbacks set to 1 the score shows as 32700 in both Score and Bound, with an empty best
    // line for a null one.
    EXPECT_EQ(info.Score, 32700);
    EXPECT_EQ(info.Bound, 32700);
    EXPECT_EQ(info.BestLine, ""); // a null line
    EXPECT_EQ(info.Depth, "7");
    EXPECT_EQ(info.Speed, "1234kN/s");
    s.callbacks = 2;
    oskeen.Script(s);
    ASSERT_TRUE(Think(StartPosition64, 0, 1000, m));
    info = EngineInfo.Snapshot();
    EXPECT_EQ(info.Score, -50);
    EXPECT_EQ(info.BestLine, "c3d4 f6e5");
    // A callback after the request ended is not shown.
    EngineInfo.ClearNewInfo();
    // A callback fired after the request has ended must not set new information.
    oskeen.FireCallback();
    EXPECT_FALSE(EngineInfo.HasNewInfo());
}

// ApplyOskeenInfo limits the evaluation to -32700..32700 for Score and Bound; for example
// INT32_MIN shows as -32700 and 32701 as 32700.
TEST(OskeenInfo, TheFieldsAndTheClamp) {
    struct Row {
        std::int32_t evaluation;
        std::int16_t shown;
    } rows[] = {{0, 0},           {32700, 32700},      {32701, 32700},
                {-40000, -32700}, {INT32_MIN, -32700}, {INT32_MAX, 32700}};
    for (const Row& r : rows) {
        TEngineInfo info;
        // Set to "old" first, so the empty concatenation proves that all three fields were
        // cleared.
        info.EdbProbes = info.HashFill = info.HashHits = "old";
        ApplyOskeenInfo(info, r.evaluation, 12, 850, "a3b4 h6g5", 250);
        EXPECT_EQ(info.Score, r.shown);
        EXPECT_EQ(info.Bound, r.shown);
        EXPECT_EQ(info.Depth, "12");
        EXPECT_EQ(info.Speed, "850kN/s");
        EXPECT_EQ(info.Time, "250");
        EXPECT_EQ(info.BestLine, "a3b4 h6g5");
        // The three cleared fields joined together must give an empty string.
        EXPECT_EQ(info.EdbProbes + info.HashFill + info.HashHits, "");
    }
}

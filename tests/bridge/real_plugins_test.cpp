// The bridge's orientation against the real plug-ins of the run directory: the positions after the
// program's legal moves, sent as the bridge sends them, are the positions the engines list; and
// their start-up, moves and stops through the bridge. How fast they start and stop is measured in
// bench/app/bridge_bench.cpp.

#include "bridge_test_util.h"
#include "tests/app/session_fixture.h"
#include "tests/support/positions.h"
#include "tests/support/random_games.h"

#include "rules/movegen.h"

#include <array>
#include <set>
#include <tuple>

using namespace bridge_test;

namespace {

using TKey = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

// The engines' bit rule: cell (x, y) is bit 4y + 3 - x div 2.
TKey EngineKey(const host_board& hb) {
    // A king sets its bit twice: once in its colour's word and once in the kings word. So the
    // kings word overlaps the two colour words and never holds a bit of its own.
    std::array<std::uint32_t, 3> w{}; // colour 2, colour 1, kings
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            // Four bits per row, numbered from the right. For example, cell (5, 2) gives 4*2 + 3 -
            // 2 = bit 9, and cell (0, 7) gives the top bit, 31. The cells x = 4 and x = 5 of a row
            // both map to the same bit.
            const std::uint32_t bit = 1u << (4 * y + 3 - x / 2);
            switch (hb.cells[x][y]) {
            case PIECE_MAN2:
                w[0] |= bit;
                break;
            case PIECE_KING2:
                w[0] |= bit, w[2] |= bit;
                break;
            case PIECE_MAN1:
                w[1] |= bit;
                break;
            case PIECE_KING1:
                w[1] |= bit, w[2] |= bit;
                break;
            default:
                break;
            }
        }
    return {w[0], w[1], w[2]};
}

engine_position PositionOf(const TKey& k) {
    // The word order matches EngineKey: the two colour words fill the position's piece pair and
    // the kings word goes last. The key and the position therefore convert back and forth
    // unchanged.
    return {{std::get<0>(k), std::get<1>(k)}, std::get<2>(k)};
}

// The board as the bridge sends it to plug-in `kind`.
TKey SentKey(int kind, TBoard b) {
    // Only the Italian plug-in gets the flipped board. This is the same turn the bridge applies,
    // so keys for either kind compare directly with what the plug-in returns.
    if (kind == ekMarrakItalian) FlipBoard(b, 32);
    host_board hb;
    BoardToHostBoard(b, hb);
    return EngineKey(hb);
}

// 1-based capture step of the first king taken, 30 when none.
int FirstKingStep(const TMove& m, const TBoard& b) {
    // Captures are checked in capture order against the board before the move. For example, a
    // capture of man, king, man gives 2.
    for (int k = 1; k <= m.captures; ++k)
        if (IsKing(b[m.Captured(k)])) return k;
    return 30;
}

// Both real libraries are loaded for each test. Arrays are indexed by kind - ekMarrak, so the
// Italian kind must sit right after ekMarrak.
class RealPlugins : public app_test::AppTest {
  protected:
    void SetUp() override {
        const std::string dir = RunDirectory() + "/";
        for (int kind : {ekMarrak, ekMarrakItalian}) {
            TDynamicLibrary& lib = m_libs[kind - ekMarrak];
            std::string error;
            lib = TDynamicLibrary::Load(dir + (kind == ekMarrak ? "libMarrak.so" : "libmarrak_italian.so"),
                                        &error);
            // A failed ASSERT only leaves SetUp. Derived fixtures must check HasFatalFailure
            // before using the libraries.
            ASSERT_TRUE(lib.Loaded()) << error;
            m_build[kind - ekMarrak] = lib.Function<build_movelist_fn>("build_movelist");
            ASSERT_NE(m_build[kind - ekMarrak], nullptr);
        }
    }
    // Moves are compared by the positions they lead to, as sets of keys. Order and notation play
    // no part, and moves that lead to the same position collapse into one.
    std::set<TKey> EngineMoves(int kind, const TBoard& b, int side) const {
        const TKey sent = SentKey(kind, b);
        const engine_position p = PositionOf(sent);
        // The list buffer is shared by every call. Only its first n entries, as counted by this
        // call, are read.
        static move_list list;
        const int colour = PluginColour(kind, side);
        // The plug-in's side flag is 1 for colour 1 and 0 for anything else.
        const int n = m_build[kind - ekMarrak](&p, colour == 1 ? 1 : 0, &list);
        std::set<TKey> out;
        for (int i = 0; i < n; ++i)
            out.insert({list.moves[i].pieces[0], list.moves[i].pieces[1], list.moves[i].kings});
        return out;
    }
    // Each legal move is played on a copy and turned into a key through SentKey. This gives a set
    // that can be compared with EngineMoves for the same kind.
    static std::set<TKey> ProgramMoves(int kind, const TBoard& b, int side) {
        const TGameType v = kind == ekMarrak ? gtEnglish : gtItalian;
        TMoveList list;
        FindMoves(b, side, list, v);
        // Italian: among captures alike in size, capturer and kings taken, the engine keeps those
        // that take a king earliest.
        int earliest = 30;
        // When no move takes a king, every move has step 30 and the filter keeps them all. If one
        // move takes a king at step 1 and another at step 3, only the first is kept.
        if (v == gtItalian)
            for (const TMove& m : list)
                earliest = std::min(earliest, FirstKingStep(m, b));
        std::set<TKey> out;
        for (const TMove& m : list) {
            if (v == gtItalian && FirstKingStep(m, b) != earliest) continue;
            TBoard after = b;
            MakeMove(m, after, v);
            out.insert(SentKey(kind, after));
        }
        return out;
    }
    bool HasExport(int kind, const char* name) const {
        return m_libs[kind - ekMarrak].Symbol(name) != nullptr;
    }

    // The libraries stay loaded for the whole test so the function pointers in m_build remain
    // valid.
    std::array<TDynamicLibrary, 2> m_libs;
    std::array<build_movelist_fn, 2> m_build{};
};

std::uint64_t Perft(const build_movelist_fn build, const engine_position& p, int engineSide, int depth) {
    move_list list;
    const int n = build(&p, engineSide, &list);
    // Each entry in the plug-in's list is itself the resulting position, so it serves directly as
    // the next node. The side flag alternates at each ply.
    if (depth == 1) return static_cast<std::uint64_t>(n);
    std::uint64_t leaves = 0;
    const std::vector<engine_position> next(list.moves, list.moves + n);
    for (const engine_position& q : next)
        leaves += Perft(build, q, 1 - engineSide, depth - 1);
    return leaves;
}

std::uint64_t Perft(const TBoard& b, int side, int depth) {
    TMoveList list;
    FindMoves(b, side, list, gtEnglish);
    // Perft with the program's own generator, English only, counting leaves at the given depth.
    if (depth == 1) return list.size();
    std::uint64_t leaves = 0;
    for (const TMove& m : list) {
        TBoard after = b;
        MakeMove(m, after, gtEnglish);
        leaves += Perft(after, 1 - side, depth - 1);
    }
    return leaves;
}

} // namespace

TEST_F(RealPlugins, RandomPositionsLookTheSameToBothSides) {
    // A fixed seed makes the random games, and any failing position, repeat from run to run.
    test_support::TRandom random(27);
    for (int kind : {ekMarrak, ekMarrakItalian}) {
        SCOPED_TRACE(kind);
        int compared = 0;
        // Games are drawn until 300 comparisons are made. A game of 80 nodes samples nodes 0, 4,
        // up to 80, which is 21 boards and 42 comparisons.
        for (int game = 0; compared < 300; ++game) {
            test_support::TRandomGameOptions o;
            o.variant = kind == ekMarrak ? gtEnglish : gtItalian;
            o.moves = 80;
            o.variationPercent = 0;
            const auto g = test_support::RandomGame(random, o);
            for (int n = 0; n <= g.game->header.nodeCount; n += 4) {
                // Both sides are checked, including the side not to move, so colour mapping is
                // tested in both directions.
                for (int side : {0, 1}) {
                    const TBoard& b = g.boards[n];
                    ASSERT_EQ(EngineMoves(kind, b, side), ProgramMoves(kind, b, side))
                        << test_support::SquaresOf(b) << " side " << side;
                    ++compared;
                }
            }
        }
    }
}

TEST_F(RealPlugins, EnglishPerftThroughBoth) {
    const std::uint64_t published[] = {7, 49, 302, 1469, 7361};
    const TKey start = SentKey(ekMarrak, StartPosition64);
    for (int depth = 1; depth <= 5; ++depth) {
        SCOPED_TRACE(depth);
        // The program's generator and the English plug-in are counted against the same table,
        // level by level.
        EXPECT_EQ(Perft(StartPosition64, 0, depth), published[depth - 1]);
        // Side 0 moves colour 2: the engine's side flag 0.
        EXPECT_EQ(Perft(m_build[0], PositionOf(start), 0, depth), published[depth - 1]);
    }
}

// ---- requests through the bridge ---------------------------------------------------------------

class RealPluginRequests : public RealPlugins {
  protected:
    void SetUp() override {
        RealPlugins::SetUp();
        // If the libraries failed to load, no bridge is bound. TearDown still runs against the
        // idle bridge.
        if (HasFatalFailure()) return;
        for (int kind : {ekMarrak, ekMarrakItalian})
            for (const char* name : {"getmove", "enginecommand"})
                ASSERT_TRUE(HasExport(kind, name)) << "plug-in " << kind << " does not export " << name;
        // The bridge is bound to the run directory's plug-ins, and its messages are dropped.
        UseSmallHashTable();
        m_bridge.Bind(EngineFilesIn(RunDirectory() + "/"), [](const std::string&) {});
        // However slow the machine, a plug-in is never given up: every call must end by itself.
        m_bridge.SetAbandonGrace(NoAbandonGrace);
        SetEngineBridge(&m_bridge);
    }
    void TearDown() override {
        // The bridge is stopped before it is unhooked. Outstanding library calls are then awaited,
        // so none of them outlives m_bridge.
        StopAndWaitUnderWatchdog(Engines(), "the stop of a plug-in request");
        SetEngineBridge(nullptr);
        WaitForLibraryCalls(WatchdogLimit);
    }
    TEngineBridge m_bridge{app.Flags()};
};

TEST_F(RealPluginRequests, StartUpOnBothLibraries) {
    // MustEnd turns a hanging start-up into a failure instead of a stuck test run.
    MustEnd("the start-up of both plug-ins", [&] { m_bridge.InitEngines({}, &OutsideEngineInfoCallback); });
    EXPECT_TRUE(m_bridge.Available(ekMarrak));
    EXPECT_TRUE(m_bridge.Available(ekMarrakItalian));
}

TEST_F(RealPluginRequests, MovesInPlayModeAreLegalForEitherSide) {
    m_bridge.InitEngines({}, &OutsideEngineInfoCallback);
    test_support::TRandom random(31);
    for (int kind : {ekMarrak, ekMarrakItalian}) {
        SCOPED_TRACE(kind);
        const TGameType v = kind == ekMarrak ? gtEnglish : gtItalian;
        for (int game = 0; game < 3; ++game) {
            test_support::TRandomGameOptions o;
            o.variant = v;
            o.moves = 30;
            o.variationPercent = 0;
            const auto g = test_support::RandomGame(random, o);
            const int n = g.game->header.nodeCount;
            TMoveList legal;
            FindMoves(g.boards[n], g.sides[n], legal, v);
            // A final position with no legal move is skipped, since the engine could not answer
            // it.
            if (legal.empty()) continue;
            ResetGame(g.boards[n], g.sides[n], v, true);
            SetClocks(3000, 3000); // one second a move
            EngineSettings.Kind = static_cast<std::uint8_t>(kind);
            StartEngine();
            ASSERT_TRUE(EngineIdleEvent.Wait(WatchdogLimit));
            StopEngineAndWait();
            // Node 1 means exactly one move was added after the reset position.
            EXPECT_EQ(CurrentNode(), 1) << test_support::SquaresOf(g.boards[n]) << " side " << g.sides[n];
        }
    }
    // EngineSettings is shared across tests, so the default kind is restored.
    EngineSettings = TEngineSettings{};
}

TEST_F(RealPluginRequests, StopEndsAnAnalysisAtOnce) {
    m_bridge.InitEngines({}, &OutsideEngineInfoCallback);
    for (int kind : {ekMarrak, ekMarrakItalian}) {
        SCOPED_TRACE(kind);
        ResetGame(StartPosition64, 0, kind == ekMarrak ? gtEnglish : gtItalian, false);
        EngineSettings.Kind = static_cast<std::uint8_t>(kind);
        // Stopped while it searches: once a progress line of this request comes (the text of the
        // one before stays until the request begins).
        const auto status = [&] { return std::string(m_bridge.StatusText().data()); };
        const std::string before = status();
        StartEngine();
        ASSERT_TRUE(WaitUntil([&] {
            const std::string now = status();
            // The line must both differ from the earlier text and begin with "value". A leftover
            // line from an earlier request does not count.
            return now != before && now.rfind("value", 0) == 0;
        })) << status();
        // Never given up: ending at all is the engine's answer to its stop.
        StopAndWaitUnderWatchdog(Engines(), "the stop of an analysis");
        // After a stop the plug-in stays available: the stop did not mark it lost.
        EXPECT_TRUE(m_bridge.Available(kind));
    }
    EngineSettings = TEngineSettings{};
}

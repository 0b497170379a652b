/*
 * Plays engine matches between two engine settings over games taken from a source database.
 * Prepare opens the source read-only and creates the destination, and it must succeed before Run.
 * For each source game Run loads it twice, with the players' sides swapped, and lets
 * PlayAutoPlayGame ask the engine service for one move per turn until the game is over, stopped or
 * left without a move. Each result is tallied for player A and written to the destination, and
 * both Run and the destructor close the databases.
 */
#include "app/core/engine_match.h"

#include "app/core/application.h"
#include "app/core/game_tree_edit.h"
#include "app/core/language.h"
#include "app/core/score_text.h"
#include "rules/movegen.h"

#include <ctime>
#include <filesystem>

namespace {
// weakly_canonical accepts paths that do not exist yet, so a destination not yet created still
// compares; any error counts as different files.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    const auto ca = std::filesystem::weakly_canonical(a, ea);
    const auto cb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && ca == cb;
}
} // namespace

// 3 wins, 1 loss and 2 draws give "+3-1=2".
std::string TallyText(const TMatchTally& t) {
    return "+" + std::to_string(t.wins) + "-" + std::to_string(t.losses) + "=" + std::to_string(t.draws);
}

void CountResult(TMatchTally& t, std::uint8_t result, int aSide, TGameType variant) {
    if (result == grDraw) {
        ++t.draws;
        return;
    }
    // A win on time counts like any other win; any other result leaves the tally unchanged.
    const bool whiteWon = result == grWhiteWins || result == grWhiteOnTime;
    const bool blackWon = result == grBlackWins || result == grBlackOnTime;
    if (!whiteWon && !blackWon) return; // unfinished: not counted
    const bool aIsWhite = SideIsWhite(aSide, variant);
    // A scores a win when the winning colour is its own; A as White after a Black win on time
    // gives a loss.
    if (whiteWon == aIsWhite)
        ++t.wins;
    else
        ++t.losses;
}

TEngineSettings MatchPlayerA() {
    TEngineSettings a;
    a.Kind = ekVantor;
    a.LongName = "Vantor Quillan 2.0";
    a.ShortName = "Vantor 2.0";
    a.Level = 0;
    ApplyLevel(a); // the strongest: depth 98, no margin
    return a;
}

TEngineSettings MatchPlayerB(const std::string& oskeenName) {
    TEngineSettings b;
    b.Kind = ekOskeen;
    b.LongName = b.ShortName = oskeenName;
    return b;
}

void NewAutoPlayGame(TGame& g, TGameType variant, std::int32_t clock) {
    // The source game's result would end the game at once and count for the match.
    g.header.result = grNone;
    g.header.variant = variant;
    // The clock is in centiseconds, so 60000 gives "10 min".
    g.tournament = PhraseCp1251(58) + " " + std::to_string(clock / 6000) + " min";
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    // localtime_r writes into the caller's struct, so no shared static result is touched.
    localtime_r(&now, &today);
    g.header.year = static_cast<std::uint16_t>(today.tm_year + 1900);
    g.header.month = static_cast<std::uint8_t>(today.tm_mon + 1);
    g.header.day = static_cast<std::uint8_t>(today.tm_mday);
    // The shown node is the end of the main line, so play continues from the source game's last
    // position.
    g.header.nodeToShow = static_cast<std::uint16_t>(MainLineEnd(g));
}

TGameEnd PlayAutoPlayGame(TApplication& app, const TEngineSettings& first, const TEngineSettings& second) {
    TGameSession& session = app.Session();
    TEngineService& engines = app.Engines();
    for (;;) {
        // The end is checked before each move, so a loaded game that is already over ends at once.
        if (CheckGameOver(app.GameEnd(), true)) return TGameEnd::Over;
        const TSessionSnapshot at = session.Snapshot();
        TMoveList legal;
        // Legal moves are counted before the move, so a forced move (only one legal move) gets no
        // score comment.
        FindMoves(at.board, at.side, legal, at.variant);
        // `first` always moves for side 0; Run passes a first in the first game of a pair and b
        // first in the second.
        const TEngineSettings& player = at.side == 0 ? first : second;
        const bool made = engines.ComputeEngineMove(engines.CaptureEngineRequest(player));
        if (made && legal.size() > 1) {
            const TEngineInfo info = app.EngineInfo().Snapshot();
            const std::string comment =
                ScoreRangeText(info.Score, info.Bound, player.Kind) + "/" + info.Depth + " - " + info.Time;
            TGameLock lock = session.Lock();
            // After the move the current node is the new one, so the comment follows the move just
            // made.
            session.EditGame(lock).commentAfter[session.CurrentNode()] = comment;
            app.Flags().RequestPanelRefresh();
        }
        // A stop between moves stays: the next move would end at once anyway.
        if (engines.EngineRequestStopped()) return TGameEnd::Stopped;
        // An engine that gives no move would hand its turn to the other engine.
        if (!made) return TGameEnd::NoMove;
    }
}

TEngineMatch::~TEngineMatch() {
    CloseDatabase(m_source);
    CloseDatabase(m_destination);
}

bool TEngineMatch::Prepare(const std::string& source, const std::string& destination, std::string* why,
                           const TGameDatabase* open) {
    const auto fail = [&](const std::string& text) {
        if (why) *why = text;
        CloseDatabase(m_source);
        return false;
    };
    const std::string destinationIndex = destination + ".vqb";
    if (SameFile(source + ".vqb", destinationIndex)) return fail("the destination is the source");
    if (open && open->open && SameFile(open->indexFileName, destinationIndex))
        return fail("the destination is the open database");
    OpenDatabase(source, m_source, TOpenMode::ReadOnly);
    if (!m_source.open) return fail("cannot open " + source);
    if (!CreateDatabase(destination, m_destination)) return fail("cannot create " + destination);
    return true;
}

void TEngineMatch::Run(const TEngineSettings& a, const TEngineSettings& b, const TMatchOptions& options) {
    TRequestFlags& flags = m_app.Flags();
    TGameClocks& clocks = m_app.Clocks();
    flags.AutoPlayActive = 1;
    TGameSession& session = m_app.Session();
    const TGameType variant = session.CurrentVariant();
    // Each source game yields two played games, and the count is limited to the records the source
    // holds.
    const int games = std::min(options.games, static_cast<int>(IndexRecordCount(m_source)));
    auto game = std::make_unique<TGame>();
    bool end = false;
    for (int n = 1; n <= games && !end; ++n) {
        for (int pair = 0; pair < 2 && !end; ++pair) {
            // A failed read, an invalid variant or a different board size leaves only this source
            // game's pair; the outer loop goes on with the next n.
            if (ReadGame(m_source, n, false, *game) != TDbStatus::Ok) break;
            // A game of the other board size cannot be continued in this variant.
            if (!IsValidVariant(game->header.variant) ||
                SquaresOf(static_cast<TGameType>(game->header.variant)) != SquaresOf(variant))
                break;
            NewAutoPlayGame(*game, variant, options.clock);
            {
                TGameLock lock = session.Lock();
                clocks.SetClocks(options.clock, options.clock);
                if (!session.LoadGame(*game)) break;
            }
            flags.RequestRedraw(1);
            flags.RequestPanelRefresh();
            clocks.StartClock(session);
            // A plays side 0 in the first game and side 1 in the second, which CountResult needs
            // for scoring.
            const int aSide = pair == 0 ? 0 : 1;
            const TGameEnd how = pair == 0 ? PlayAutoPlayGame(m_app, a, b) : PlayAutoPlayGame(m_app, b, a);
            // The clock stops before the result is read and stored.
            clocks.ClockRunning = 0;
            const std::shared_ptr<const TGame> played = session.SnapshotWithGame().game;
            CountResult(m_tally, played->header.result, aSide, variant);
            flags.PostGameMessage(TallyText(m_tally), 1);
            auto stored = std::make_unique<TGame>(*played);
            if (WriteGame(*stored, 0, m_destination, true) != TDbStatus::Ok) {
                flags.PostGameMessage(std::string(Phrase(61)), 1);
                end = true;
            } else {
                ++m_stored;
                // The destination's game count is raised only after a successful write.
                ++m_destination.gameCount;
            }
            // Any end other than a finished game, or a stop, ends the match after this game is
            // stored.
            if (how != TGameEnd::Over || m_app.Engines().EngineRequestStopped()) end = true;
        }
    }
    CloseDatabase(m_source);
    CloseDatabase(m_destination);
    flags.AutoPlayActive = 0;
}

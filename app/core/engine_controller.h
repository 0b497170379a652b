#pragma once
// The engines, apart from the window: the options the user chose, starting the program's engine
// libraries, choosing the engine of the variant at the checked level, a game without moves
// following that choice in its header, the opening book after the options changed, stopping and
// waiting, and engine matches. The main window binds its items and the options dialog to these.
// User-interface thread only.

#include "app/core/engine_choice.h"
#include "app/core/engine_match.h"
#include "app/core/engine_options.h"
#include "app/core/entry_seams.h"

#include <memory>
#include <string>

class TApplication;
struct TGameDatabase;
class IUserPrompt;

class TEngineController {
  public:
    TEngineController(TApplication& app, TEntrySeams& seams) : m_app(app), m_seams(seams) {}

    // The engine options, as the settings and the options dialog give them.
    TEngineOptionSettings& Options() { return m_options; }
    const TEngineOptionSettings& Options() const { return m_options; }
    // Games and clocks of the next engine match (100 games, 10 minutes).
    TMatchOptions& MatchOptions() { return m_matchOptions; }

    // What the engine libraries offer, for the options dialog and the engine choice.
    TEngineAvailability Availability() const;
    // Binds the engine libraries found in `appDir` and starts them with the options' memory sizes.
    void Init(const std::string& appDir);
    // The engine of the current variant at `level` (0 "Master" .. 4 "3") becomes the one that
    // plays; true when the levels apply to it.
    bool Choose(int level);
    // After the choice changed: a game without moves names the engine that now plays it (the
    // engine's name through the seams). True when the header changed.
    bool FollowInHeader(const std::string& engineBefore);
    // The opening book with the options' book names and "use book", the variant's book opened again.
    void ReopenBook();
    void StopAndWait();

    // An engine match between the built-in engine and Oskeen: stops the engine, then prepares the
    // match from "Bases/match_source" into "Bases/match_games" under `appDir` (`open` the database
    // the database window has open, `prompt` its questions). Nullptr with `why` when it cannot be
    // played.
    std::shared_ptr<TEngineMatch> PrepareMatch(const std::string& appDir, IUserPrompt* prompt,
                                               const TGameDatabase* open, std::string* why);
    // Plays a prepared match on the engine worker with the match options.
    void StartMatch(const std::shared_ptr<TEngineMatch>& match);

  private:
    TApplication& m_app;
    TEntrySeams& m_seams;
    TEngineOptionSettings m_options;
    TMatchOptions m_matchOptions;
};

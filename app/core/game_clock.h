#pragma once
// The two game clocks in centiseconds, on the steady clock. The clock of the side to move runs
// while ClockRunning is set, from a start until the game ends. The timer runs them under the game
// session's lock; the engine thread only reads a clock for a request's time and stops the clock at
// the game's end. One pair, owned by the application object (application.h).

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

class TGameSession;

class TGameClocks {
  public:
    std::array<std::atomic<std::int32_t>, 2> Clocks{30000, 30000}; // side 0, side 1
    std::atomic<std::uint8_t> ClockRunning{0};
    std::atomic<std::int64_t> ClockStamp{0};

    // The clock of the side to move runs from now, unless the game of `session` has a result: a
    // game that has ended runs no clock. Takes the session's lock.
    void StartClock(const TGameSession& session);
    void SetClocks(std::int32_t side0, std::int32_t side1);
    // One tick of the clock of `side`: takes the time since the last tick from it; below zero it
    // stops at zero. True when the clock ran out on this tick (the loss on time is the game end's:
    // RunClockStep in game_end.h). The caller holds the game session's lock.
    bool Step(int side);
};

// The fixed time controls "3 minutes" .. "60 minutes".
constexpr std::int32_t TimeControlCentiseconds[5] = {18000, 30000, 60000, 180000, 360000};
// The clocks from the minutes and seconds of the "Set time" dialog.
constexpr std::int32_t ClockFromMinSec(int minutes, int seconds) {
    return (minutes * 60 + seconds) * 100;
}

// "0:10:00 0:09:58": both clocks as h:mm:ss.
std::string ClockLabelFor(std::int32_t side0, std::int32_t side1);

/*
 * Runs the two game clocks: StartClock stamps the time, and each Step charges the time since the
 * last stamp to one side.
 */
#include "app/core/game_clock.h"

#include "app/core/game_session.h"
#include "rules/clock.h"

void TGameClocks::StartClock(const TGameSession& session) {
    TGameLock lock = session.Lock();
    // A game that has ended runs no clock, whoever moves in it.
    if (session.CurrentGame(lock).header.result != grNone) {
        ClockRunning = 0;
        return;
    }
    ClockStamp = NowCentiseconds();
    ClockRunning = 1;
}

void TGameClocks::SetClocks(std::int32_t side0, std::int32_t side1) {
    Clocks[0] = side0;
    Clocks[1] = side1;
}

std::string ClockLabelFor(std::int32_t side0, std::int32_t side1) {
    // Each formatted clock loses its first character before the two are joined by a space.
    return FormatClock(side0).substr(1) + " " + FormatClock(side1).substr(1);
}

bool TGameClocks::Step(int side) {
    if (!ClockRunning) return false;
    const std::int64_t now = NowCentiseconds();
    // exchange stores now and returns the old stamp, so each interval is charged once. Clock 500
    // with 120 elapsed leaves 380; with 600 elapsed it stops at 0 and returns true.
    const std::int64_t e = now - ClockStamp.exchange(now);
    std::atomic<std::int32_t>& clock = Clocks[side & 1];
    const std::int64_t left = clock.load() - e;
    if (left >= 0) {
        clock = static_cast<std::int32_t>(left);
        return false;
    }
    ClockRunning = 0;
    clock = 0;
    return true;
}

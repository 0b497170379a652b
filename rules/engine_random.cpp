#include "rules/engine_random.h"

#include "platform/steady_clock.h"

// The steady clock, not a device: a test that fixes the clock's source fixes the engine's choices.
void SeedEngineRandomFromClock(TEngineRandom& rng) {
    rng.seed(static_cast<std::uint32_t>(SteadyNow().count()));
}

/*
 * Derives a level's search depth and score margin from the level table.
 */
#include "app/core/engine_state.h"

void ApplyLevel(TEngineSettings& s) {
    const TLevelRow& row = LevelTable[s.Level > 4 ? 4 : s.Level];
    s.MaxDepth = row.maxDepth;
    s.ScoreMargin = row.scoreMargin;
}

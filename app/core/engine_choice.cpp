/*
 * Builds each variant's engine list for the options dialog and turns the dialog's selected index
 * plus the checked level into the settings of the engine that plays. It also renames a game
 * without moves after the new engine and checks the memory settings against half the physical
 * memory. SelectEngineForVariant rebuilds the list with EngineListItems, so a stored index points
 * at the same entry the dialog showed, and both read availability from the given
 * TEngineAvailability alone.
 */
#include "app/core/engine_choice.h"

#include "app/core/engine_bridge.h"

#include <algorithm>

namespace {
const char* const kVantorLong = "Vantor Quillan 2.0";
const char* const kVantorShort = "Vantor 2.0";
} // namespace

std::vector<TEngineListItem> EngineListItems(TGameType variant, const TEngineAvailability& engines) {
    std::vector<TEngineListItem> items{{kVantorLong, ekVantor, kVantorLong, kVantorShort}};
    switch (variant) {
    case gtRussian: {
        // The engine's own name is shown only once it is available and has named itself; otherwise
        // the default text stands. Either way the entry stays at index 1.
        const bool named = engines.available[ekOskeen] && !engines.oskeenName.empty();
        const std::string name = named ? engines.oskeenName : std::string(DefaultOskeenName);
        items.push_back({name, ekOskeen, name, name});
        break;
    }
    case gtEnglish:
        items.push_back({"Trevalo Dunmere 1.09", ekTrevalo, "Trevalo Dunmere 1.09b", "Trevalo D 1.09"});
        items.push_back({"Marrak 1.15", ekMarrak, "Marrak 1.15v", "Marrak 1.15"});
        break;
    case gtItalian:
        items.push_back({"Marrak 1.15", ekMarrakItalian, "Marrak Italian 1.15", "Marrak 1.15"});
        break;
    default:
        break;
    }
    return items;
}

TEngineChoice SelectEngineForVariant(const TEngineOptionSettings& options, TGameType variant, int level,
                                     const TEngineAvailability& engines) {
    TEngineChoice c;
    TEngineSettings& s = c.settings;
    s.MaxDepth = 255;
    s.Kind = ekVantor;
    s.LongName = kVantorLong;
    s.ShortName = kVantorShort;
    // Out-of-range levels are pinned to an end: 7 becomes 4 and -1 becomes 0.
    s.Level = static_cast<std::uint8_t>(std::clamp(level, 0, 4));
    if (IsValidVariant(variant)) {
        const std::vector<TEngineListItem> items = EngineListItems(variant, engines);
        // Variants count from 1, so the option array is indexed by variant - 1; IsValidVariant
        // keeps that index in range.
        const int selected = options.engine[variant - 1];
        // Index 0 is the built-in engine, already written above, so only indexes from 1 up replace
        // it. An index past the list or an unavailable engine falls back to the built-in engine.
        if (selected > 0 && selected < static_cast<int>(items.size()) &&
            engines.available[items[selected].kind]) {
            const TEngineListItem& item = items[selected];
            s.Kind = item.kind;
            s.LongName = item.longName.substr(0, EngineNameLimit);
            s.ShortName = item.shortName.substr(0, EngineNameLimit);
        }
    }
    c.levelsEnabled = s.Kind == ekVantor;
    return c;
}

bool FollowEngineChoice(TGame& game, const std::string& before, const std::string& after) {
    // An empty `before` would match unnamed sides, and equal names change nothing.
    if (game.header.nodeCount != 0 || before.empty() || before == after) return false;
    bool changed = false;
    // Both sides are checked, so a game where both carried the old name gets both renamed.
    for (std::string* side : {&game.white, &game.black})
        if (*side == before) {
            *side = after;
            changed = true;
        }
    return changed;
}

int FreeMemoryMB(std::uint64_t totalPhysicalBytes) {
    // 8 GiB (8589934592 bytes) gives 8192 MB, halved to 4096; larger results are pinned to the
    // largest int.
    const std::uint64_t mb = totalPhysicalBytes / 1024 / 1024 / 2;
    return static_cast<int>(std::min<std::uint64_t>(mb, 0x7FFFFFFF));
}

bool MemoryFits(const TEngineOptionSettings& options, int freeMB) {
    std::int64_t sum = 0;
    for (const TEngineOption& o : EngineOptions)
        if (o.type == TEngineOptionType::Megabytes) sum += options.*o.value;
    return sum <= freeMB;
}

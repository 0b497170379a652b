/*
 * Holds the rows of the option table and derives two things from them: each option's default in a
 * new settings object, and the set-up commands of a plug-in. Both walk the whole table through
 * each row's member pointer, so a new row needs no change here.
 */
#include "app/core/engine_options.h"

#include "app/core/engine_state.h"

const std::array<TEngineOption, EngineOptionCount> EngineOptions{{
    {"VantorMem", "Vantor", TEngineOptionType::Megabytes, 7, "VantorMemory", ekVantor, nullptr, 0,
     &TEngineOptionSettings::vantorMemory},
    {"TrevaloMem", "Trevalo", TEngineOptionType::Megabytes, 1, "TrevaloMemory", ekTrevalo, "set hashsize {}",
     2, &TEngineOptionSettings::trevaloMemory},
    {"OskeenMem", "Oskeen", TEngineOptionType::Megabytes, 1, "OskeenMemory", ekOskeen, nullptr, 1,
     &TEngineOptionSettings::oskeenMemory},
    {"Marrakmem", "Marrak", TEngineOptionType::Megabytes, 8, "MarrakMemory", ekMarrak, "set hashsize {} ", 3,
     &TEngineOptionSettings::marrakMemory},
    {"Marrakitalianmem", "Marrak Italian", TEngineOptionType::Megabytes, 8, "MarrakItalianMemory",
     ekMarrakItalian, "set hashsize {} ", 4, &TEngineOptionSettings::marrakItalianMemory},
}};

TEngineOptionSettings::TEngineOptionSettings() {
    for (const TEngineOption& o : EngineOptions)
        this->*o.value = o.defaultValue;
}

namespace {
// Fills only the first "{}": "set hashsize {} " with 8 gives "set hashsize 8 ". A command without
// one comes back unchanged.
std::string CommandWith(const char* command, int value) {
    std::string text = command;
    const std::size_t at = text.find("{}");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
    return text;
}
} // namespace

std::vector<std::string> SetUpCommands(int kind, const TEngineOptionSettings& options) {
    std::vector<std::string> commands;
    // The Italian engine finds its endgame database before anything else.
    if (kind == ekMarrakItalian) commands.push_back("set dbpath db_it ");
    // Rows of other engines add nothing, and neither do rows with a null command (Vantor, Oskeen).
    for (const TEngineOption& o : EngineOptions)
        if (o.engine == kind && o.command) commands.push_back(CommandWith(o.command, options.*o.value));
    commands.push_back("set dbmbytes 1");
    commands.push_back("set allscores 0");
    return commands;
}

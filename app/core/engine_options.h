#pragma once
// The engines' options in one table. Each row names the option's control in the engine options
// dialog and its caption there, its type, its default, its key in the settings file (section
// "Engines"), the engine it is for and, for a plug-in, the set-up command that carries its value.
// The dialog, the settings file, the memory check and the plug-ins' set-up all walk the table:
// adding an option is a row here, its field in TEngineOptionSettings, and its use where an engine
// takes it other than by a command.
//
// The choices of each variant (its engine, its book and whether the book is used) are kept beside
// them, one array each. Any thread: the table never changes.

#include "rules/variant_traits.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Item 1 of a variant's engine box where the variant has a plug-in engine of its own (Oskeen,
// Trevalo, Marrak Italian), else item 0, the built-in engine.
constexpr TPerVariant<int> DefaultEngineItems() {
    TPerVariant<int> items{};
    for (const TGameType v : {gtRussian, gtEnglish, gtItalian})
        items[v - 1] = 1;
    return items;
}

// The values of the engine options dialog, between the settings file and the engines.
struct TEngineOptionSettings {
    TEngineOptionSettings(); // the defaults of the table

    TPerVariant<bool> useBook = PerVariant(true);
    TPerVariant<std::string> book;                  // Russian .. Czech
    TPerVariant<int> engine = DefaultEngineItems(); // item index of each variant's engine box
    // The options of the table.
    int vantorMemory, trevaloMemory, oskeenMemory, marrakMemory, marrakItalianMemory;
    bool operator==(const TEngineOptionSettings&) const = default;
};

enum class TEngineOptionType {
    Megabytes, // a memory size: a spin edit in MB; all of them together fit in the machine's memory
};

struct TEngineOption {
    const char* name;  // the dialog's control
    const char* label; // its caption there
    TEngineOptionType type;
    int defaultValue;
    const char* iniKey; // in section "Engines"
    int engine;         // the EngineKind it is for
    // The plug-in's set-up command, "{}" standing for the value (the blanks as the engine expects
    // them); null for an engine that takes it otherwise.
    const char* command;
    int dialogRow; // the control's place in the dialog, from 0
    int TEngineOptionSettings::*value;
};

// In the order of the settings file.
constexpr std::size_t EngineOptionCount = 5;
extern const std::array<TEngineOption, EngineOptionCount> EngineOptions;

// The set-up commands of the plug-in `kind`, in the order and spelling the engines expect: the
// options' commands among the fixed ones.
std::vector<std::string> SetUpCommands(int kind, const TEngineOptionSettings& options);

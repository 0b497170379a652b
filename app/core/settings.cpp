/*
 * Maps TShellSettings to and from the keys of the "Main" and "Engines" sections of the settings
 * file. Reading starts from the values already in the structure and keeps each one whose key is
 * missing or out of range. Colours, values that index tables, and font properties pass a range
 * check. The per-variant keys are the variant table's name for each index, plus a suffix for the
 * book and its use. The generic engine options come from the EngineOptions table through member
 * pointers, so reading and writing cover the same keys.
 */
#include "app/core/settings.h"

#include "app/core/shell_state.h"
#include "rules/variant_traits.h"

namespace {
// The settings file names the variants' engine and book keys as the variant table names them.
std::string VariantKey(int index) {
    // Indexes here count from 0 while the variant table counts from 1, so index 0 yields the name
    // of variant 1.
    return VariantTraits(index + 1).name;
}
const char* const kMain = "Main";
const char* const kEngines = "Engines";
// In the order of TShellSettings::pictures and of the pc values, so index i reads and writes
// picture i.
const char* const kPictureKeys[4] = {"FigBKName", "FigBSName", "FigWSName", "FigWKName"};

// A value outside [lo, hi] keeps the default instead of indexing a table out of range later.
int ReadRanged(const TIniFile& ini, const char* section, const std::string& key, int def, int lo, int hi) {
    const int v = ini.ReadInteger(section, key, def);
    return v >= lo && v <= hi ? v : def;
}

std::uint32_t ReadColor(const TIniFile& ini, const char* key, std::uint32_t def) {
    // The range 0..0xFFFFFF is checked on the int that was read; for example, a stored -1 fails it
    // and keeps def.
    return static_cast<std::uint32_t>(ReadRanged(ini, kMain, key, static_cast<int>(def), 0, 0xFFFFFF));
}
} // namespace

TShellSettings DefaultShellSettings(const std::string& appDir, const TShellSettings& current) {
    TShellSettings s;
    // Colours and fonts come from current, and the picture and book paths from appDir; every other
    // field keeps its in-class default.
    s.darkSquares = current.darkSquares;
    s.lightSquares = current.lightSquares;
    s.gameFont = current.gameFont;
    s.databaseFont = current.databaseFont;
    s.pictures = DefaultPiecePictures(appDir);
    for (int i = 0; i < VariantCount; ++i)
        s.engines.book[i] = appDir + VariantTraits(i + 1).book;
    return s;
}

void ReadFontSetting(const TIniFile& ini, const std::string& prefix, TFontSetting& font) {
    font.name = ini.ReadString(kMain, prefix + "Name", font.name);
    font.charSet = ReadRanged(ini, kMain, prefix + "CharSet", font.charSet, 0, 255);
    font.size = ReadRanged(ini, kMain, prefix + "Size", font.size, 1, 1000);
}

void WriteFontSetting(TIniFile& ini, const std::string& prefix, const TFontSetting& font) {
    ini.WriteString(kMain, prefix + "Name", font.name);
    // Only the low byte is written, which stays inside the 0..255 range ReadFontSetting accepts.
    ini.WriteInteger(kMain, prefix + "CharSet", font.charSet & 0xFF);
    ini.WriteInteger(kMain, prefix + "Size", font.size);
}

void ReadShellSettings(const TIniFile& ini, TShellSettings& s) {
    s.playingMode = ini.ReadBool(kMain, "PlayingMode", s.playingMode);
    s.typeOfGame = ReadRanged(ini, kMain, "TypeOfGame", s.typeOfGame, 1, VariantCount);
    s.sound = ini.ReadBool(kMain, "Sound", s.sound);
    s.highlightMove = ini.ReadBool(kMain, "HighlightMove", s.highlightMove);
    s.boardSize = ini.ReadInteger(kMain, "BoardSize", s.boardSize); // clamped by the layout
    s.darkSquares = ReadColor(ini, "BoardDarkSquares", s.darkSquares);
    s.lightSquares = ReadColor(ini, "BoardLightSquares", s.lightSquares);
    for (int i = 0; i < 4; ++i)
        s.pictures[i] = ini.ReadString(kMain, kPictureKeys[i], s.pictures[i]);
    s.language = ReadRanged(ini, kMain, "Language", s.language, 1, 5);
    s.notation = ReadRanged(ini, kMain, "Notation", s.notation, 0, 1);
    s.takeChar = ReadRanged(ini, kMain, "TakeChar", s.takeChar, 0, 1);
    TEngineOptionSettings& e = s.engines;
    for (int i = 0; i < VariantCount; ++i)
        e.useBook[i] = ini.ReadBool(kEngines, VariantKey(i) + "UseBook", e.useBook[i]);
    for (int i = 0; i < VariantCount; ++i)
        e.book[i] = ini.ReadString(kEngines, VariantKey(i) + "Book", e.book[i]);
    for (const TEngineOption& o : EngineOptions)
        e.*o.value = ini.ReadInteger(kEngines, o.iniKey, e.*o.value);
    for (int i = 0; i < VariantCount; ++i)
        e.engine[i] = ini.ReadInteger(kEngines, VariantKey(i), e.engine[i]);
    ReadFontSetting(ini, "GameFont", s.gameFont);
    ReadFontSetting(ini, "DatabaseFont", s.databaseFont);
    s.database = ini.ReadString(kMain, "Database", s.database);
}

void WriteShellSettings(TIniFile& ini, const TShellSettings& s) {
    ini.WriteString(kMain, "Database", s.database);
    ini.WriteBool(kMain, "PlayingMode", s.playingMode);
    ini.WriteInteger(kMain, "TypeOfGame", s.typeOfGame);
    ini.WriteInteger(kMain, "Language", s.language);
    ini.WriteBool(kMain, "Sound", s.sound);
    ini.WriteBool(kMain, "HighlightMove", s.highlightMove);
    ini.WriteInteger(kMain, "Notation", s.notation);
    ini.WriteInteger(kMain, "TakeChar", s.takeChar);
    ini.WriteInteger(kMain, "BoardSize", s.boardSize);
    ini.WriteInteger(kMain, "BoardDarkSquares", static_cast<int>(s.darkSquares));
    ini.WriteInteger(kMain, "BoardLightSquares", static_cast<int>(s.lightSquares));
    for (int i = 0; i < 4; ++i)
        ini.WriteString(kMain, kPictureKeys[i], s.pictures[i]);
    const TEngineOptionSettings& e = s.engines;
    for (int i = 0; i < VariantCount; ++i)
        ini.WriteInteger(kEngines, VariantKey(i), e.engine[i]);
    for (const TEngineOption& o : EngineOptions)
        ini.WriteInteger(kEngines, o.iniKey, e.*o.value);
    for (int i = 0; i < VariantCount; ++i)
        ini.WriteBool(kEngines, VariantKey(i) + "UseBook", e.useBook[i]);
    for (int i = 0; i < VariantCount; ++i)
        ini.WriteString(kEngines, VariantKey(i) + "Book", e.book[i]);
    WriteFontSetting(ini, "GameFont", s.gameFont);
    WriteFontSetting(ini, "DatabaseFont", s.databaseFont);
}

#pragma once
// The shell's display settings and modes (the game and the position shown belong to the game
// session, game_session.h), one instance owned by the application object (application.h). Written
// on the user-interface thread. The atomics are also read by the engine thread (the move sound, the
// mode); the others belong to the user-interface thread alone.

#include "rules/board.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

// Display settings.
constexpr std::uint32_t DefaultDarkSquareColor = 0x808040; // Windows colour value, blue high
constexpr std::uint32_t DefaultLightSquareColor = 0xF0F0E3;

// Picture files of the pieces: black king, black man, white man, white king.
enum : int { pcBlackKing = 0, pcBlackMan = 1, pcWhiteMan = 2, pcWhiteKing = 3 };

// The shell's settings and modes, in one object.
struct TShellState {
    // The current directory at start-up followed by "/"; the base of every relative path.
    std::string AppDir;
    // 1 analysis/view mode, 0 play mode.
    std::atomic<std::uint8_t> AnalysisMode{1};
    // 1 while a position is being set up.
    std::uint8_t SetupMode = 0;
    std::uint32_t DarkSquareColor = DefaultDarkSquareColor;
    std::uint32_t LightSquareColor = DefaultLightSquareColor;
    int BoardSizeSetting = 10000;   // requested board edge in screen pixels
    std::uint8_t BoardReversed = 0; // 1 when the board is shown turned by 180 degrees
    std::atomic<bool> SoundOn{true};
    // "Highlight last move" of the interface dialog: the play mode's highlight of the last move.
    bool HighlightLastMove = true;
    std::string CaptureSeparator = ":"; // ":" or "x"
    bool FullNotation = false;
    std::array<std::string, 4> PiecePictures; // indexed by the pc values above
    // The program's resources (the about picture, the move sound); empty: "Resources" next to the
    // executable. Tests point it at the run directory.
    std::string ResourceDir;
};

// The four default file names below AppDir, in the order above.
std::array<std::string, 4> DefaultPiecePictures(const std::string& appDir);

// Windows colour value (0x00BBGGRR) to red, green and blue.
struct TRgb {
    std::uint8_t r, g, b;
};
constexpr TRgb ColorToRgb(std::uint32_t c) {
    return {std::uint8_t(c & 0xFF), std::uint8_t((c >> 8) & 0xFF), std::uint8_t((c >> 16) & 0xFF)};
}
constexpr std::uint32_t RgbToColor(int r, int g, int b) {
    return std::uint32_t(r & 0xFF) | (std::uint32_t(g & 0xFF) << 8) | (std::uint32_t(b & 0xFF) << 16);
}

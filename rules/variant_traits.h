#pragma once
// The facts of each variant in one table: its board and who moves first, its capture, promotion and
// draw rules, how its squares and moves are written, its files, the engines' time budget and the
// built-in engine's evaluation, and how the program names and offers it. Every layer asks this table instead
// of testing variant numbers of its own, so a new variant is one row here (plus a rule the move generator
// does not know yet, if it has one). Constant data; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

// The variant number, as stored in games and settings.
using TGameType = std::uint8_t;
enum : TGameType {
    gtRussian = 1,
    gtEnglish = 2,
    gtBrazilian = 3,
    gtPool = 4,
    gtItalian = 5,
    gtInternational = 6,
    gtCzech = 7,
};

enum class TPieceColour : std::uint8_t { White, Black };

// Which captures a side may choose when it has several.
enum class TCaptureChoice : std::uint8_t {
    Any,               // any capture (Russian, English, Pool)
    Majority,          // the most pieces (Brazilian, International)
    MajorityThenKings, // the most pieces, then with a king, then the most kings, then kings first (Italian)
    KingsFirst,        // a king's capture when a king can capture (Czech)
};

// How moves name the squares.
enum class TNotation : std::uint8_t {
    Algebraic, // "a1".."h8", the file letter and the rank digit (8x8 boards only)
    Numbers,   // the square numbers of the variant's numbering ("9-14", "09-14")
};

// How a variant numbers its playable squares in FEN, and in moves when they are written in
// numbers. The program's own numbering runs row by row from side 0's first row, each row from
// the left as side 0 sees the board.
enum class TSquareNumbering : std::uint8_t {
    RowsReversed, // the rows from the far one back, each row in the same direction
    RowsMirrored, // the rows in the same order, each numbered from its other end
    Reversed,     // everything from the far end: square n is squares + 1 - n
};

// Where the playing squares lie as the board is drawn for side 0.
enum class TBoardOrientation : std::uint8_t {
    Standard, // side 0's first square in the corner on its left
    Mirrored, // the columns mirrored: that square in the corner on its right (Italian)
};

// Which static evaluation the built-in engine uses for a variant (rules/evaluation.h).
enum class TEvaluationFamily : std::uint8_t {
    FlyingKings,   // piece-square material and a few men patterns, 8x8
    ShortKings,    // the material difference as a share of all material, 8x8
    International, // the same over the 10x10 board
};

// The given names of a variant's controls: its item in the main window's "Type" menu, and on its
// page of the engine options the engine list and the "Engine" and "Book" labels.
struct TVariantControls {
    const char* menuItem;
    const char* engineList;
    const char* engineLabel;
    const char* bookLabel;
};

struct TVariantTraits {
    TGameType variant;
    const char* name; // "Russian" .. "Czech", as the settings file names the variant

    // The board.
    int boardSize;     // cells per row and column: 8 or 10
    int squares;       // playable squares: 32 or 50
    int geometry;      // the neighbour tables: 1 for 8x8, 2 for 10x10
    int piecesPerSide; // at the standard start: 12 or 20
    // Side 0 moves first and starts on the low squares; it is White except in English and Pool.
    TPieceColour side0Colour;
    TBoardOrientation orientation;

    // The rules.
    bool flyingKings;          // kings move and capture over any distance
    bool menCaptureBackward;   // men may capture backwards
    bool menTakeKings;         // men may capture kings (not in Italian)
    bool promoteDuringCapture; // a man crossing the far row mid-capture goes on as a king (Russian)
    TCaptureChoice captureChoice;
    int drawPlies; // plies of king moves without a capture after which the game is drawn

    // Writing it down.
    TNotation notation;
    TSquareNumbering numbering;
    int pdnGameType; // the PDN "GameType" number

    // Its files, below the program folder.
    const char* book;    // the opening book a first start offers (Pool shares the Russian one)
    const char* edbFile; // the built-in engine's endgame database, in the folder EdbFolder

    // The engines.
    int budgetDivisor; // an engine move may take this part of the remaining clock: 1/20, 1/30, ...
    TEvaluationFamily evaluation;

    int phrase; // the phrase that names the variant in the menu, the label and the dialogs
    TVariantControls controls;
};

inline constexpr TVariantTraits VariantTable[] = {
    // Entry 0 answers for a number outside the table with the 8x8 board, so a damaged variant byte
    // never indexes past a table sized for the board.
    {.variant = 0,
     .name = "",
     .boardSize = 8,
     .squares = 32,
     .geometry = 1,
     .piecesPerSide = 12,
     .side0Colour = TPieceColour::White,
     .orientation = TBoardOrientation::Standard,
     .flyingKings = true,
     .menCaptureBackward = true,
     .menTakeKings = true,
     .promoteDuringCapture = false,
     .captureChoice = TCaptureChoice::Any,
     .drawPlies = 30,
     .notation = TNotation::Numbers,
     .numbering = TSquareNumbering::RowsReversed,
     .pdnGameType = 0,
     .book = "",
     .edbFile = "",
     .budgetDivisor = 20,
     .evaluation = TEvaluationFamily::FlyingKings,
     .phrase = -1,
     .controls = {"", "", "", ""}},
    {.variant = gtRussian,
     .name = "Russian",
     .boardSize = 8,
     .squares = 32,
     .geometry = 1,
     .piecesPerSide = 12,
     .side0Colour = TPieceColour::White,
     .orientation = TBoardOrientation::Standard,
     .flyingKings = true,
     .menCaptureBackward = true,
     .menTakeKings = true,
     .promoteDuringCapture = true,
     .captureChoice = TCaptureChoice::Any,
     .drawPlies = 30,
     .notation = TNotation::Algebraic,
     .numbering = TSquareNumbering::RowsReversed,
     .pdnGameType = 25,
     .book = "Books/Russian.cbk",
     .edbFile = "pos5rus.edb",
     .budgetDivisor = 20,
     .evaluation = TEvaluationFamily::FlyingKings,
     .phrase = 5,
     .controls = {"N9", "EngineRus", "Label2", "Label8"}},
    {.variant = gtEnglish,
     .name = "English",
     .boardSize = 8,
     .squares = 32,
     .geometry = 1,
     .piecesPerSide = 12,
     .side0Colour = TPieceColour::Black,
     .orientation = TBoardOrientation::Standard,
     .flyingKings = false,
     .menCaptureBackward = false,
     .menTakeKings = true,
     .promoteDuringCapture = false,
     .captureChoice = TCaptureChoice::Any,
     .drawPlies = 100,
     .notation = TNotation::Numbers,
     .numbering = TSquareNumbering::RowsMirrored,
     .pdnGameType = 21,
     .book = "Books/English.cbk",
     .edbFile = "pos5eng.edb",
     .budgetDivisor = 30,
     .evaluation = TEvaluationFamily::ShortKings,
     .phrase = 6,
     .controls = {"N10", "EngineEng", "Label3", "Label9"}},
    {.variant = gtBrazilian,
     .name = "Brazilian",
     .boardSize = 8,
     .squares = 32,
     .geometry = 1,
     .piecesPerSide = 12,
     .side0Colour = TPieceColour::White,
     .orientation = TBoardOrientation::Standard,
     .flyingKings = true,
     .menCaptureBackward = true,
     .menTakeKings = true,
     .promoteDuringCapture = false,
     .captureChoice = TCaptureChoice::Majority,
     .drawPlies = 30,
     .notation = TNotation::Algebraic,
     .numbering = TSquareNumbering::RowsReversed,
     .pdnGameType = 26,
     .book = "Books/Brazilian.cbk",
     .edbFile = "pos5bra.edb",
     .budgetDivisor = 20,
     .evaluation = TEvaluationFamily::FlyingKings,
     .phrase = 7,
     .controls = {"N11", "EngineBra", "Label4", "Label10"}},
    {.variant = gtPool,
     .name = "Pool",
     .boardSize = 8,
     .squares = 32,
     .geometry = 1,
     .piecesPerSide = 12,
     .side0Colour = TPieceColour::Black,
     .orientation = TBoardOrientation::Standard,
     .flyingKings = true,
     .menCaptureBackward = true,
     .menTakeKings = true,
     .promoteDuringCapture = false,
     .captureChoice = TCaptureChoice::Any,
     .drawPlies = 30,
     .notation = TNotation::Numbers,
     .numbering = TSquareNumbering::RowsMirrored,
     .pdnGameType = 23,
     .book = "Books/Russian.cbk",
     .edbFile = "pos5pool.edb",
     .budgetDivisor = 20,
     .evaluation = TEvaluationFamily::FlyingKings,
     .phrase = 8,
     .controls = {"N12", "EnginePool", "Label5", "Label11"}},
    {.variant = gtItalian,
     .name = "Italian",
     .boardSize = 8,
     .squares = 32,
     .geometry = 1,
     .piecesPerSide = 12,
     .side0Colour = TPieceColour::White,
     .orientation = TBoardOrientation::Mirrored,
     .flyingKings = false,
     .menCaptureBackward = false,
     .menTakeKings = false,
     .promoteDuringCapture = false,
     .captureChoice = TCaptureChoice::MajorityThenKings,
     .drawPlies = 100,
     .notation = TNotation::Numbers,
     .numbering = TSquareNumbering::Reversed,
     .pdnGameType = 22,
     .book = "Books/Italian.cbk",
     .edbFile = "pos5ita.edb",
     .budgetDivisor = 30,
     .evaluation = TEvaluationFamily::ShortKings,
     .phrase = 9,
     .controls = {"N13", "EngineIta", "Label6", "Label12"}},
    {.variant = gtInternational,
     .name = "International",
     .boardSize = 10,
     .squares = 50,
     .geometry = 2,
     .piecesPerSide = 20,
     .side0Colour = TPieceColour::White,
     .orientation = TBoardOrientation::Standard,
     .flyingKings = true,
     .menCaptureBackward = true,
     .menTakeKings = true,
     .promoteDuringCapture = false,
     .captureChoice = TCaptureChoice::Majority,
     .drawPlies = 30,
     .notation = TNotation::Numbers,
     .numbering = TSquareNumbering::RowsReversed,
     .pdnGameType = 20,
     .book = "Books/International.cbk",
     .edbFile = "pos5int.edb",
     .budgetDivisor = 40,
     .evaluation = TEvaluationFamily::International,
     .phrase = 10,
     .controls = {"N22", "EngineInt", "Label7", "Label13"}},
    {.variant = gtCzech,
     .name = "Czech",
     .boardSize = 8,
     .squares = 32,
     .geometry = 1,
     .piecesPerSide = 12,
     .side0Colour = TPieceColour::White,
     .orientation = TBoardOrientation::Standard,
     .flyingKings = true,
     .menCaptureBackward = false,
     .menTakeKings = true,
     .promoteDuringCapture = false,
     .captureChoice = TCaptureChoice::KingsFirst,
     .drawPlies = 30,
     .notation = TNotation::Algebraic,
     .numbering = TSquareNumbering::RowsReversed,
     .pdnGameType = 29,
     .book = "Books/Czech.cbk",
     .edbFile = "pos5che.edb",
     .budgetDivisor = 20,
     .evaluation = TEvaluationFamily::FlyingKings,
     .phrase = 146,
     .controls = {"Czech", "EngineCze", "Label22", "Label23"}},
};

// The variants are numbered 1..VariantCount.
inline constexpr int VariantCount = static_cast<int>(std::size(VariantTable)) - 1;

constexpr bool IsValidVariant(int v) {
    return v >= 1 && v <= VariantCount;
}

constexpr const TVariantTraits& VariantTraits(int v) {
    return VariantTable[IsValidVariant(v) ? v : 0];
}

// A row that contradicts itself would mislead every layer at once.
consteval bool VariantTableIsSound() {
    for (int v = 0; v <= VariantCount; ++v) {
        const TVariantTraits& t = VariantTable[v];
        if (t.variant != v) return false;
        if (t.boardSize != 8 && t.boardSize != 10) return false;
        if (t.squares != t.boardSize * t.boardSize / 2 || t.geometry != (t.boardSize == 8 ? 1 : 2))
            return false;
        // Algebraic names exist for the 8x8 board only.
        if (t.notation == TNotation::Algebraic && t.boardSize != 8) return false;
        if (t.budgetDivisor <= 0 || t.drawPlies <= 0) return false;
        // The evaluations read the squares of one board size.
        if ((t.evaluation == TEvaluationFamily::International) != (t.boardSize == 10)) return false;
    }
    return true;
}
static_assert(VariantTableIsSound(), "each row is its own variant, with a board the program can draw");

// A value for each variant, variant v at index v - 1.
template <class T> using TPerVariant = std::array<T, VariantCount>;
template <class T> constexpr TPerVariant<T> PerVariant(const T& value) {
    TPerVariant<T> values{};
    values.fill(value);
    return values;
}

// The facts asked most often.
constexpr int SquaresOf(TGameType v) {
    return VariantTraits(v).squares;
}
constexpr int GeometryOf(TGameType v) {
    return VariantTraits(v).geometry;
}
constexpr bool HasFlyingKings(TGameType v) {
    return VariantTraits(v).flyingKings;
}
constexpr bool UsesAlgebraicNotation(TGameType v) {
    return VariantTraits(v).notation == TNotation::Algebraic;
}
// Playable squares in one row: the first and the last of them are the promotion rows (side 1
// crowns on squares 1..perRow, side 0 on the last perRow squares).
constexpr int SquaresPerRow(TGameType v) {
    return VariantTraits(v).boardSize / 2;
}
// The colour the user sees for a side (0 or 1).
constexpr TPieceColour ColourOfSide(int side, TGameType v) {
    const TPieceColour first = VariantTraits(v).side0Colour;
    return side == 0 ? first : (first == TPieceColour::White ? TPieceColour::Black : TPieceColour::White);
}
constexpr bool SideIsWhite(int side, TGameType v) {
    return ColourOfSide(side, v) == TPieceColour::White;
}

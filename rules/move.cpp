#include "rules/move.h"

// The codes are the nibbles stored in each move's annotation word, so their order is fixed by the
// files; a code past the table (a damaged record) shows nothing.

const char* MoveMarkText(int code) {
    static const char* const texts[] = {"", "!!", "!", "!?", "?!", "?", "??"};
    return code >= 0 && code <= 6 ? texts[code] : "";
}

const char* PositionMarkText(int code) {
    static const char* const texts[] = {"", "+-", "+=", "=", "=+", "-+", "x", "~"};
    return code >= 0 && code <= 7 ? texts[code] : "";
}

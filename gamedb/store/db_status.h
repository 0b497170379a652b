#pragma once
// What an operation on a game database says of how it went, and its texts.

#include <string>

enum class TMsg : int; // gamedb/text/message_table.h

enum class TDbStatus {
    Ok,
    NotOpen,
    NoSuchGame,   // a game number outside 1..records (0 allowed for appending)
    Damaged,      // the stored game fails its checks; nothing beyond the files was read
    BadGame,      // the game in memory cannot be stored (variant, node count, captures)
    TooManyNames, // a list already holds 65,536 names; nothing was written
    ReadOnly,
    IoError,
};
// The status in English, for logs and tools.
const char* DbStatusText(TDbStatus s);
// The status in the user's language, for messages, and its message in the table.
std::string DbStatusMessage(TDbStatus s);
TMsg DbStatusMsg(TDbStatus s);

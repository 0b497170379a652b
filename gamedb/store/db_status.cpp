/*
 * Maps each database status to its entry in the message table, and gives that entry either as the
 * English template, for logs and tools, or translated through Msg, for the user.
 */
#include "gamedb/store/db_status.h"

#include "gamedb/text/language.h"
#include "gamedb/text/message_table.h"

TMsg DbStatusMsg(TDbStatus s) {
    switch (s) {
    case TDbStatus::Ok:
        return TMsg::StatusOk;
    case TDbStatus::NotOpen:
        return TMsg::StatusNotOpen;
    case TDbStatus::NoSuchGame:
        return TMsg::StatusNoSuchGame;
    case TDbStatus::Damaged:
        return TMsg::StatusDamaged;
    case TDbStatus::BadGame:
        return TMsg::StatusBadGame;
    case TDbStatus::TooManyNames:
        return TMsg::StatusTooManyNames;
    case TDbStatus::ReadOnly:
        return TMsg::StatusReadOnly;
    case TDbStatus::IoError:
        return TMsg::StatusIoError;
    }
    // Every enumerator returns inside the switch, so only a value outside them, such as one cast
    // from an int, gets here; it reads as an I/O error.
    return TMsg::StatusIoError;
}

const char* DbStatusText(TDbStatus s) {
    // The table's texts are literals: the English one ends in its NUL.
    return MessageTemplate(DbStatusMsg(s), langEnglish).data();
}

std::string DbStatusMessage(TDbStatus s) {
    return Msg(DbStatusMsg(s));
}

/*
 * Applies the header set one game at a time: each selected entry's quick header is read, the
 * flagged fields are overwritten, and it is written back before the next entry. An error therefore
 * leaves the earlier games written, with `changed` counting them.
 */
#include "gamedb/list/header_set.h"

#include <algorithm>

THeaderSetResult ApplyHeaderSet(TGameDatabase& db, const TGameList& list, const THeaderSet& set) {
    THeaderSetResult result;
    if (!db.open) {
        result.status = TDbStatus::NotOpen;
        return result;
    }
    for (const TGameListEntry& e : list.Entries()) {
        if (!e.selected) continue;
        TQuickGameHeader h;
        if ((result.status = ReadQuickHeader(db, e.gameNumber, h)) != TDbStatus::Ok) return result;
        if (set.setWhite) h.white = set.white;
        if (set.setBlack) h.black = set.black;
        if (set.setTournament) h.tournament = set.tournament;
        if (set.setSite) h.site = set.site;
        // The form's ranges, kept here too so that no caller wraps a value into the narrow fields.
        if (set.setDate) {
            // A year of 5000 is stored as 2100 and a month of -1 as 0; with setDate clear all
            // three date fields keep their stored values.
            h.header.year = static_cast<std::uint16_t>(std::clamp(set.year, 0, 2100));
            h.header.month = static_cast<std::uint8_t>(std::clamp(set.month, 0, 12));
            h.header.day = static_cast<std::uint8_t>(std::clamp(set.day, 0, 31));
        }
        if ((result.status = WriteQuickHeader(db, e.gameNumber, h)) != TDbStatus::Ok) return result;
        ++result.changed;
    }
    return result;
}

/*
 * Carries out one append on an open database record. Begin records the three files' sizes and the
 * name lists' lengths, Append writes games at the end, and Commit writes the new names and syncs
 * the files before removing the journal. Any failed step in Commit falls to RollBack, which cuts
 * memory and files back. SetAppendRunning is set before the journal exists and cleared once the
 * journal is either removed or left for the next open.
 */
#include "gamedb/store/game_append.h"

#include "gamedb/store/db_file.h"
#include "gamedb/store/game_index_record.h"
#include "gamedb/text/message_table.h"
#include "platform/atomic_file.h"
#include "platform/file_calls.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

// The name-file lines of the names a list gained past `from`.
void AddLines(std::string& text, char mark, const TNameList& list, std::size_t from) {
    // Each name past `from` becomes one line: its kind mark, the name, and CRLF. With `from` equal
    // to Size nothing is added.
    for (std::size_t i = from; i < list.Size(); ++i) {
        text += mark;
        text += list[i];
        text += "\r\n";
    }
}

} // namespace

TGameAppend::~TGameAppend() {
    // A begun append that was never committed is rolled back here, so its games do not outlive the
    // object.
    if (m_begun) RollBack();
}

TIoStatus TGameAppend::Begin() {
    if (m_begun) return TIoStatus::Failure("an append of " + m_db.indexFileName + " is already begun");
    if (!m_db.open) return TIoStatus::Failure("the database is not open");
    // A non-negative indexLimit is what a failed rollback sets beside readOnly; such a record
    // accepts no new append.
    if (m_db.readOnly || m_db.indexLimit >= 0)
        return TIoStatus::Failure(m_db.indexFileName + " is opened read-only");
    // The lines on disk must be the lists in memory, so that new names take the next indices.
    if (m_db.namesChanged && !WriteNameLists(m_db))
        return TIoStatus::Failure("cannot write the name file " + m_db.nameFileName);
    const std::string journal = AppendJournalFileName(m_db.indexFileName);
    // Anything at the journal's name refuses the append, since it may hold the sizes of an append
    // not yet undone.
    if (PathKind(journal) != TPathKind::Missing)
        return TIoStatus::Failure("an earlier copy into " + m_db.indexFileName + " is not undone yet (" +
                                  journal + ")");

    const std::int64_t index = m_db.indexFile.Size(), moves = m_db.moveFile.Size();
    TDbFile names;
    if (!names.Open(m_db.nameFileName, true))
        return TIoStatus::FromErrno("cannot open the name file " + m_db.nameFileName, errno);
    const std::int64_t namesSize = names.Size();
    // Size gives -1 on error; a move file under one byte is refused along with those.
    if (index < 0 || moves < 1 || namesSize < 0)
        return TIoStatus::FromErrno("cannot examine the files of " + m_db.indexFileName, errno);
    if (index % IndexRecordSize != 0)
        return TIoStatus::Failure(m_db.indexFileName + " ends in a partial record");
    // The name file's last byte decides whether Commit must first end a line; an empty file counts
    // as ending in a break.
    char last = '\n';
    if (namesSize > 0 && !names.ReadAt(std::uint64_t(namesSize - 1), &last, 1))
        return TIoStatus::FromErrno("cannot read the name file " + m_db.nameFileName, errno);

    m_sizes = {std::uint64_t(index), std::uint64_t(namesSize), std::uint64_t(moves)};
    const std::string text = FormatAppendJournal(m_sizes, static_cast<long>(::getpid()));
    // Marked before the journal is there: an open meanwhile must not take it for a stopped one.
    SetAppendRunning(m_db.indexFileName, true);
    bool placed = false;
    // The write can fail after the journal reached its name; `placed` tells whether it must then
    // be removed.
    const TIoStatus written = AtomicWriteFile(journal, text.data(), text.size(), &placed);
    if (!written) {
        // Not known to last: nothing was appended, so it may simply go.
        if (placed) SysUnlink(journal.c_str());
        SetAppendRunning(m_db.indexFileName, false);
        return written;
    }
    // These are the values RollBack restores; m_begun is set last, so a failure above leaves
    // nothing to roll back.
    m_namesEndInLine = last == '\n' || last == '\r';
    m_players = m_db.players.Size();
    m_tournaments = m_db.tournaments.Size();
    m_sites = m_db.sites.Size();
    m_gameCount = m_db.gameCount;
    m_begun = true;
    return {};
}

TDbStatus TGameAppend::Append(TGame& g) {
    if (!m_begun) return TDbStatus::NotOpen;
    const TDbStatus s = WriteGame(g, 0, m_db, false);
    // The count grows only when the game is stored; a failed game's bytes are cut back with the
    // rest on rollback.
    if (s == TDbStatus::Ok) ++m_db.gameCount;
    return s;
}

TAppendResult TGameAppend::Commit() {
    if (!m_begun) return {TAppendOutcome::Undone, "no append was begun", "", ""};
    // Each failure below rolls back and reports its step in `failed`, beside RollBack's outcome.
    auto undo = [&](const std::string& why) {
        TAppendResult r = RollBack();
        r.failed = why;
        return r;
    };
    std::string lines;
    // Only names added since Begin are written, players marked '^', tournaments '*', sites '@', so
    // old names keep their positions.
    AddLines(lines, '^', m_db.players, m_players);
    AddLines(lines, '*', m_db.tournaments, m_tournaments);
    AddLines(lines, '@', m_db.sites, m_sites);
    TDbFile names;
    if (!names.Open(m_db.nameFileName, false))
        return undo("cannot open the name file " + m_db.nameFileName + ": " + Reason(errno));
    // A last line without its break would otherwise run on into the first new name.
    if (!lines.empty() && !m_namesEndInLine) lines.insert(0, "\r\n");
    // New lines go at the size recorded at Begin, which rollback cuts back to.
    if (!lines.empty() && !names.WriteAt(m_sizes.names, lines.data(), lines.size()))
        return undo("cannot write the name file " + m_db.nameFileName + ": " + Reason(errno));
    // All three files must be on disk before the journal goes, since its removal is the commit.
    const std::pair<TDbFile*, const std::string*> files[] = {{&m_db.moveFile, &m_db.moveFileName},
                                                             {&names, &m_db.nameFileName},
                                                             {&m_db.indexFile, &m_db.indexFileName}};
    for (const auto& [file, name] : files)
        if (!file->Sync()) return undo("cannot write " + *name + ": " + Reason(errno));
    const std::string journal = AppendJournalFileName(m_db.indexFileName);
    // If the journal cannot be removed the append is still undone.
    if (SysUnlink(journal.c_str()) != 0) return undo("cannot remove " + journal + ": " + Reason(errno));
    SetAppendRunning(m_db.indexFileName, false);
    m_begun = false;
    m_db.namesChanged = false;
    TAppendResult r;
    r.outcome = TAppendOutcome::Done;
    // A folder that cannot be synced only warns: the games are committed and the outcome stays
    // Done.
    if (const int err = SyncFolder(FolderOfFile(journal)); err != 0)
        r.warning = "the folder of " + m_db.indexFileName + " could not be synced (" + Reason(err) + ")";
    return r;
}

TAppendResult TGameAppend::RollBack() {
    TAppendResult r;
    if (!m_begun) return r;
    // Cleared first, so a second RollBack or the destructor does nothing.
    m_begun = false;
    m_db.players.Truncate(m_players);
    m_db.tournaments.Truncate(m_tournaments);
    m_db.sites.Truncate(m_sites);
    m_db.namesChanged = false;
    m_db.gameCount = m_gameCount;
    const std::string journal = AppendJournalFileName(m_db.indexFileName);
    // Left for the next open whatever happens now; the process may go on running meanwhile.
    SetAppendRunning(m_db.indexFileName, false);
    TIoStatus cut = CutBackAppend({m_db.indexFileName, m_db.nameFileName, m_db.moveFileName}, m_sizes);
    // The journal goes only after a whole cut, so a failed cut leaves it for the next open.
    if (cut && SysUnlink(journal.c_str()) != 0) cut = TIoStatus::FromErrno("cannot remove " + journal, errno);
    if (!cut) {
        // The journal stays for the next open; until then this record shows only the old games.
        r.outcome = TAppendOutcome::UndoPending;
        r.notUndone = cut.Message();
        // readOnly and indexLimit make Begin refuse any further append on this record.
        m_db.readOnly = true;
        m_db.readOnlyReason = Msg(TMsg::CopyNotUndoneYetWhy, {r.notUndone});
        m_db.indexLimit = static_cast<std::int64_t>(m_sizes.index);
        return r;
    }
    // Its result is ignored: the files are already cut back and the journal is gone.
    SyncFolder(FolderOfFile(journal));
    return r;
}

/*
 * Carries out the database window's commands over index records and game reads. Deleted marks
 * change one index record at a time, clean-up rewrites the index without the marked records, and
 * the check reads every game in turn. A copy opens or creates the target, feeds it the games
 * through one append or a staged replacement, then settles the result and says it in one message.
 * The name helpers sort the player list into a text file or rewrite it in memory.
 */
#include "gamedb/list/database_commands.h"

#include "gamedb/store/game_append.h"
#include "gamedb/store/game_index_record.h"
#include "gamedb/text/message_table.h"
#include "gamedb/ui_seams/progress.h"
#include "gamedb/ui_seams/user_prompt.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "rules/file_names.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

TDbStatus SetDeletedMark(TGameDatabase& db, const TGameList& list, std::int32_t position, TMarkMode mode) {
    // Positions count from 1; the game number held at the position picks the index record.
    if (!list.Contains(position)) return TDbStatus::NoSuchGame;
    const std::int32_t game = list[position].gameNumber;
    TGameIndexRecord r;
    if (const TDbStatus s = ReadIndexRecord(db, game, r); s != TDbStatus::Ok) return s;
    switch (mode) {
    case TMarkMode::Clear:
        // The cast is needed because ~ promotes the flag to int.
        r.flags &= static_cast<std::uint8_t>(~gfDeleted);
        break;
    case TMarkMode::Set:
        r.flags |= gfDeleted;
        break;
    case TMarkMode::Toggle:
        r.flags ^= gfDeleted;
        break;
    }
    return WriteIndexRecord(db, game, r);
}

TDbStatus DeleteListedGames(TGameDatabase& db, const TGameList& list, std::int32_t current) {
    std::vector<std::int32_t> selected;
    for (std::int32_t p = 1; p <= list.Count(); ++p)
        if (list[p].selected) selected.push_back(p);
    // With nothing selected and no valid current position, nothing is changed and Ok is returned.
    if (selected.empty())
        return list.Contains(current) ? SetDeletedMark(db, list, current, TMarkMode::Toggle) : TDbStatus::Ok;
    TGameIndexRecord first;
    if (const TDbStatus s = ReadIndexRecord(db, list[selected.front()].gameNumber, first); s != TDbStatus::Ok)
        return s;
    // The first selected game decides the direction: if it is marked, every selected game is
    // cleared, including those already clear.
    const TMarkMode mode = (first.flags & gfDeleted) ? TMarkMode::Clear : TMarkMode::Set;
    for (const std::int32_t p : selected)
        if (const TDbStatus s = SetDeletedMark(db, list, p, mode); s != TDbStatus::Ok) return s;
    return TDbStatus::Ok;
}

void SetAllSelected(TGameList& list, bool selected) {
    for (TGameListEntry& e : list.Entries())
        e.selected = selected ? 1 : 0;
}

TCleanUpResult CleanUpDatabase(TGameDatabase& db) {
    TCleanUpResult res;
    if (db.open && db.readOnly) res.status = TDbStatus::ReadOnly;
    // Tested after ReadOnly, so a closed database reports NotOpen whatever its readOnly flag says.
    if (!db.open) res.status = TDbStatus::NotOpen;
    if (res.status != TDbStatus::Ok) return res;
    // The whole index in one read: 52 bytes a game, 52 MB for a million games.
    const std::int32_t count = IndexRecordCount(db);
    std::vector<std::uint8_t> bytes(std::size_t(count) * IndexRecordSize);
    // An empty index gives an empty buffer, and the read is skipped.
    if (!bytes.empty() && !db.indexFile.ReadAt(0, bytes.data(), bytes.size())) {
        res.status = TDbStatus::IoError;
        res.message = "cannot read " + db.indexFileName;
        return res;
    }
    std::vector<TGameIndexRecord> kept;
    kept.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        TGameIndexRecord r;
        DecodeIndexRecord(bytes.data() + std::size_t(i) * IndexRecordSize, r);
        // Records are pushed in index order, so the games that are kept stay in their order.
        if (!(r.flags & gfDeleted)) kept.push_back(r);
    }
    res.kept = static_cast<std::int32_t>(kept.size());
    res.removed = count - res.kept;
    // With no game marked, nothing is written.
    if (res.removed > 0) {
        std::string why;
        res.status = ReplaceIndexFile(db, kept, &why);
        if (res.status != TDbStatus::Ok) {
            res.message = why.empty() ? "cannot rewrite " + db.indexFileName : why;
            // On failure the counts say nothing was removed, because the old index is still in
            // place.
            res.kept = count;
            res.removed = 0;
            return res;
        }
    }
    // The count is taken again from the file; for example, current game 900 with 850 games left
    // becomes 850.
    db.gameCount = IndexRecordCount(db);
    db.currentGame = std::min(db.currentGame, db.gameCount);
    return res;
}

TCheckResult CheckDatabase(const TGameDatabase& db, const std::function<void(std::int32_t)>& onGame) {
    TCheckResult res;
    auto g = std::make_unique<TGame>();
    for (std::int32_t n = 1; n <= db.gameCount; ++n) {
        if (onGame) onGame(n);
        const TDbStatus s = ReadGame(db, n, false, *g);
        const TGameIndexRecord& r = g->header;
        std::string why;
        // The checks run in order. A game whose name index and moves are both bad is reported as a
        // missing name, and an index equal to a list's size counts as beyond it.
        if (s == TDbStatus::NoSuchGame)
            why = Msg(TMsg::CheckIndexEnds);
        else if (s == TDbStatus::IoError)
            why = Msg(TMsg::CheckUnreadable);
        else if (r.white >= db.players.Size() || r.black >= db.players.Size() ||
                 r.annotator >= db.players.Size() || r.tournament >= db.tournaments.Size() ||
                 r.site >= db.sites.Size())
            why = Msg(TMsg::CheckNameMissing);
        else if (s != TDbStatus::Ok)
            why = Msg(TMsg::CheckMovesDamaged);
        // The check stops at the first fault; with none, faultyGame stays 0.
        if (!why.empty()) {
            res.faultyGame = n;
            res.why = why;
            return res;
        }
    }
    return res;
}

namespace {

fs::path DatabaseFile(const std::string& name, const char* extension) {
    std::error_code ec;
    const fs::path p = StripExtension(name) + extension;
    // weakly_canonical resolves the part of the path that exists; if it fails, the absolute path
    // is used instead.
    const fs::path c = fs::weakly_canonical(p, ec);
    return ec ? fs::absolute(p, ec) : c;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    // Equal paths match without touching the disk; equivalent fails, and gives false, when either
    // file is missing.
    if (a == b) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

} // namespace

bool SameDatabase(const std::string& a, const std::string& b) {
    // One matching file of the pair is enough: two names that share only the moves file still
    // count as one database.
    return SameFile(DatabaseFile(a, ".vqb"), DatabaseFile(b, ".vqb")) ||
           SameFile(DatabaseFile(a, ".vqm"), DatabaseFile(b, ".vqm"));
}

namespace {

std::string CopyRefusedMessage(const std::string& why) {
    return Msg(TMsg::CopyRefused, {why});
}

// A copy that stopped before every game was in: what stopped it, and where the target stands.
std::string CopyStoppedMessage(const std::string& shown, const std::string& why, bool created,
                               const std::string& notUndone) {
    // A target left not undone takes precedence over whether it was newly created.
    if (!notUndone.empty()) return Msg(TMsg::CopyStoppedNotUndone, {why, shown, notUndone});
    return Msg(created ? TMsg::CopyStoppedNotMade : TMsg::CopyStoppedAsItWas, {why, shown});
}

// What a refused game says: the status, and the system's reason of a file error.
std::string RefusalText(std::int32_t position, TDbStatus s, int err) {
    std::string text = Msg(TMsg::CopyWhyRefused, {position, DbStatusMessage(s)});
    // The system's reason is added only to an I/O error that set errno.
    if (s == TDbStatus::IoError && err != 0) text += std::string(" (") + std::strerror(err) + ")";
    return text;
}

} // namespace

std::string CopyCancelledMessage() {
    return Msg(TMsg::CopyCancelled);
}

std::string CopyUnreadableMessage(std::int32_t unreadable) {
    return Msg(TMsg::CopyUnreadable, {unreadable});
}

void SayOpenStatus(IUserPrompt& prompt, const TOpenStatus& s) {
    if (const std::string text = OpenStatusMessage(s); !text.empty()) prompt.ShowMessage(text);
}

TOpenResult OpenOrCreateDatabase(const TDbFileNames& files, TGameDatabase& db, IUserPrompt& prompt) {
    const TOpenStatus opened = OpenDatabaseFiles(files, db);
    SayOpenStatus(prompt, opened);
    if (opened.result == TOpenResult::Missing) {
        // Declining returns Missing with nothing created; what the open recovered is passed on to
        // the creation.
        if (!prompt.Confirm(CreateNewQuestion(files))) return TOpenResult::Missing;
        const TOpenStatus created = CreateNewDatabase(files, db, opened.recovered);
        SayOpenStatus(prompt, created);
        return created.result;
    }
    // Creating would truncate the file that is there.
    if (opened.result == TOpenResult::Partial) prompt.ShowMessage(OpenPartialMessage(opened));
    // Opened, Partial and Failed are returned as the open found them.
    return opened.result;
}

TCopyResult CopyListedGames(const TGameDatabase& from, const TGameList& list, std::int32_t current,
                            const std::string& target, IProgress& progress) {
    TCopyResult res;
    // Checked before anything is opened, so a database is never opened as its own target.
    if (SameDatabase(from.indexFileName, target)) {
        res.status = TCopyStatus::SameDatabase;
        return res;
    }
    const std::vector<std::int32_t> chosen = ChosenListPositions(list, current);
    if (chosen.empty() || !from.open) {
        res.status = TCopyStatus::NothingChosen;
        return res;
    }
    IUserPrompt& prompt = from.Prompt();
    const TDbFileNames files = DatabaseFileNames(target);
    const std::string& shown = files.index;
    // Sets NotOpened and returns the result, showing the message only when there is one.
    auto notOpened = [&](const std::string& message) {
        if (!message.empty()) prompt.ShowMessage(message);
        res.status = TCopyStatus::NotOpened;
        return res;
    };
    TGameDatabase to; // its store says nothing: a copy says itself how it went
    // A new target is built under staged names and put in place when every game is in it; an
    // existing one takes the games as one append.
    TDbReplacement replacement;
    bool created = false;
    const TOpenStatus opened = OpenDatabaseFiles(files, to);
    switch (opened.result) {
    case TOpenResult::Opened:
        if (opened.readOnly) {
            // One message: why the target cannot take the games.
            const std::string why =
                opened.readOnlyWhy.empty() ? Msg(TMsg::CopyTargetReadOnly, {shown}) : opened.readOnlyWhy;
            CloseDatabase(to);
            // A read-only target is closed before the refusal is shown.
            return notOpened(CopyRefusedMessage(why));
        }
        SayOpenStatus(prompt, opened); // what the open finished or undid there
        break;
    case TOpenResult::Missing: {
        SayOpenStatus(prompt, opened);
        if (!prompt.Confirm(CreateNewQuestion(files))) return notOpened("Error Opening database");
        // The staged files are created only when Begin succeeded; if either step fails, its
        // message goes into the refusal.
        TIoStatus s = replacement.Begin(files, opened.recovered);
        if (s) s = CreateDatabaseFiles(replacement.Staged(), to);
        if (!s) return notOpened(CopyRefusedMessage(s.Message()));
        created = true;
        break;
    }
    case TOpenResult::Partial:
        SayOpenStatus(prompt, opened);
        return notOpened(Msg(TMsg::CopyIncomplete, {shown}));
    case TOpenResult::Failed:
        SayOpenStatus(prompt, opened); // why it failed
        return notOpened("");
    }
    TGameAppend append(to);
    // Only an existing target starts an append; a new target's games go straight into its staged
    // files through WriteGame.
    if (!created) {
        if (const TIoStatus s = append.Begin(); !s) {
            CloseDatabase(to);
            res.status = TCopyStatus::WriteFailed;
            prompt.ShowMessage(CopyStoppedMessage(shown, s.Message(), false, ""));
            return res;
        }
    }
    std::string stopped; // why the copy stopped, "" when every game is in
    bool cancelled = false;
    {
        const auto total = static_cast<std::int64_t>(chosen.size());
        TProgressScope scope(progress, "Copy games", "Copying...", total, total);
        auto g = std::make_unique<TGame>();
        std::int32_t done = 0;
        for (const std::int32_t p : chosen) {
            // Progress moves every 100 games: at 100, 200 and so on.
            if (++done % 100 == 0) scope.Step(done, 0);
            if (ReadGame(from, list[p].gameNumber, false, *g) == TDbStatus::Ok) {
                // errno is cleared before the write, so err holds only the reason that write left.
                errno = 0;
                const TDbStatus s = created ? WriteGame(*g, 0, to, false) : append.Append(*g);
                const int err = errno;
                if (s != TDbStatus::Ok) {
                    // done is the 1-based count of chosen games reached, so the refusal names the
                    // game's place in the copy, not its list position.
                    stopped = RefusalText(done, s, err);
                    break;
                }
                ++res.copied;
            } else {
                // An unreadable game is counted and skipped; the copy goes on.
                ++res.unreadable;
            }
            // Cancellation is checked after every game, readable or not.
            if (scope.CancelRequested()) {
                cancelled = true;
                break;
            }
        }
    }
    const bool failed = cancelled || !stopped.empty();
    std::string notDone; // why the target is not as it should be
    bool inPlace = false;
    std::string warning; // what was left undone although the games are in
    if (!created) {
        // A failed or cancelled copy is rolled back; otherwise the append is committed, and a
        // commit that fails (and is rolled back) becomes the reason the copy stopped.
        const TAppendResult a = failed ? append.RollBack() : append.Commit();
        inPlace = a.outcome == TAppendOutcome::Done;
        if (!failed && !inPlace) stopped = a.failed; // the commit failed and was rolled back
        notDone = a.notUndone;
        warning = a.warning;
        CloseDatabase(to);
    } else {
        if (!failed) {
            // The game count is set from the staged index before SaveDatabase writes the names.
            to.gameCount = IndexRecordCount(to);
            if (!SaveDatabase(to)) stopped = Msg(TMsg::CopyWhyNames);
        }
        // Cleared so that the close does not write the names again.
        to.namesChanged = false; // written above, or not wanted
        CloseDatabase(to);
        const TReplaceOutcome placed =
            failed || !stopped.empty() ? TReplaceOutcome::NotDone : replacement.Commit(notDone);
        if (placed == TReplaceOutcome::NotDone) {
            replacement.Abandon();
            // If the commit itself failed, its reason becomes the reason the copy stopped; notDone
            // is cleared because a new target is then not made at all.
            if (!failed && stopped.empty()) stopped = notDone;
            notDone.clear();
        } else {
            inPlace = true;
            // A commit that succeeded can still leave a note about the target, which is shown.
            if (const std::string note = ReplaceCommitNote(placed, notDone, shown); !note.empty())
                prompt.ShowMessage(note);
            notDone.clear();
        }
    }
    if (!inPlace) {
        // All or nothing: a target that was not put in place holds none of the copied games.
        res.copied = 0;
        res.status = cancelled ? TCopyStatus::Cancelled : TCopyStatus::WriteFailed;
        // The plain cancellation message is used only when nothing was left undone; otherwise the
        // stopped message names what remains.
        prompt.ShowMessage(cancelled && notDone.empty()
                               ? CopyCancelledMessage()
                               : CopyStoppedMessage(shown, cancelled ? Msg(TMsg::CopyWhyCancelled) : stopped,
                                                    created, notDone));
        return res;
    }
    // A warning from the commit and the unreadable count are said only after a copy that
    // succeeded.
    if (!warning.empty()) prompt.ShowMessage(Msg(TMsg::CopyWarning, {shown, warning}));
    if (res.unreadable > 0) prompt.ShowMessage(CopyUnreadableMessage(res.unreadable));
    return res;
}

TIoStatus SavePlayerNames(const TGameDatabase& db, const std::string& fileName) {
    std::vector<std::string> names = db.players.Names();
    // stable_sort keeps names that compare equal in their list order.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return Cp1251CompareNoCase(a, b) < 0;
    });
    std::string text;
    for (const std::string& n : names)
        text += n + "\r\n";
    return AtomicWriteFile(StripExtension(fileName) + ".txt", text);
}

std::string SplitNameAtCapitals(std::string_view name) {
    std::string out;
    // Space for up to 8 added blanks before the string must grow.
    out.reserve(name.size() + 8);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // For example, "JohnSmith" becomes "John Smith", "John Smith" is left as it is, and "ABC"
        // becomes "A B C".
        if (i > 0 && c >= 'A' && c <= 'Z' && name[i - 1] != ' ') out += ' ';
        out += c;
    }
    // The added blanks can make a name too long, so the result is cut to the length a stored name
    // may have.
    return StorableName(out);
}

void CorrectNames(TGameDatabase& db) {
    TNameList corrected;
    for (const std::string& n : db.players.Names())
        corrected.Append(SplitNameAtCapitals(n));
    db.players = std::move(corrected);
    // Set so that the next save or close writes the name file.
    db.namesChanged = true;
}
